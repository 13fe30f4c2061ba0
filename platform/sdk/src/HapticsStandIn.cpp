/*
 * Stands in for a haptics SDK: it records each call and, while active, also keeps the played
 * presets in order.
 */
#include "platform/sdk/Haptics.h"

namespace platform
{

const char* HapticPresetName(HapticPreset aPreset)
{
    static const char* const names[] = {"Selection",    "Success",     "Warning",     "Failure",   "LightImpact",
                                        "MediumImpact", "HeavyImpact", "RigidImpact", "SoftImpact"};
    // The enum value is the index, so the table must follow the enum's order: 3 gives "Failure".
    // Values outside 0 to 8 would read past the array.
    return names[static_cast<int>(aPreset)];
}

HapticsStandIn::HapticsStandIn() : SdkStandIn("haptics") {}

void HapticsStandIn::SetHapticsActive(bool aActive)
{
    Record("SetHapticsActive", {{"active", aActive ? "true" : "false"}});
    _active = aActive;
}

void HapticsStandIn::PlayPreset(HapticPreset aPreset)
{
    Record("PlayPreset", {{"preset", HapticPresetName(aPreset)}, {"active", _active ? "true" : "false"}});
    if (_active)
    {
        _played.push_back(aPreset);
    }
}

} // namespace platform
