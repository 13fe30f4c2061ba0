#include "AdsFixture.h"

#include <publisher_kit/InGameAdPlaces.h>

#include <platform/core/Engine.h>
#include <platform/core/Scene.h>

TEST(InGameAdPlaces, LevelPlacesFromTheConfiguredLevelOn)
{
    FlintboxConfig config;
    EXPECT_FALSE(IsInLevelAdPlaceActive(1, config)) << "the default 0 never shows one";
    EXPECT_FALSE(IsInLevelAdPlaceActive(500, config));
    config.ShowAdinmoInLevel = 5;
    // The threshold is inclusive: with 5 configured, levels 1 to 4 stay off and 5 to 7 are on.
    for (int level = 1; level <= 7; ++level)
        EXPECT_EQ(IsInLevelAdPlaceActive(level, config), level >= 5) << level;
}

TEST(InGameAdPlaces, WinPlaceGivesWayToTheCrossPromotion)
{
    FlintboxConfig config;
    config.ShowAdinmoInWin = 3;
    EXPECT_FALSE(IsInWinAdPlaceActive(2, false, config));
    EXPECT_TRUE(IsInWinAdPlaceActive(3, false, config));
    EXPECT_FALSE(IsInWinAdPlaceActive(3, true, config)) << "hidden on a win with the cross-promotion";
    config.ShowAdinmoInWin = 0;
    EXPECT_FALSE(IsInWinAdPlaceActive(9, false, config));
}

TEST_F(AdsTest, LevelStartSwitchesEveryMarkerOfTheSceneAndTellsTheSdk)
{
    platform::GameObject* stage = platform::GameObject::Create("Stage");
    platform::GameObject* board = platform::GameObject::Create("Billboard", &stage->transform());
    board->AddComponent<InLevelAdinmo>();
    platform::GameObject* hidden = platform::GameObject::Create("Poster", &stage->transform());
    hidden->AddComponent<InLevelAdinmo>();
    hidden->SetActive(false);

    FlintboxConfig config;
    config.ShowAdinmoInLevel = 5;
    platform::InGameAdsStandIn& sdk = platform::Sdk::StandIns().inGameAds;
    UpdateInLevelAdPlaces(engine->activeScene(), 4, config);
    EXPECT_FALSE(board->activeSelf());
    EXPECT_FALSE(sdk.IsPlaceVisible("Billboard"));
    // Billboard was switched off by the call for level 4, so both markers start this call inactive
    // and must come back on.
    UpdateInLevelAdPlaces(engine->activeScene(), 5, config);
    EXPECT_TRUE(board->activeSelf());
    EXPECT_TRUE(hidden->activeSelf()) << "inactive markers are found too";
    EXPECT_TRUE(sdk.IsPlaceVisible("Billboard"));
    EXPECT_TRUE(sdk.IsPlaceVisible("Poster"));
}
