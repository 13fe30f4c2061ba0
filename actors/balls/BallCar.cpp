/*
 * Drives a car into place, lets a tap switch the game speed, and sends the car off after a shake.
 * Start records the normal speed in _timeScale, which taps and GoAway both return to, so it must
 * run before either. GoAway sets _goingAway once, and from then on taps and repeated calls do
 * nothing. Leaving runs as a chain: next frame, exhaust on, shake, win, drive off.
 */
#include "actors/balls/BallCar.h"

#include "actors/base/EaseField.h"
#include "actors/base/IBallLevelFlow.h"
#include "actors/movers/MoveUpPerformer.h"
#include "shell/timing/PauseStack.h"

#include <platform/core/GameObject.h>
#include <platform/core/Time.h>
#include <platform/data/FieldVisitor.h>
#include <platform/render/ParticleSystem.h>
#include <platform/tween/TweenShortcuts.h>

using namespace platform;

namespace
{
constexpr float kStartX = -9.0f;
constexpr float kMoveSeconds = 2.0f;
} // namespace

void BallCar::VisitFields(FieldVisitor& aVisitor)
{
    ActorFields::Ease(aVisitor, "EaseStartMove", EaseStartMove);
    ActorFields::Ease(aVisitor, "EaseFinishMove", EaseFinishMove);
    aVisitor.Field("xFinish", xFinish);
    aVisitor.Field("WinDelay", WinDelay);
    aVisitor.Field("Tailpipe", Tailpipe);
    aVisitor.Field("QuickTimescale", QuickTimescale);
}

void BallCar::Start()
{
    // A modal screen open at this frame holds time at 0; the level's speed is the one it will restore.
    float scale = PauseStack::Paused() ? PauseStack::StoredTimeScale() : Time::timeScale();
    _timeScale = scale > 0.0f ? scale : 1.0f;

    // The scene position supplies the height and the target: a car placed at x = 3 jumps to -9 and
    // covers 12 units in 2 seconds.
    const Vector3 placed = transform().position();
    transform().SetPosition(Vector3(kStartX, placed.y, placed.z));
    Exhaust(true);
    // The callback holds a Ref and looks it up, so a car destroyed during the drive is skipped.
    DoMoveX(transform(), placed.x, kMoveSeconds)
        .SetEase(EaseStartMove)
        .OnComplete([self = Ref<BallCar>(this)] {
            if (BallCar* car = self.Get())
                car->Exhaust(false);
        });
}

void BallCar::OnMouseDown()
{
    if (_goingAway)
        return;
    // With a normal speed of 1 and QuickTimescale 2, the first tap gives 2 and the next gives 1
    // again.
    Time::SetTimeScale(Time::timeScale() == _timeScale ? QuickTimescale : _timeScale);
}

void BallCar::GoAway()
{
    if (_goingAway)
        return;
    _goingAway = true;
    Time::SetTimeScale(_timeScale);
    StartRoutine(LeaveLater());
}

Routine BallCar::LeaveLater()
{
    co_await Wait::NextFrame();
    Exhaust(true);
    Shaker* shaker = GetComponent<Shaker>();
    if (shaker == nullptr)
        shaker = gameObject().AddComponent<Shaker>();
    shaker->OnComplete([self = Ref<BallCar>(this)] {
        BallCar* car = self.Get();
        if (car == nullptr)
            return;
        if (IBallLevelFlow* flow = FindBallLevelFlow("BallCar"))
            flow->ActivateLevelWin();
        // xFinish is a distance, not a target: from x = 3 with xFinish 9 the car ends at 12.
        DoMoveX(car->transform(), car->transform().position().x + car->xFinish, kMoveSeconds)
            .SetEase(car->EaseFinishMove);
    });
    shaker->ShakeScale();
}

void BallCar::Exhaust(bool aOn)
{
    if (ParticleSystem* pipe = Tailpipe.Get())
    {
        if (aOn)
            pipe->Play();
        else
            pipe->Stop();
    }
}
