// ChallengeDataLoaderWrapper: the extra level (hard or epic) being played or played last, carried from
// the hub's tab into the level scene, and the one way to that level's save record.
//
// LevelLaunched is empty when the process starts and keeps the last launched level for the rest of the
// run (playing standard levels leaves it alone); a new launch replaces it. The two store operations pick
// the epic store for LevelId::EpicLevel and the hard store for anything else. Main thread only.
#pragma once

#include "shell/save/LevelData.h"

#include <publisher_kit/FlintboxConfig.h>

#include <optional>
#include <string>

class ChallengeDataLoaderWrapper
{
public:
    ChallengeDataLoaderWrapper() = delete;

    static const std::optional<ChallengeLevelData>& LevelLaunched() { return _levelLaunched; }
    static void SetLevelLaunched(std::optional<ChallengeLevelData> aLevel) { _levelLaunched = std::move(aLevel); }

    // When nothing is launched: the configured record named aSceneName (hard list first, then epic).
    // False, with nothing launched, when neither list holds it (the lookup has logged the error).
    static bool LaunchByName(const std::string& aSceneName);

    static HardLevelData& LoadByChallengeId(int aLevelIndex, LevelId aChallengeId);
    static bool SaveByChallengeId(const HardLevelData& aLevelData, LevelId aChallengeId);
    // The record's change without a flush: the SaveBox write of the same step makes both durable at once.
    static void StageByChallengeId(const HardLevelData& aLevelData, LevelId aChallengeId);

private:
    static inline std::optional<ChallengeLevelData> _levelLaunched;
};
