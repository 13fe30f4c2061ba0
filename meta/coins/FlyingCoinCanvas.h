// FlyingCoinCanvas: one pooled coin sprite of a burst. Spawn throws it out to a random burst point, lets it
// wait, flies it to the target, where it vanishes, and marks it Finish; the controller collects it on its
// next walk. The motion runs on the real (unscaled) clock, so coins fly under a modal popup at time scale 0.
//
// Timeline (m in [0.2, 0.5] s, f in [0.2, 0.4] s): out to the burst point in m (out-flash), wait 0.5 - m,
// fly to the target in f (in-flash), vanish, Finish after max(0, 0.4 - m) more; so a coin finishes
// between 0.7 s and 1.1 s after it was spawned (the last wait ends on the next frame when negative).
// The controller advances every coin in flight once per frame; nothing here allocates.
#pragma once

#include <platform/core/Behaviour.h>
#include <platform/core/Math.h>

#include <cstdint>

class FlyingCoinCanvas : public platform::Behaviour
{
public:
    enum class State : int32_t
    {
        Delay = 0,
        Spawn = 1,
        Wait = 2,
        Fly = 3,
        Finish = 4,
    };

    platform::Vector2 randomScale{0.5f, 1.0f};
    float spawnAngle = 360.0f;
    // Tenths of the screen height.
    platform::Vector2 spawnDistance{5.0f, 20.0f};

    void Spawn(const platform::Vector3& aPosition, const platform::Vector3& aTarget);
    void Free();
    // One step of the coin's motion by aDelta unscaled seconds.
    void Advance(float aDelta);

    bool IsFree = true;
    State CurrentState = State::Delay;
    State PrevState = State::Delay;
    // The burst the coin belongs to (the controller's bookkeeping).
    uint32_t BurstId = 0;

    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    platform::Vector3 _initialPos{0.0f};
    platform::Vector3 _targetPlace{0.0f};
    platform::Vector3 _waitPlace{0.0f};
    float _moveTime = 0.0f;  // m
    float _waitTime = 0.0f;  // w
    float _flyTime = 0.0f;   // f
    float _clock = 0.0f;     // seconds into the current phase
    bool _vanished = false;  // arrived; waiting out the last pause
};
