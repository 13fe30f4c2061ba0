// ShakeTransform: a vertical shake of its object (the main camera when an egg dies): ShakeCount + 1
// down-and-up cycles, each ShakeAmplitude times as deep as the one before, ShakeStepDelay s per half.
// With the defaults: 0.33, 0.2475, ~0.186, ~0.139 m, 1.2 s in all. A Shake while shaking is dropped, and
// so is one while another tween moves the object (a camera move): the shake returns to the height it
// started from, which would pull the moved camera back. Stop ends a shake where it stands (a camera move
// starting takes over from there); a shake whose tween was killed from outside counts as ended.
#pragma once

#include <platform/core/Behaviour.h>
#include <platform/tween/Ease.h>
#include <platform/tween/Tween.h>

class ShakeTransform : public platform::Behaviour
{
public:
    // ---- editor fields ----
    platform::Ease ShakeEase = platform::Ease::InOutFlash;
    float ShakeStepDelay = 0.15f;
    float ShakeMaxDist = 0.33f;
    float ShakeAmplitude = 0.75f;
    int ShakeCount = 3;

    void Shake();
    void Stop();
    bool IsShaking() const { return _shaking; }

    void Start() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void Cycle();

    platform::Tween _tween;
    int _countShake = 0;
    float _maxDistShake = 0.33f;
    bool _shaking = false;
};
