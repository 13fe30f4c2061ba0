// BallCar: the small car that carries a basket into a ball level. It drives in from x = -9 on its first
// frame, a tap toggles double game speed, and GoAway (the stars counter, when the basket is full) shakes
// it, opens the level's win edge and drives it off along x.
//
// The speed it returns to is the level's own: taken at its first frame, or, when a modal screen holds
// time at 0 then, the speed that screen will restore (never 0, so the level cannot hang at GoAway).
#pragma once

#include <platform/core/Behaviour.h>
#include <platform/core/Ref.h>
#include <platform/core/Routine.h>
#include <platform/tween/Ease.h>

namespace platform
{
class ParticleSystem;
}

class BallCar : public platform::Behaviour
{
public:
    platform::Ease EaseStartMove = platform::Ease::OutFlash;
    platform::Ease EaseFinishMove = platform::Ease::InFlash;
    float xFinish = 9.0f;
    float WinDelay = 2.0f;
    platform::Ref<platform::ParticleSystem> Tailpipe;
    float QuickTimescale = 2.0f;

    float NormalTimeScale() const { return _timeScale; }
    bool IsGoingAway() const { return _goingAway; }

    void GoAway();

    void Start() override;
    void OnMouseDown() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    platform::Routine LeaveLater();
    void Exhaust(bool aOn);

    float _timeScale = 1.0f;
    bool _goingAway = false;
};
