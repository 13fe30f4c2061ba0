/*
 * Applies two boot switches. Each function handles the unset switch first, so the player-build
 * warning is logged only for a switch that is really set.
 */
#include "shell/boot/DeveloperSwitches.h"

#include <framework/A.h>
#include <platform/prefs/PlayerPrefs.h>

namespace
{
constexpr const char* kSender = "[Game]";
}

bool DeveloperSwitches::ApplyClear(bool aClear)
{
    if (!aClear)
    {
        return false;
    }
    if (!Enabled())
    {
        A::Warning("The developer switch Clear is set in a player build; the store is kept.", kSender);
        return false;
    }
    platform::PlayerPrefs::DeleteAll();
    platform::PlayerPrefs::Save();
    return true;
}

int DeveloperSwitches::ApplyFirstLevelNumber(int aFirstLevelNumber, int aLevelIndex)
{
    if (aFirstLevelNumber < 1)
    {
        return aLevelIndex;
    }
    if (!Enabled())
    {
        A::Warning("The developer switch FirstLevelNumber is set in a player build; the saved level is kept.", kSender);
        return aLevelIndex;
    }
    // The switch counts from 1, the saved index from 0: 5 gives 4.
    return aFirstLevelNumber - 1;
}
