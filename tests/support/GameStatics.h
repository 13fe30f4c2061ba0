// The game's process-wide state back to a fresh process, in one call a fixture makes in SetUp and TearDown:
// ResetShellStatics() for the shell's tests (the kit, the shell), ResetGameStatics() for the layers above
// (the shell's and the meta-game's). The record caches need no call: they follow the current preference
// store (a new PlayerPrefs::SetCurrent reads them again); ReadRecordsAgain() is a restart on the same store.
#pragma once

#include "KitStatics.h"

#include "meta/popups/ChallengeUnlockedPopupController.h"
#include "meta/win/DebriefingControllerCanvas.h"
#include "shell/boot/RemoteConfig.h"
#include "shell/levels/LevelManager.h"
#include "shell/presets/GameData.h"
#include "shell/stats/StatsWrapper.h"
#include "shell/timing/FpsMonitor.h"
#include "shell/timing/PauseStack.h"

#include <platform/prefs/PlayerPrefs.h>

// The records are read from the store again, as after a restart (the store stays current).
inline void ReadRecordsAgain()
{
    platform::PlayerPrefs::SetCurrent(platform::PlayerPrefs::HasCurrent() ? &platform::PlayerPrefs::Current()
                                                                           : nullptr);
}

// GameData's statics as at start-up.
inline void ResetGameDataStatics()
{
    GameData::LastSceneLoaded = "Menu";
    GameData::LoadLevelByLastScene = false;
    GameData::FirstLevelWithTwoLines = 0;
    GameData::LevelResetCount = 0;
}

inline void ResetShellStatics()
{
    ResetKitStatics();
    ResetGameDataStatics();
    LevelManager::ForgetSceneNamesInBuild();
    LevelManager::SetSceneMissingHandler(nullptr);
    PauseStack::ResetForTests();
    FpsMonitor::ResetForTests();
    StatsWrapper::ResetForTests();
    RemoteConfig::ClearDebugKeysForTests();
    ReadRecordsAgain();
}

inline void ResetGameStatics()
{
    ResetShellStatics();
    DebriefingControllerCanvas::ResetSessionForTests();
    ChallengeUnlockedPopupController::ResetForTests();
}
