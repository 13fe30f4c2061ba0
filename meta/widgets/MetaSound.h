// The meta-game's door to the sound-effect player: every widget plays its effects by name through here,
// so the lookup (and its absence in a bare test scene) lives in one place.
#pragma once

#include <string_view>

class MetaSound
{
public:
    // Plays the named effect on the boot scene's player; without one (a bare scene) a quiet no-op.
    static void Play(std::string_view aName);
};
