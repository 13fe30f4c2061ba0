#pragma once

// The haptics package: a global switch and preset patterns. Synchronous, main-thread; with haptics
// switched off a preset plays nothing (the call is still recorded).

#include "platform/sdk/SdkStandIn.h"

#include <vector>

namespace platform
{

enum class HapticPreset
{
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
};

// "Selection", "Success", ..., "SoftImpact".
const char* HapticPresetName(HapticPreset aPreset);

class IHaptics
{
public:
    virtual ~IHaptics() = default;
    virtual void SetHapticsActive(bool aActive) = 0;
    virtual bool HapticsActive() const = 0;
    virtual void PlayPreset(HapticPreset aPreset) = 0;
};

class HapticsStandIn : public IHaptics, public SdkStandIn
{
public:
    HapticsStandIn();
    void SetHapticsActive(bool aActive) override;
    bool HapticsActive() const override { return _active; }
    void PlayPreset(HapticPreset aPreset) override;

    // Presets that actually played (haptics on), in order.
    const std::vector<HapticPreset>& Played() const { return _played; }

private:
    bool _active = true;
    std::vector<HapticPreset> _played;
};

} // namespace platform
