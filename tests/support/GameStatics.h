// The game's process-wide state back to a fresh process, in one call a fixture makes in SetUp and TearDown.
// Only the public statics and the kit's state object need it: what belongs to one run (the pause stack,
// the fps counts, the analytics lists, the once-a-session flags) lives with the engine, so a new engine
// starts fresh; the record caches follow the current preference store (a new PlayerPrefs::SetCurrent
// reads them again), and ReadRecordsAgain() is a restart on the same store.
#pragma once

#include "KitStatics.h"

#include "shell/levels/LevelManager.h"
#include "shell/presets/GameData.h"
#include "shell/timing/FpsMonitor.h"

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

inline void ResetGameStatics()
{
    ResetKitStatics();
    ResetGameDataStatics();
    LevelManager::ForgetSceneNamesInBuild();
    LevelManager::SetSceneMissingHandler(nullptr);
    FpsMonitor::UpdateInterval = 0.2f;
    FpsMonitor::CriticalFps = 25.0f;
    FpsMonitor::AverageFps = 0.0f;
    FpsMonitor::Hour = FpsMonitor::Min = FpsMonitor::Sec = 0;
    ReadRecordsAgain();
}
