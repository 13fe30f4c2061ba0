// The boot object's developer switches (Clear, FirstLevelNumber), which can wipe a player's progress.
// They act only in a development build (CMake option GAME_DEVELOPMENT); elsewhere they are ignored with
// one warning when set, so a scene saved with a switch on can never reach a player's store.
#pragma once

class DeveloperSwitches
{
public:
    DeveloperSwitches() = delete;

    static constexpr bool Enabled()
    {
#if GAME_DEVELOPMENT
        return true;
#else
        return false;
#endif
    }

    // The boot's first step: with aClear in a development build, every key of the store is deleted and the
    // store flushed. True when it wiped.
    static bool ApplyClear(bool aClear);
    // The saved level index the boot's first frame starts from: aFirstLevelNumber - 1 when that is at least
    // 0 in a development build, else aLevelIndex.
    static int ApplyFirstLevelNumber(int aFirstLevelNumber, int aLevelIndex);
};
