/*
 * Moves one coin through its flight: a burst away from the start point, a pause, the flight to the
 * target and a last pause before Finish. Spawn resets the coin and draws its random values;
 * Advance then drives it with the time the caller passes in. The phases share _clock, which
 * restarts at each change of phase. Finish does not release the coin: Free does, and Spawn can
 * then use it again.
 */
#include "meta/coins/FlyingCoinCanvas.h"

#include <platform/core/GameObject.h>
#include <platform/core/Random.h>
#include <platform/core/Transform.h>
#include <platform/data/FieldVisitor.h>
#include <platform/input/Screen.h>
#include <platform/tween/Ease.h>

#include <algorithm>
#include <cmath>

void FlyingCoinCanvas::Spawn(const platform::Vector3& aPosition, const platform::Vector3& aTarget)
{
    gameObject().SetActive(true);
    _initialPos = aPosition;
    _targetPlace = aTarget;
    transform().SetPosition(aPosition);
    transform().SetLocalScale(platform::Vector3(platform::Random::Range(randomScale.x, randomScale.y)));
    IsFree = false;

    // spawnAngle is in degrees and is turned into radians here, so a draw of 90 becomes about
    // 1.57.
    const float angle = platform::Random::Range(0.0f, spawnAngle) * 3.14159265f / 180.0f;
    const float height = static_cast<float>(platform::Screen::height());
    // spawnDistance counts tenths of the screen height: on a screen 1000 high, 2 means a radius of
    // 200.
    const float radius = platform::Random::Range(spawnDistance.x * 0.1f * height, spawnDistance.y * 0.1f * height);
    _waitPlace = aPosition + platform::Vector3(std::cos(angle) * radius, std::sin(angle) * radius, 0.0f);

    CurrentState = State::Delay;
    PrevState = State::Delay;
    _moveTime = platform::Random::Range(0.2f, 0.5f);
    // Burst and wait add up to 0.5 s, so coins spawned together start their flights together: a
    // burst of 0.3 s leaves a wait of 0.2 s.
    _waitTime = 0.5f - _moveTime;
    _flyTime = 0.0f;
    _clock = 0.0f;
    _vanished = false;
    CurrentState = State::Spawn;
}

void FlyingCoinCanvas::Advance(float aDelta)
{
    if (IsFree)
        return;
    _clock += aDelta;
    switch (CurrentState)
    {
    case State::Spawn:
    {
        // Capped at 1 so that a long frame cannot carry the coin past the phase; time left over is
        // dropped when the clock restarts. _moveTime is at least 0.2, so the division holds.
        const float t = std::min(1.0f, _clock / _moveTime);
        const float w = platform::EvaluateEase(platform::Ease::OutFlash, t);
        transform().SetPosition(_initialPos + (_waitPlace - _initialPos) * w);
        if (t >= 1.0f)
        {
            CurrentState = State::Wait;
            _clock = 0.0f;
        }
        break;
    }
    case State::Wait:
        if (_clock >= _waitTime)
        {
            // Must be drawn before the state turns to Fly, which divides by it; Spawn leaves it at
            // 0.
            _flyTime = platform::Random::Range(0.2f, 0.4f);
            CurrentState = State::Fly;
            _clock = 0.0f;
        }
        break;
    case State::Fly:
        if (!_vanished)
        {
            const float t = std::min(1.0f, _clock / _flyTime);
            const float w = platform::EvaluateEase(platform::Ease::InFlash, t);
            transform().SetPosition(_waitPlace + (_targetPlace - _waitPlace) * w);
            if (t >= 1.0f)
            {
                // Hidden by scale, not deactivated: the object stays active through the last pause
                // until Free is called.
                transform().SetLocalScale(platform::Vector3(0.0f));
                _vanished = true;
                _clock = 0.0f;
            }
        }
        // The last pause is 0.4 - m (the spawn time, not the flight's); a negative one ends now.
        else if (_clock >= 0.4f - _moveTime)
            CurrentState = State::Finish;
        break;
    default:
        break;
    }
}

void FlyingCoinCanvas::Free()
{
    gameObject().SetActive(false);
    IsFree = true;
}

void FlyingCoinCanvas::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("randomScale", randomScale);
    aVisitor.Field("spawnAngle", spawnAngle);
    aVisitor.Field("spawnDistance", spawnDistance);
}
