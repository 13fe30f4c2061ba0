// The meta-game's door to the sound-effect player: every widget plays its effects by name through here,
// so the lookup (and its absence in a bare test scene) lives in one place.
#pragma once

#include <functional>
#include <string_view>

class MetaSound
{
public:
    // Plays the named effect; a missing player is a quiet no-op (widgets also live in test scenes).
    static void Play(std::string_view aName);

    // Sees every name played, before the player does; tests record with it. Null by default.
    static std::function<void(std::string_view)> Observer;
};
