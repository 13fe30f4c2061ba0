/*
 * Tells the in-game ads SDK when an ad place appears or disappears, and decides from the remote
 * config whether places show for a level.
 */
#include "publisher_kit/InGameAdPlaces.h"

#include <platform/core/GameObject.h>
#include <platform/core/Scene.h>
#include <platform/sdk/Sdk.h>

void InGameAdPlace::OnEnable() { platform::Sdk::InGameAds().SetPlaceVisible(name(), true); }

void InGameAdPlace::OnDisable() { platform::Sdk::InGameAds().SetPlaceVisible(name(), false); }

// The setting is the first level with ads, and 0 or less turns them off: with 5, level 4 gives
// false and level 5 gives true.
bool IsInLevelAdPlaceActive(int aLevelNumber, const FlintboxConfig& aConfig)
{
    return aConfig.ShowAdinmoInLevel > 0 && aLevelNumber >= aConfig.ShowAdinmoInLevel;
}

bool IsInWinAdPlaceActive(int aWonLevelNumber, bool aCrossPromotionShows, const FlintboxConfig& aConfig)
{
    return !aCrossPromotionShows && aConfig.ShowAdinmoInWin > 0 && aWonLevelNumber >= aConfig.ShowAdinmoInWin;
}

void UpdateInLevelAdPlaces(platform::Scene& aScene, int aLevelNumber, const FlintboxConfig& aConfig)
{
    const bool active = IsInLevelAdPlaceActive(aLevelNumber, aConfig);
    // Passing true also finds places on inactive objects; without it, a place once switched off
    // could not be switched on again.
    for (platform::GameObject* root : aScene.GetRootGameObjects())
    {
        for (InLevelAdinmo* place : root->GetComponentsInChildren<InLevelAdinmo>(true))
        {
            place->gameObject().SetActive(active);
        }
    }
}
