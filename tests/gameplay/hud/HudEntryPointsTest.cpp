// The HUD's doors to the hub: the shop, challenge and special buttons report their entry point and level
// number to analytics; the special button's pulse runs until it is pressed once; the lines counter moves
// aside when the shop or challenge button is on.
#include "../support/HudFixture.h"

#include "gameplay/hud/IChallengeButton.h"
#include "gameplay/hud/IHubPopup.h"
#include "gameplay/hud/LinesCount.h"
#include "gameplay/hud/ScalePulse.h"

#include <publisher_kit/analytics/GameEvents.h>

#include <platform/ui/RectTransform.h>

using namespace gameplay_test;

namespace
{

class FakeAnalytics : public IAnalyticsService
{
public:
    struct Entry
    {
        std::string kind, entryPoint;
        int level = 0;
    };
    std::vector<Entry> events;

    void RegisterEventHandler(std::shared_ptr<const IAnalyticsEventHandler>) override {}

protected:
    void TrackEventOfType(std::type_index, std::shared_ptr<const IAnalyticsEvent> aEvent, AnalyticsExtender) override
    {
        if (auto* shop = dynamic_cast<const EntryPointToShopEvent*>(aEvent.get()))
            events.push_back({"shop", shop->EntryPoint, shop->LevelNum});
        else if (auto* challenge = dynamic_cast<const EntryPointToChallengeEvent*>(aEvent.get()))
            events.push_back({"challenge", challenge->EntryPoint, challenge->LevelNum});
    }
};

class FakeHub : public platform::Behaviour, public IControllerUI, public IHubPopup
{
public:
    void OnFlintboxInitialize() override {}
    void Initialize() override {}
    void Show() override {}
    void Hide() override {}
    void ShowHub(std::string_view aMainTab, std::function<void()> aOnClose) override
    {
        tabs.emplace_back(aMainTab);
        onClose = std::move(aOnClose);
    }
    std::vector<std::string> tabs;
    std::function<void()> onClose;
};

class HudDoors : public HudFixture
{
protected:
    void Start(int aLevelIndex, int aClickedSpecial = 0)
    {
        SaveBoxLoader::Update([&](SaveBox& aBox) {
            aBox.levelIndex = aLevelIndex;
            aBox.hasClickOnHardButton = aClickedSpecial;
        });
        Flintbox::Services services;
        services.ads = ads;
        services.data = data;
        services.analytics = analytics;
        Flintbox::MarkInitialized(std::move(services));
        extraScreens = [this](platform::GameObject& aUiRoot) {
            hub = platform::GameObject::Create("Hub", &aUiRoot.transform())->AddComponent<FakeHub>();
        };
        Build();
        hud->ShowElementsInLevel();
    }

    std::shared_ptr<FakeAnalytics> analytics = std::make_shared<FakeAnalytics>();
    FakeHub* hub = nullptr;
};

TEST_F(HudDoors, ShopChallengeAndSpecialReportTheirEntryPointAndLevel)
{
    data->config.ShowShopButton = 1;
    data->config.ShowChallenge = 1;
    Start(4);
    hud->OnShopButton();
    hub->onClose();
    hud->OnChallengeButtonClicked();
    hub->onClose();
    hud->OnSpecialButtonClicked();
    hub->onClose();
    // The win screen: the index already points past the won level 5.
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.levelIndex = 5; });
    hud->ShowElementsInDebriefing();
    hud->OnShopButton();
    hub->onClose();
    hud->OnChallengeButtonClicked();
    hub->onClose();
    hud->ShowElementsInRoller();
    hud->OnShopButton();
    hub->onClose();

    EXPECT_EQ(hub->tabs, (std::vector<std::string>{"Shop", "Challenge", "Special", "Shop", "Challenge", "Shop"}));
    struct Expected
    {
        const char* kind;
        const char* entryPoint;
        int level;
    } expected[] = {{"shop", "Level", 5},      {"challenge", "Level", 5},      {"challenge", "Level", 5},
                    {"shop", "Debriefing", 6}, {"challenge", "Debriefing", 5}};
    ASSERT_EQ(analytics->events.size(), std::size(expected)) << "nothing from the roller";
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        EXPECT_EQ(analytics->events[i].kind, expected[i].kind) << i;
        EXPECT_EQ(analytics->events[i].entryPoint, expected[i].entryPoint) << i;
        EXPECT_EQ(analytics->events[i].level, expected[i].level) << i;
    }
}

TEST_F(HudDoors, TheSpecialButtonPulsesUntilPressedOnce)
{
    Start(3);
    ScalePulse* pulse = hud->SpecialButtonPulse.Get();
    ASSERT_NE(pulse, nullptr);
    EXPECT_TRUE(pulse->enabled());
    ASSERT_TRUE(hud->SpecialButton->activeInHierarchy());
    Seconds(0.5f);
    EXPECT_GT(hud->SpecialButton->transform().localScale().x, 1.05f) << "mid-swell";
    hud->OnSpecialButtonClicked();
    EXPECT_FALSE(pulse->enabled());
    EXPECT_FLOAT_EQ(hud->SpecialButton->transform().localScale().x, 1.0f) << "back to rest";
    EXPECT_EQ(SaveBoxLoader::Load().hasClickOnHardButton, 1);
}

TEST_F(HudDoors, AnAlreadyPressedSpecialButtonStaysStillAndTheCounterMovesAsideForTheShop)
{
    data->config.ShowShopButton = 1;
    Start(3, 1);
    EXPECT_FALSE(hud->SpecialButtonPulse->enabled());
    auto* rect = hud->LinesCount->gameObject().GetComponent<platform::RectTransform>();
    ASSERT_NE(rect, nullptr);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, InGameControllerCanvas::kLinesCountShiftedX);
}

} // namespace

namespace
{

class FakeChallengeButton : public platform::Behaviour, public IChallengeButton
{
public:
    void ShowTutorial() override { ++shown; }
    void HideTutorial() override { ++hidden; }
    int shown = 0, hidden = 0;
};

TEST_F(HudDoors, TheCoinBarShowsTheSavedCoinsAndSitsLowerOnTheWinScreen)
{
    data->config.ShowShopButton = 1;
    Start(4);
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.coins = 321; });
    auto* rect = hud->Cashbar->GetComponent<platform::RectTransform>();
    const platform::Vector2 start = rect->anchoredPosition;
    hud->ShowElementsInDebriefing();
    ASSERT_TRUE(hud->Cashbar->activeInHierarchy());
    EXPECT_EQ(hud->Cashbar->transform().Find("Value")->gameObject().GetComponent<platform::Text>()->text, "321");
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, start.x);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, InGameControllerCanvas::kCashbarDebriefingY);
}

TEST_F(HudDoors, TheChallengeHandShowsOnItsLevelsUntilTheFirstTouch)
{
    data->config.ShowChallenge = 1;
    data->config.ShowChallengeTutor = 1;
    struct Case
    {
        int levelIndex, wentToTab, shown;
    } cases[] = {{5, 0, 1}, {7, 0, 1}, {8, 0, 1}, {6, 0, 0}, {5, 1, 0}};
    Start(cases[0].levelIndex);
    auto* button = hud->ChallengeButton->AddComponent<FakeChallengeButton>();
    for (const Case& c : cases)
    {
        SaveBoxLoader::Update([&](SaveBox& aBox) {
            aBox.levelIndex = c.levelIndex;
            aBox.hasGoChallengeTab = c.wentToTab;
        });
        button->shown = button->hidden = 0;
        hud->ShowElementsInLevel();
        EXPECT_EQ(button->shown, c.shown) << c.levelIndex << " " << c.wentToTab;
        Frame(3);
        EXPECT_EQ(button->hidden, 0) << "no touch yet";
        Pointer(platform::InputEvent::Type::PointerDown, {0, 0});
        Frame(1);
        EXPECT_EQ(button->hidden, c.shown) << "the first touch hides it";
        Pointer(platform::InputEvent::Type::PointerUp, {0, 0});
    }
    hud->ShowElementsInDebriefing();
    EXPECT_EQ(button->shown, 0) << "only in the level";
}

} // namespace
