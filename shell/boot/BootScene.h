// The boot scene (build index 0) as a scene opened without it sees it: a level started alone goes through
// the boot, which comes back to it.
#pragma once

#include <string_view>

class BootScene
{
public:
    BootScene() = delete;

    static bool Loaded();
    // Remembers aReturnTo (with aByLastScene, the boot loads it back by name) and loads the boot scene
    // alone; without a scene manager or a build, one logged error.
    static void LoadAndReturnTo(std::string_view aReturnTo, bool aByLastScene);
};
