// WakeupItem: a level object that hangs still and half transparent until the player taps it; then,
// after DelayWakeup seconds (scaled), its body turns dynamic, its sprites opaque, and it reports
// EventWakeuped. It counts as awake from the tap on. Its body is kinematic in the scene. While a tap
// would wake it, its sprites pulse between StartAlpha and brighter, so the player sees it is tappable.
#pragma once

#include "actors/base/ISpeedDetectItem.h"
#include "actors/base/ITapAction.h"

#include <platform/core/Behaviour.h>
#include <platform/core/Event.h>
#include <platform/core/Ref.h>
#include <platform/core/Routine.h>

#include <vector>

namespace platform
{
class Rigidbody;
class SpriteRenderer;
} // namespace platform

class WakeupItem : public platform::Behaviour, public ISpeedDetectItem, public ITapAction
{
public:
    bool IgnorTestSpeed = false;
    float DelayWakeup = 0.0f;
    float StartAlpha = 0.4f;
    std::vector<platform::Ref<platform::SpriteRenderer>> Sprites;
    bool WakeapOnStart = false;

    void VisitFields(platform::FieldVisitor& aVisitor) override;
    void OnMouseDown() override { OnTapDown(); }
    void OnMouseUp() override;

    float GetVelocity() const override;
    bool IsIgnorTestSpeed() const override { return IgnorTestSpeed; }

    platform::Event<bool>& EventWakeuped() override { return _eventWakeuped; }
    void Init() override;
    void OnTapDown() override;
    bool GetIsStartAction() const override { return _wakeuped; }
    bool AllowWakeup() const override { return _allowWakeup; }
    void SetAllowWakeup(bool aAllow) override;
    void Update() override;

    static constexpr float kPulsePeriod = 1.2f, kPulseDepth = 0.35f;

    void Wakeup(bool aWithSound);

private:
    void Sleep();
    void SetAlpha(float aAlpha);
    platform::Routine Release(bool aWithSound);

    platform::Event<bool> _eventWakeuped;
    bool _wakeuped = false;
    platform::Ref<platform::Rigidbody> _rigidbody;
    bool _hasMouseDown = false;
    bool _allowWakeup = false;
    float _pulseTime = 0.0f;
};
