/*
 * Holds one master volume in decibels under the parameter name "Volume" and passes it to the
 * device as a linear gain whenever it is set.
 */
#include "platform/audio/AudioMixer.h"

#include "AudioDevice.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace platform
{

AudioMixer& AudioMixer::Main()
{
    static AudioMixer mixer;
    return mixer;
}

bool AudioMixer::SetFloat(std::string_view aName, float aValue)
{
    if (aName != "Volume")
    {
        LogWarning("audio", "the mixer has no exposed parameter \"" + std::string(aName) + "\"");
        return false;
    }
    // A NaN or infinite value becomes 0 dB, a gain of 1.
    _volumeDb = std::isfinite(aValue) ? std::clamp(aValue, -80.0f, 20.0f) : 0.0f;
    audio_device::SetMasterGain(MasterGain());
    return true;
}

bool AudioMixer::GetFloat(std::string_view aName, float& aValue) const
{
    if (aName != "Volume")
    {
        return false;
    }
    aValue = _volumeDb;
    return true;
}

float AudioMixer::MasterGain() const
{
    // The floor counts as full silence, where the formula would still give 0.0001.
    if (_volumeDb <= -80.0f)
    {
        return 0.0f;
    }
    // -20 dB gives 0.1 and 0 dB gives 1.
    return std::pow(10.0f, _volumeDb / 20.0f);
}

} // namespace platform
