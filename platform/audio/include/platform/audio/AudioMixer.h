// The game's audio mixer: one exposed parameter, "Volume", the master level in decibels.
//
// 0 dB is full level; -80 dB (the settings' "sound off") and below are silence; values are clamped to
// [-80, 20]. The level applies at once to everything playing and to what plays later. Main thread only.
#pragma once

#include <string_view>

namespace platform
{

class AudioMixer
{
public:
    // The one mixer of the game.
    static AudioMixer& Main();

    // Sets an exposed parameter; false (and a logged warning) for a name the mixer does not expose.
    bool SetFloat(std::string_view aName, float aValue);
    // Reads an exposed parameter; false for an unknown name (aValue untouched).
    bool GetFloat(std::string_view aName, float& aValue) const;

    // The linear gain the "Volume" parameter gives, in [0, 10].
    float MasterGain() const;

private:
    float _volumeDb = 0.0f;
};

} // namespace platform
