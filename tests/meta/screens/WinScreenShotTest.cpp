// The win screen drawn headless at half a phone's size: the needle over the dial, the claim and Next
// buttons, the cross-promotion panel, and coins in flight to the counter. PNGs go next to the test
// executable (screenshots/*.png) for a person to look at; the pixel reads catch a screen that draws wrong.
#include "tests/meta/support/ShotFixture.h"

#include "meta/coins/FlyingCoinsControllerCanvas.h"
#include "meta/hub/LobbyControllerCanvas.h"
#include "meta/hub/StandartSelectorSystem.h"
#include "meta/popups/Chest.h"
#include "meta/popups/ChestPopupController.h"
#include "meta/popups/GetHatPopupController.h"
#include "meta/catalogue/ShopPurchaserPreset.h"

#include <cstdlib>
#include <filesystem>

using namespace metatest;

namespace
{

using WinScreenShot = ShotTest;

const platform::Color32 kDialOrange{255, 140, 38, 255};
const platform::Color32 kNextGreen{59, 181, 74, 255};
const platform::Color32 kClaimOrange{240, 138, 36, 255};
const platform::Color32 kCoinGold{250, 179, 30, 255};

TEST_F(WinScreenShot, NeedleOverTheDialWithClaimAndNext)
{
    data->config.ShowChallenge = 1;
    data->config.ShowCrossPromo = 0;
    MakeScreen();
    WinLevel(7, 240);
    screen->Show();
    for (int i = 0; i < 10; ++i)
        Draw();
    Save("win_screen_needle");
    // The dial's middle slot sits at the screen's centre, a little below it.
    EXPECT_GT(CountNear(150, 380, 264, 520, kDialOrange, 60), 200) << "the dial's orange middle slot";
    EXPECT_GT(CountNear(80, 150, 334, 270, kClaimOrange, 40), 2000) << "the claim button";
    EXPECT_GT(CountNear(0, 0, kWidth, kHeight, platform::Color32{39, 53, 82, 255}, 40), 40000) << "the dark backdrop over the level";
}

TEST_F(WinScreenShot, BaseLayoutWithCrossPromotion)
{
    MakeScreen();
    WinLevel(1, 200);
    screen->Show();
    for (int i = 0; i < 10; ++i)
        Draw();
    Save("win_screen_base");
    EXPECT_GT(CountNear(80, 140, 334, 260, kNextGreen, 40), 2000) << "the Next button";
    EXPECT_GT(CountNear(40, 30, 374, 130, platform::Color32{55, 160, 230, 255}, 40), 2000) << "the promotion panel";
}

TEST_F(WinScreenShot, CoinsInFlightToTheCounter)
{
    data->config.ShowChallenge = 1;
    data->config.ShowCrossPromo = 0;
    MakeScreen();
    WinLevel(7, 240);
    screen->Show();
    for (int i = 0; i < 5; ++i)
        Draw();
    const int goldBefore = CountNear(0, 0, kWidth, kHeight, kCoinGold, 60);
    screen->OnChallengButtonClaim();
    Seconds(1.05f);
    ads->AnswerRewarded(true);
    for (int i = 0; i < 24; ++i)
        Draw();
    Save("win_screen_coins");
    const int goldDuring = CountNear(0, 0, kWidth, kHeight, kCoinGold, 60);
    EXPECT_GT(goldDuring, goldBefore + 1500) << "a hundred coins in the air";
    EXPECT_EQ(coins->CoinsInFlight(), 100);
    for (int i = 0; i < 60; ++i)
        Draw();
    EXPECT_EQ(coins->CoinsInFlight(), 0);
}

TEST_F(WinScreenShot, LevelBannerAndDifficultyBadge)
{
    MakeScreen();
    platform::GameObject* root = platform::Instantiate(Content().LoadTemplate("templates/meta/LobbyBanner"), &UiRoot());
    ASSERT_NE(root, nullptr);
    auto* lobby = root->GetComponent<LobbyControllerCanvas>();
    lobby->Initialize();
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.levelIndex = 2; });
    lobby->Show();
    for (int i = 0; i < 3; ++i)
        Draw();
    Save("lobby_banner");
    EXPECT_EQ(lobby->TextLevel->GetText(), "LEVEL 3");
    EXPECT_GT(CountNear(107, 766, 307, 806, platform::Color32{255, 255, 255, 255}, 30), 1500) << "the white pill";

    data->config.ShowDiff = 2;
    platform::GameObject::Create("Stage")->AddComponent<DifficultySetting>()->Difficulty = DifficultyName::MEDIUM;
    lobby->Show();
    for (int i = 0; i < 30; ++i)
        Draw();
    Save("lobby_badge");
    EXPECT_GT(CountNear(90, 760, 324, 820, kClaimOrange, 40), 1500) << "the orange MEDIUM badge";
}

TEST_F(WinScreenShot, LevelRoadTab)
{
    MakeScreen();
    platform::GameObject* root = platform::Instantiate(Content().LoadTemplate("templates/meta/LevelRoadTab"), &UiRoot());
    ASSERT_NE(root, nullptr);
    auto* road = root->GetComponent<StandartSelectorSystem>();
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.levelIndex = 5; });
    road->Show();
    for (int i = 0; i < 45; ++i)
        Draw();
    Save("level_road_tab");
    const platform::Color32 gold{255, 200, 61, 255};
    EXPECT_GT(CountNear(150, 380, 264, 560, gold, 40), 2000) << "the current level's gold disc";
    EXPECT_GT(CountNear(150, 80, 264, 380, platform::Color32{59, 181, 74, 255}, 40), 2000) << "levels played";
}

// The win road's chest: the win screen and its promotion go before the popup opens, the chests sit inside
// their panel, the keys offer and the way out do not cover each other, and the prize's coins fly over
// the popup's dimmer.
TEST_F(WinScreenShot, ChestPopupReplacesTheWinScreen)
{
    data->config.ShowShopButton = 1;
    data->config.ShowChestPopup = 1;
    platform::GameObject::Create("GameData")->AddComponent<GameData>()->ShopWardrobePreset =
        Content().LoadPreset("presets/shop/Wardrobe");
    // The boot scene's order: the win screen, then the chest and hat popups, all under UIManager.
    platform::Transform& screens = manager->transform();
    auto* stretch = manager->gameObject().AddComponent<platform::RectTransform>();
    stretch->anchorMin = {0, 0};
    stretch->anchorMax = {1, 1};
    stretch->sizeDelta = {0, 0};
    Flintbox::Services services;
    services.ads = ads;
    services.data = data;
    services.appStore = appStore;
    Flintbox::MarkInitialized(std::move(services));
    for (const char* path : {"templates/meta/WinScreen", "templates/meta/ChestPopup", "templates/meta/HatPopup"})
        ASSERT_NE(platform::Instantiate(Content().LoadTemplate(path), &screens), nullptr) << path;
    manager->Initialize();
    manager->OnFlintbodInitialized();
    screen = UIManager::Get<DebriefingControllerCanvas>();
    auto* chest = UIManager::Get<ChestPopupController>();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(chest, nullptr);
    Frames(1);

    WinLevel(1, 200);
    screen->Show();
    for (int i = 0; i < 10; ++i)
        Draw();
    ASSERT_TRUE(screen->CrossPromoChosen());
    screen->OnButtonNext();
    for (int i = 0; i < 3; ++i)
        Draw();
    ASSERT_TRUE(chest->Active());
    EXPECT_FALSE(screen->CrossPromo.Get()->IsShown()) << "the promotion video stopped";
    EXPECT_FALSE(screen->gameObject().GetComponentInChildren<DebriefingViewCanvas>(true)->gameObject().activeSelf())
        << "the win screen's texts do not show through";

    // Layout: every chest inside the panel; "+3 KEYS" and "NO, THANKS" apart.
    const auto corners = [](const platform::GameObject& aObject) {
        platform::Vector3 c[4];
        platform::RectTransform::Of(aObject)->GetWorldCorners(c);
        return std::pair<platform::Vector3, platform::Vector3>{c[0], c[2]};
    };
    const platform::Transform* panel = chest->transform().Find("View/Chests");
    ASSERT_NE(panel, nullptr);
    const auto [panelLow, panelHigh] = corners(panel->gameObject());
    for (const auto& ref : chest->Chests())
    {
        const auto [low, high] = corners(ref.Get()->gameObject());
        EXPECT_TRUE(low.x >= panelLow.x && low.y >= panelLow.y && high.x <= panelHigh.x && high.y <= panelHigh.y)
            << ref.Get()->gameObject().name() << " spills out of the panel: " << low.x << "," << low.y << " " << high.x
            << "," << high.y << " in " << panelLow.x << "," << panelLow.y << " " << panelHigh.x << "," << panelHigh.y;
    }
    // Both hidden now, so read them as laid out: siblings on one anchor.
    const auto span = [&](const char* aPath) {
        const platform::RectTransform* r = platform::RectTransform::Of(chest->transform().Find(aPath)->gameObject());
        return std::pair<float, float>{r->anchoredPosition.y - r->sizeDelta.y / 2, r->anchoredPosition.y + r->sizeDelta.y / 2};
    };
    const auto [keysLow, keysHigh] = span("View/Get3Keys");
    const auto [closeLow, closeHigh] = span("View/ButtonClose");
    EXPECT_TRUE(closeHigh <= keysLow || keysHigh <= closeLow) << "the two buttons overlap";

    // A prize from the bottom row: its coins fly over the dimmer to the counter.
    Draw();
    const int goldBefore = CountNear(0, 0, kWidth, kHeight, kCoinGold, 60);
    chest->Chests()[7].Get()->OnClick();
    for (int i = 0; i < 36 + 30 + 12 + 20; ++i)
        Draw();
    Save("chest_over_win_screen");
    EXPECT_GT(chest->FlyingCoins.Get()->CoinsInFlight(), 0);
    EXPECT_GT(CountNear(0, 0, kWidth, kHeight, kCoinGold, 60), goldBefore + 1000) << "the coins are drawn over the dimmer";
}

} // namespace
