/*
 * Keeps the launched level in one static slot and sends record loads, saves and staged changes to
 * the epic or the hard store by level id.
 */
#include "gameplay/challenge/ChallengeDataLoaderWrapper.h"

#include "shell/levels/LevelManager.h"

bool ChallengeDataLoaderWrapper::LaunchByName(const std::string& aSceneName)
{
    // A level that is already launched stays, and aSceneName is not compared with it. True
    // therefore means that some level is launched, not that this name was found.
    if (_levelLaunched)
        return true;
    std::optional<ChallengeLevelData> found = LevelManager::GetChallengeLevelDataByName(aSceneName);
    if (!found)
        return false;
    _levelLaunched = std::move(found);
    return true;
}

HardLevelData& ChallengeDataLoaderWrapper::LoadByChallengeId(int aLevelIndex, LevelId aChallengeId)
{
    // Both branches return a reference to the loader's record, so a caller can change it in place
    // and then stage or save it.
    if (aChallengeId == LevelId::EpicLevel)
        return EpicLevelDataLoader::Load(aLevelIndex);
    return HardLevelDataLoader::Load(aLevelIndex);
}

bool ChallengeDataLoaderWrapper::SaveByChallengeId(const HardLevelData& aLevelData, LevelId aChallengeId)
{
    if (aChallengeId == LevelId::EpicLevel)
        return EpicLevelDataLoader::Save(aLevelData);
    return HardLevelDataLoader::Save(aLevelData);
}

void ChallengeDataLoaderWrapper::StageByChallengeId(const HardLevelData& aLevelData, LevelId aChallengeId)
{
    if (aChallengeId == LevelId::EpicLevel)
        EpicLevelDataLoader::Stage(aLevelData);
    else
        HardLevelDataLoader::Stage(aLevelData);
}
