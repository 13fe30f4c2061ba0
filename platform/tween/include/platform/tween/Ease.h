// Easing functions of the tween module.
//
// The enumeration keeps the numeric order that authored data stores (in-out-flash is 35), so editor
// values given as numbers map one to one. Every ease maps t in [0, 1] to a weight with Evaluate(e, 0)
// == 0 and Evaluate(e, 1) == 1, except the flash family with an even flash count, which ends on 0.
//
// `aOvershoot` is the overshoot of the back eases (1.70158 by default), the amplitude of the elastic
// eases (at least 1), and the number of flashes of the flash eases (taken down to a whole number, at
// least 1; so the default makes one flash that ends on the end value). `aPeriod` is the period of the
// elastic eases (0 picks 0.3, or 0.45 for in-out) and, in [-1, 1], how the flashes weaken (> 0) or grow
// (< 0) towards the end of the flash eases.
#pragma once

namespace platform
{

enum class Ease : int
{
    Unset = 0,
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
};

inline constexpr float kDefaultOvershoot = 1.70158f;
// Unset reads as this ease, the default of new tweens.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The weight of `aEase` at `aT` (clamped to [0, 1]).
float EvaluateEase(Ease aEase, float aT, float aOvershoot = kDefaultOvershoot, float aPeriod = 0.0f);

// The ease's name as authored data writes it ("OutCubic"); "Unset" for out-of-range values.
const char* EaseName(Ease aEase);
// Parses a name as EaseName writes it; false (and `aOut` untouched) for an unknown name.
bool ParseEase(const char* aName, Ease& aOut);

} // namespace platform
