// The HUD's doors to the hub: the shop, challenge and special buttons report their entry point and level
// number to analytics; the special button's pulse runs until it is pressed once; the lines counter moves
// aside when the shop or challenge button is on.
#include "../support/HudFixture.h"

#include "gameplay/hud/IChallengeButton.h"
#include "meta/challenge/ChallengeWidgets.h"
#include "gameplay/hud/IHubPopup.h"
#include "gameplay/hud/ISettingsPopup.h"
#include "gameplay/partners/ILevelTutorial.h"
#include "gameplay/partners/IWinScreen.h"
#include "gameplay/hud/LinesCount.h"
#include "gameplay/hud/ScalePulse.h"

#include <publisher_kit/analytics/GameEvents.h>

#include <platform/ui/RectTransform.h>

#include <utility>

using namespace gameplay_test;

namespace
{

// Presses the HUD's buttons against a fake hub, win screen, settings popup and tutorial, and
// checks what reaches them and how the HUD behaves once they close. The fakes record calls and
// keep the close callback, which a test runs by hand in place of the player closing the popup.
// Remote config and the save are filled first, then the services are marked ready, then the fake
// screens are registered and the HUD is built and shown. The analytics fake keeps shop and
// challenge entry events in the order they were sent.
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
    // Tells the events apart by casting rather than by the type index. Other kinds are dropped, so
    // the size of the list counts shop and challenge entries alone.
    void TrackEventOfType(std::type_index, std::shared_ptr<const IAnalyticsEvent> aEvent, AnalyticsExtender) override
    {
        if (auto* shop = dynamic_cast<const EntryPointToShopEvent*>(aEvent.get()))
            events.push_back({"shop", shop->EntryPoint, shop->LevelNum});
        else if (auto* challenge = dynamic_cast<const EntryPointToChallengeEvent*>(aEvent.get()))
            events.push_back({"challenge", challenge->EntryPoint, challenge->LevelNum});
    }
};

// Each ShowHub adds a tab but overwrites onClose, so a test should close one visit before opening
// the next, or the earlier callback is lost.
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
    // Reading the flag also clears it: after one selection change the first call returns true and
    // the next false.
    bool TakeSelectionChanged() override { return std::exchange(selectionChanged, false); }
    bool selectionChanged = false;
    std::vector<std::string> tabs;
    std::function<void()> onClose;
};

class HudDoors : public HudFixture
{
protected:
    // Must run once the config flags are set, because it ends by showing the level arrangement. A
    // nonzero aClickedSpecial stands for a player who has pressed the special button before.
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
        // Has to be set before Build, which is what creates the UI the fake hub is placed in.
        extraScreens = [this](platform::GameObject& aUiRoot) {
            hub = platform::GameObject::Create("Hub", &aUiRoot.transform())->AddComponent<FakeHub>();
        };
        Build();
        hud->ShowElementsInLevel();
    }

    // The fixture shares ownership with the services, so the recorded events stay readable after
    // the handover.
    std::shared_ptr<FakeAnalytics> analytics = std::make_shared<FakeAnalytics>();
    FakeHub* hub = nullptr;
};

// Runs each callback before the next press, so every visit to the hub is closed as a player would
// close it.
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
    // The shop still opens from the roller, giving six tabs in total, but it must send no event,
    // which leaves five.
    hud->ShowElementsInRoller();
    hud->OnShopButton();
    hub->onClose();

    EXPECT_EQ(hub->tabs, (std::vector<std::string>{"Shop", "Challenge", "Special", "Shop", "Challenge", "Shop"}));
    struct Expected
    {
        const char* kind;
        const char* entryPoint;
        // In the level, index 4 is reported as level 5 by all three buttons, the special one
        // counting as a challenge entry. On the win screen the index is 5: the shop reports the
        // level ahead, 5 + 1 = 6, while the challenge reports the level just won, 5.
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
    // Stopping the pulse must also reset the scale, or the button would stay frozen at whatever
    // size it had when pressed.
    EXPECT_FLOAT_EQ(hud->SpecialButton->transform().localScale().x, 1.0f) << "back to rest";
    EXPECT_EQ(SaveBoxLoader::Load().hasClickOnHardButton, 1);
}

TEST_F(HudDoors, AnAlreadyPressedSpecialButtonStaysStillAndTheCounterMovesAsideForTheShop)
{
    data->config.ShowShopButton = 1;
    // The pressed flag is in the save before the HUD is built, so the pulse has to be off from the
    // start, without a press.
    Start(3, 1);
    EXPECT_FALSE(hud->SpecialButtonPulse->enabled());
    auto* rect = hud->LinesCount->gameObject().GetComponent<platform::RectTransform>();
    ASSERT_NE(rect, nullptr);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, InGameControllerCanvas::kLinesCountShiftedX);
}

} // namespace

namespace
{

TEST_F(HudDoors, TheCoinBarShowsTheSavedCoinsAndSitsLowerOnTheWinScreen)
{
    data->config.ShowShopButton = 1;
    Start(4);
    // Saved after the HUD was first shown, so the bar passes only if it picks up coins that
    // changed since then.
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
        // Levels 6, 8 and 9 (indexes 5, 7 and 8) show the hand. Index 6 does not, although the tab
        // was never visited, and index 5 no longer does once it was.
        int levelIndex, wentToTab, shown;
    } cases[] = {{5, 0, 1}, {7, 0, 1}, {8, 0, 1}, {6, 0, 0}, {5, 1, 0}};
    // The HUD is built once and shown again for each case, so the hand must return for index 7
    // after the touch in the case before has hidden it.
    Start(cases[0].levelIndex);
    auto* button = hud->ChallengeButton->GetComponent<ButtonChallengeSystem>();
    ASSERT_NE(button, nullptr) << "the HUD's challenge button carries its widget";
    for (const Case& c : cases)
    {
        SaveBoxLoader::Update([&](SaveBox& aBox) {
            aBox.levelIndex = c.levelIndex;
            aBox.hasGoChallengeTab = c.wentToTab;
        });
        hud->ShowElementsInLevel();
        EXPECT_TRUE(button->gameObject().activeSelf());
        EXPECT_EQ(button->TutorialShowing(), c.shown == 1) << c.levelIndex << " " << c.wentToTab;
        Frame(3);
        EXPECT_EQ(button->TutorialShowing(), c.shown == 1) << "no touch yet";
        Pointer(platform::InputEvent::Type::PointerDown, {0, 0});
        Frame(1);
        EXPECT_FALSE(button->TutorialShowing()) << "the first touch hides it";
        // Releases the pointer so that the next case begins with no touch held.
        Pointer(platform::InputEvent::Type::PointerUp, {0, 0});
    }
    hud->ShowElementsInDebriefing();
    EXPECT_FALSE(button->TutorialShowing()) << "only in the level";
}

TEST_F(HudDoors, TheChallengeWidgetsClickOpensTheHubOnItsTab)
{
    data->config.ShowChallenge = 1;
    Start(3);
    hud->ShowElementsInLevel();
    auto* button = hud->ChallengeButton->GetComponent<ButtonChallengeSystem>();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->gameObject().activeSelf());
    // Clicks the widget itself rather than calling the HUD's handler, to check that the two are
    // connected.
    button->OnChallengeButtonClick();
    EXPECT_EQ(hub->tabs, std::vector<std::string>{"Challenge"});
    hud->HideAll();
    EXPECT_FALSE(button->gameObject().activeSelf());
}

} // namespace

namespace
{

// Both flags start true. autoNext can only be cleared through the interface, so a test that needs
// it again sets it back by hand.
class FakeWin : public platform::Behaviour, public IControllerUI, public IWinScreen
{
public:
    void OnFlintboxInitialize() override {}
    void Initialize() override {}
    void Show() override {}
    void Hide() override {}
    void LoadNextLevel() override {}
    void ShowAllButtons(bool aShow) override { buttons = aShow; }
    void CancelDelayedNext() override { autoNext = false; }
    bool buttons = true;
    bool autoNext = true;
};

class FakeSettings : public platform::Behaviour, public IControllerUI, public ISettingsPopup
{
public:
    void OnFlintboxInitialize() override {}
    void Initialize() override {}
    void Show() override {}
    void Hide() override {}
    void ShowSettings(std::function<void()> aOnClose) override { onClose = std::move(aOnClose); }
    std::function<void()> onClose;
};

// Reports itself as showing even when its object is inactive, so tests look at the object's active
// flag instead.
class FakeTutorial : public platform::Behaviour, public ILevelTutorial
{
public:
    void Initialize() override {}
    void Show() override {}
    bool Showing() const override { return true; }
};

// Adds the win screen and settings to the hub. It starts levels through Open, which passes no
// analytics service, so the analytics recorder stays empty here.
class HudScreens : public HudDoors
{
protected:
    void Open(int aLevelIndex)
    {
        SaveBoxLoader::Update([&](SaveBox& aBox) { aBox.levelIndex = aLevelIndex; });
        Flintbox::Services services;
        services.ads = ads;
        services.data = data;
        Flintbox::MarkInitialized(std::move(services));
        extraScreens = [this](platform::GameObject& aUiRoot) {
            hub = platform::GameObject::Create("Hub", &aUiRoot.transform())->AddComponent<FakeHub>();
            win = platform::GameObject::Create("Win", &aUiRoot.transform())->AddComponent<FakeWin>();
            settings = platform::GameObject::Create("Settings", &aUiRoot.transform())->AddComponent<FakeSettings>();
        };
        Build();
        hud->ShowElementsInLevel();
    }
    FakeWin* win = nullptr;
    FakeSettings* settings = nullptr;
};

// Closing the shop starts the level again when a pen or hat selection changed, so the new one shows;
// otherwise the level goes on where it was.
TEST_F(HudScreens, ClosingTheShopReloadsTheLevelOnlyAfterASelectionChanged)
{
    data->config.ShowShopButton = 1;
    Open(3);
    hud->OnShopButton();
    hub->onClose();
    EXPECT_FALSE(hud->HasLoadScene());
    EXPECT_TRUE(draw->GetAllowlDraw());

    hud->OnShopButton();
    // Set while the hub is open and before its callback runs, as a purchase or choice during the
    // visit would do. The first visit left it false and must not reload.
    hub->selectionChanged = true;
    hub->onClose();
    EXPECT_TRUE(hud->HasLoadScene()) << "the level reloads with the new selection";
    EXPECT_FALSE(hub->selectionChanged) << "the flag is taken";
}

// Settings over the win screen: the screen's buttons go, its automatic Next is cancelled for good, a
// showing tutorial is put away, and all but the Next timer come back on close.
TEST_F(HudScreens, SettingsOverTheWinScreenPutItsButtonsAndTheTutorialAway)
{
    Open(3);
    // Created after the HUD was built, so the HUD cannot have found it during setup and has to
    // look for it later.
    platform::GameObject* tutorial = platform::GameObject::Create("Tutorial");
    tutorial->AddComponent<FakeTutorial>();
    hud->ShowElementsInDebriefing();
    hud->OnSettingsButton();
    ASSERT_TRUE(settings->onClose);
    EXPECT_FALSE(win->buttons);
    EXPECT_FALSE(win->autoNext);
    EXPECT_FALSE(tutorial->activeSelf());
    settings->onClose();
    EXPECT_TRUE(win->buttons);
    EXPECT_FALSE(win->autoNext);
    EXPECT_TRUE(tutorial->activeSelf());

    // In the level the win screen is left alone.
    win->autoNext = true;
    // Same button, other arrangement: opening settings from the level must not cancel the win
    // screen's timer, which was set back just before.
    hud->ShowElementsInLevel();
    hud->OnSettingsButton();
    EXPECT_TRUE(win->autoNext);
    settings->onClose();
}

} // namespace
