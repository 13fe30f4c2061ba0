// The hub popup: chained setters, the saved main tab, callbacks cleared on hide, the close callback while
// still paused, the shared pause with the settings popup.
#include "../support/MetaFixture.h"

#include "meta/hub/MenuPopupController.h"
#include "meta/popups/SettingsControllerCanvas.h"
#include "meta/widgets/SwitchButton.h"
#include "meta/widgets/SwitchComposit.h"
#include "meta/widgets/SwitchSystem.h"
#include "shell/save/SaveBox.h"
#include "shell/timing/PauseStack.h"

using namespace metatest;
using platform::GameObject;

namespace
{

// Runs the hub popup on a small tree with two tabs, Selector and Shop, and checks what it leaves
// behind: the visible panel, the saved tab, the callbacks and the time scale. Panel just records
// whether its tab is shown. The tests chain setters that end in Show, then close through
// OnClickButtonExit, which runs the close callback, or through Hide, which does not. The time
// scale is global, so the fixture sets it to 1 before and after each test.
class Panel : public platform::Behaviour, public ISystemUI
{
public:
    bool shown = false;
    void Initialize() override {}
    void Show() override { shown = true; }
    void Hide() override { shown = false; }
    std::string Describe() const override { return name(); }
};

class MenuPopupTest : public MetaTest
{
protected:
    void SetUp() override
    {
        MetaTest::SetUp();
        platform::Time::SetTimeScale(1.0f);
        GameObject* root = GameObject::Create("Hub");
        hub = root->AddComponent<MenuPopupController>();
        GameObject* view = GameObject::Create("View", &root->transform());
        view->AddComponent<MenuPopupView>();
        GameObject* tabs = GameObject::Create("Tabs", &view->transform());
        hub->MainSwitchSystem = tabs->AddComponent<SwitchSystem>();
        for (const char* name : {"Selector", "Shop"})
        {
            // Button and panel both go under the named composite. The creation order puts Selector
            // at panels[0] and Shop at panels[1], which the tests rely on.
            GameObject* composite = GameObject::Create(name, &tabs->transform());
            composite->AddComponent<SwitchComposit>()->Name = name;
            SwitchButton* button = GameObject::Create("Button", &composite->transform())->AddComponent<SwitchButton>();
            Panel* panel = GameObject::Create("Panel", &composite->transform())->AddComponent<Panel>();
            panels.push_back(panel);
            if (std::string(name) == "Selector")
                hub->SelectorSwitchButton = button;
        }
        hub->ButtonExitShop = GameObject::Create("ExitShop", &view->transform());
        hub->ButtonExitChallenge = GameObject::Create("ExitChallenge", &view->transform());
        hub->ButtonPad = GameObject::Create("Pad", &view->transform());
        hub->Initialize();
        hub->OnFlintboxInitialize();
    }
    void TearDown() override
    {
        platform::Time::SetTimeScale(1.0f);
        MetaTest::TearDown();
    }

    MenuPopupController* hub = nullptr;
    std::vector<Panel*> panels;
};

TEST_F(MenuPopupTest, TheCloseCallbackRunsWhilePausedAndBothSlotsAreClearedOnHide)
{
    // Starting from 0.5 tells a restored scale apart from a plain reset to 1.
    platform::Time::SetTimeScale(0.5f);
    float scaleInCallback = -1.0f;
    int closes = 0;
    hub->SetMainTab(MainMenuTabId::Shop, false).SetCloseButton(true).OnClose([&] {
        ++closes;
        scaleInCallback = platform::Time::timeScale();
    }).OnMainTapSelect([](MainMenuTabId) {}).Show();
    EXPECT_TRUE(panels[1]->shown);
    EXPECT_FALSE(panels[0]->shown);
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0.0f);
    // The exit runs the callback first, while the scale is still 0, and gives the 0.5 back after
    // it. Both callback slots are empty once it returns.
    hub->OnClickButtonExit();
    EXPECT_EQ(closes, 1);
    EXPECT_FLOAT_EQ(scaleInCallback, 0.0f);
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0.5f);
    EXPECT_FALSE(hub->HasCloseCallback());
    EXPECT_FALSE(hub->HasTapSelectCallback());

    // A hide from elsewhere (the level start) clears the slots too: a later close runs nothing old.
    hub->OnClose([&] { ++closes; }).Show();
    // Hide drops the new callback without running it, so the exit after the next Show leaves the
    // count at 1.
    hub->Hide();
    hub->Show();
    hub->OnClickButtonExit();
    EXPECT_EQ(closes, 1);
    // The tab stays, the inactive-tabs flag comes back.
    EXPECT_TRUE(panels[1]->shown);
}

TEST_F(MenuPopupTest, MainTabSwitchesAreSavedFreshAndTold)
{
    std::vector<MainMenuTabId> told;
    hub->SetMainTab(MainMenuTabId::Selector, true).OnMainTapSelect([&](MainMenuTabId aTab) { told.push_back(aTab); }).Show();
    // If the hub kept a copy of the save from Show, the tab switch would write the old coins back.
    // Finding 33 afterwards means it changed a freshly loaded record.
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.coins = 33; }); // written while the hub is open
    hub->MainSwitchSystem.Get()->ActivateCompositByName("Shop");
    const SaveBox box = SaveBoxLoader::Load();
    EXPECT_EQ(box.mainMenuTab, MainMenuTabId::Shop);
    EXPECT_EQ(box.coins, 33);
    // Only the last report is compared, so an earlier one sent while the popup opened would not
    // matter.
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), MainMenuTabId::Shop);
}

TEST_F(MenuPopupTest, TheRoadButtonIsTurnedOffOnlyOnTheFirstShowOfTheFirstSession)
{
    // The session count has to be saved before the first Show, which reads it to decide whether to
    // turn the road button off.
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.sessionsCount = 1; });
    hub->SetMainTab(MainMenuTabId::Shop, true).Show();
    EXPECT_EQ(hub->SelectorSwitchButton.Get()->GetSwitchButtonMode(), SwitchButtonModeId::Off);
    hub->Show(); // ignored while open
    hub->Hide();
    // This show comes after a real hide, so it is no longer the first, and the button is on
    // although the saved session count is still 1.
    hub->SetMainTab(MainMenuTabId::Selector, true).Show();
    EXPECT_EQ(hub->SelectorSwitchButton.Get()->GetSwitchButtonMode(), SwitchButtonModeId::On);
    hub->Hide();
    hub->SetMainTab(MainMenuTabId::Shop, true).Show();
    EXPECT_TRUE(hub->HasShowed());
}

TEST_F(MenuPopupTest, HubAndSettingsClosedInEitherOrderLeaveTheLevelRunning)
{
    GameObject* root = GameObject::Create("Settings");
    auto* settings = root->AddComponent<SettingsControllerCanvas>();
    GameObject::Create("View", &root->transform())->AddComponent<SettingsViewCanvas>();
    settings->Initialize();
    for (bool hubFirst : {true, false})
    {
        SCOPED_TRACE(hubFirst ? "hub first" : "settings first");
        // Both popups hold the same pause: the first close leaves the scale at 0 and the second
        // brings it back to 1. The second round reuses both popups, so it also needs the first
        // round to have released everything.
        hub->Show();
        settings->Show();
        if (hubFirst)
        {
            hub->OnClickButtonExit();
            EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0.0f);
            settings->OnCloseHandler();
            // The settings popup gets 0.3 s to finish closing before the scale is read, and it has
            // to finish even though the scale is 0. The hub's exit is checked with no wait.
            Seconds(0.3f);
        }
        else
        {
            settings->OnCloseHandler();
            Seconds(0.3f);
            EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0.0f);
            hub->OnClickButtonExit();
        }
        EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1.0f);
    }
}

} // namespace
