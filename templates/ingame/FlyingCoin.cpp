/*
 * Moves one coin through its states, with at most one state change per UpdateLogic call. Spawn
 * draws the random values up front and resets the timers, so the same object can be flown again;
 * after that the coin advances only by the time passed to UpdateLogic. Finish is a resting state
 * that only another Spawn leaves.
 */
#include "templates/ingame/FlyingCoin.h"

#include "shell/ui/WidgetTweens.h"

#include <framework/ZilMath.h>
#include <framework/ZilRandom.h>
#include <platform/core/GameObject.h>
#include <platform/data/FieldVisitor.h>

#include <cmath>
#include <numbers>

void FlyingCoin::Awake()
{
    UIElement::Awake();
    Free();
}

void FlyingCoin::Free()
{
    gameObject().SetActive(false);
    IsFree = true;
}

void FlyingCoin::Spawn(const platform::Vector3& aPosition, const platform::Vector3& aTarget)
{
    gameObject().SetActive(true);
    _initialPos = aPosition;
    _targetPlace = aTarget;
    transform().SetLocalPosition(aPosition);
    const float scale = ZilRandom::Range(randomScale);
    transform().SetLocalScale({scale, scale, scale});
    IsFree = false;
    // With the defaults this gives 0.05 to 0.25 seconds. A result of zero or less simply ends the
    // delay on the first update.
    _delay = spawnDelay + ZilRandom::Range(-spawnRandomness, spawnRandomness);
    // Drawn in degrees and converted to radians for cos and sin. An angle of 90 and a distance of
    // 10 put the waiting place 10 units above the start.
    const float angle = ZilRandom::Range(0.0f, spawnAngle) * std::numbers::pi_v<float> / 180.0f;
    const float distance = ZilRandom::Range(spawnDistance);
    _waitPlace = {_initialPos.x + std::cos(angle) * distance, _initialPos.y + std::sin(angle) * distance, 0.0f};
    _waitTime = waitTime + ZilRandom::Range(-waitTimeRandomness, waitTimeRandomness);
    CurrentState = PrevState = State::Delay;
    // Stops a fade left from an earlier flight, which could otherwise make the coin visible during
    // its delay.
    _tweenAlpha.Kill();
    SetAlpha(0.0f);
    _spawnTime = _flyTime = 0.0f;
}

void FlyingCoin::Place(const platform::Vector3& aFrom, const platform::Vector3& aTo, float aProgress)
{
    transform().SetLocalPosition(
        {ZilMath::Lerp(aFrom.x, aTo.x, aProgress), ZilMath::Lerp(aFrom.y, aTo.y, aProgress), 0.0f});
}

void FlyingCoin::UpdateLogic(float aDeltaTime)
{
    switch (CurrentState)
    {
    case State::Delay:
        _delay -= aDeltaTime;
        if (_delay <= 0.0f)
        {
            CurrentState = State::Spawn;
            if (platform::UIWidget* widget = Widget())
                _tweenAlpha = UIWidgetExtension::DoAlpha(*widget, 1.0f, 0.25f).SetEase(platform::Ease::OutSine);
        }
        break;
    case State::Spawn:
        _spawnTime += aDeltaTime;
        // A duration of zero or less counts as full progress, which avoids dividing by zero. The
        // update that passes the end still places the coin, with a progress slightly above 1.
        Place(_initialPos, _waitPlace, spawnCurve.Evaluate(spawnDuration > 0.0f ? _spawnTime / spawnDuration : 1.0f));
        if (_spawnTime > spawnDuration)
            CurrentState = State::Wait;
        break;
    case State::Wait:
        _waitTime -= aDeltaTime;
        if (_waitTime <= 0.0f)
            CurrentState = State::Fly;
        break;
    case State::Fly:
        _flyTime += aDeltaTime;
        // Starts from the waiting place, where the Spawn state was heading, and not from the
        // original start.
        Place(_waitPlace, _targetPlace, flyCurve.Evaluate(flyingDuration > 0.0f ? _flyTime / flyingDuration : 1.0f));
        if (_flyTime > flyingDuration)
            CurrentState = State::Finish;
        break;
    case State::Finish:
        break;
    }
}

void FlyingCoin::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("randomScale", randomScale);
    aVisitor.Field("spawnDelay", spawnDelay);
    aVisitor.Field("spawnRandomness", spawnRandomness);
    aVisitor.Field("spawnAngle", spawnAngle);
    aVisitor.Field("spawnDistance", spawnDistance);
    aVisitor.Field("spawnDuration", spawnDuration);
    aVisitor.Field("spawnCurve", spawnCurve);
    aVisitor.Field("waitTime", waitTime);
    aVisitor.Field("waitTimeRandomness", waitTimeRandomness);
    aVisitor.Field("flyingDuration", flyingDuration);
    aVisitor.Field("flyCurve", flyCurve);
}
