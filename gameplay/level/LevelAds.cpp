/*
 * Shows the start banner and switches the in-level ad places by level number, each call standing
 * on its own.
 */
#include "gameplay/level/LevelAds.h"

#include "shell/config/GameConfig.h"
#include "shell/presets/GameData.h"

#include <platform/core/Engine.h>
#include <publisher_kit/Flintbox.h>
#include <publisher_kit/InGameAdPlaces.h>

void LevelAds::ShowBanner()
{
    if (!Flintbox::Initialized())
        return;
    if (GameData::Current() && GameData::Current()->HideInterstitial)
        return;
    Flintbox::Ads().ShowBanner();
}

void LevelAds::SwitchInLevelPlaces(int aLevelNumber)
{
    platform::Engine* engine = platform::Engine::Current();
    if (!engine)
        return;
    const int from = GameConfig::Current().ShowAdinmoInLevel;
    // A threshold of 5 leaves level 4 off and turns level 5 on; a threshold of 0 or less turns the
    // places off at every level.
    const bool on = from > 0 && aLevelNumber >= from;
    for (InLevelAdinmo* place : engine->FindObjectsOfType<InLevelAdinmo>(true))
        place->gameObject().SetActive(on);
}
