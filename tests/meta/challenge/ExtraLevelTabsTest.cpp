// The hub's Challenge and Special tabs over a small fixture: two columns of rows of two icons (a partial
// last row), the inner tab group, a heart bar and the add-coins / add-heart popups under a UIManager.
// Covered: each tap's move between modes and what it saves, the price edge, the 0-heart path, the coin
// flight lock, the tab's show writing its flag without reverting the hearts, the epic column's gate, the
// special columns' unlock by ModeSpecialLevels, the ad open, and the launched record.
#include "tests/support/GameStatics.h"
#include "../support/MetaFixture.h"

#include "gameplay/challenge/ChallengeDataLoaderWrapper.h"
#include "meta/challenge/ChallengeWidgets.h"
#include "meta/challenge/ExtraLevelTabs.h"
#include "meta/coins/CashBarCanvas.h"
#include "meta/hearts/AddHeartPopupController.h"
#include "meta/hearts/HeartBar.h"
#include "meta/popups/AddCoinsPopupController.h"
#include "meta/widgets/CountdownTimer.h"
#include "meta/widgets/SwitchButton.h"
#include "meta/widgets/SwitchComposit.h"
#include "meta/widgets/SwitchSystem.h"
#include "shell/registry/UIManager.h"
#include "shell/save/LevelData.h"
#include "shell/save/SaveBox.h"
#include "shell/timing/PauseStack.h"
#include "tests/support/FakeDataService.h"

#include <publisher_kit/analytics/GameEvents.h>
#include <platform/core/Log.h>

#include <chrono>

namespace metatest
{
namespace
{

using platform::GameObject;
using Mode = LevelAdditionalId;

// Writes each challenge level event as one line, type, number and action, for example "HardLevel 3
// Purchase". The tests compare the whole list, so an event too many fails them as surely as a
// missing one.
class RecordingAnalytics : public IAnalyticsService
{
public:
    std::vector<std::string> actions;
    void RegisterEventHandler(std::shared_ptr<const IAnalyticsEventHandler>) override {}

protected:
    void TrackEventOfType(std::type_index, std::shared_ptr<const IAnalyticsEvent> aEvent, AnalyticsExtender) override
    {
        // The cast gives null for other kinds of event, which are left out of the list.
        if (auto* level = dynamic_cast<const ChallengeLevelEvent*>(aEvent.get()))
            actions.push_back(level->LevelType + " " + std::to_string(level->LevelNum) + " " + level->LevelAction);
    }
};

// Ink is 400 for each level, so a test can recognise the value in the launched record.
ChallengeLevelData Level(const char* aName, int aReach, int aPrice, int aReward)
{
    ChallengeLevelData level;
    level.name = aName;
    level.reachLevel = aReach;
    level.price = aPrice;
    level.reward = aReward;
    level.inkLength = 400;
    return level;
}

// Builds the tabs as trees of objects instead of loading them, with just the parts the code under
// test reads. SetMode and Saved work on the stored record while Shown reads the icons, so a test
// can tell a change that was saved from one that was merely displayed.
class ExtraLevelTabsTest : public MetaTest
{
protected:
    void SetUp() override
    {
        MetaTest::SetUp();
        ReadRecordsAgain();
        // The launched record is static and would carry over from one test to the next, so it is
        // cleared here and again in TearDown.
        ChallengeDataLoaderWrapper::SetLevelLaunched(std::nullopt);
        engine->SetWallClock(&clock);
        // Time stands at a fixed noon. This has to come before the save below, whose heart date is
        // taken from SaveDates::Now().
        clock.Set(std::chrono::sys_days{std::chrono::year{2026} / 12 / 26} + std::chrono::hours{12});
        Content();
        // The reach levels 1, 5 and 6 place the second and third level on either side of player
        // level 5. The prices differ, so a balance shows which level was paid for.
        data->config.HardLevels = {Level("Hard_1", 1, 100, 30), Level("Hard_2", 5, 150, 40), Level("Hard_3", 6, 200, 50)};
        data->config.EpicLevels = {Level("Epic_1", 1, 300, 80), Level("Epic_2", 1, 400, 90)};
        Flintbox::Services services;
        services.ads = ads;
        services.data = data;
        services.analytics = analytics;
        Flintbox::MarkInitialized(std::move(services));
        SaveBoxLoader::Update([](SaveBox& aBox) {
            aBox.coins = 0;
            aBox.hearts = 3;
            // With the last heart date at the present moment no refill is due, and hearts change
            // only through what the test does.
            aBox.SetLastHeartLaunchDate(SaveDates::Now());
        });

        GameObject* screens = GameObject::Create("UIManager");
        ui_ = screens->AddComponent<UIManager>();
        GameObject* coinsRoot = GameObject::Create("AddCoins", &screens->transform());
        addCoins = coinsRoot->AddComponent<AddCoinsPopupController>();
        GameObject* coinsView = GameObject::Create("View", &coinsRoot->transform());
        coinsView->AddComponent<AddCoinsPopupView>();
        addCoins->ButtonAddCoins = GameObject::Create("Ad", &coinsView->transform());
        addCoins->ButtonClose = GameObject::Create("Close", &coinsView->transform());
        GameObject* heartRoot = GameObject::Create("AddHeart", &screens->transform());
        addHeart = heartRoot->AddComponent<AddHeartPopupController>();
        GameObject* heartView = GameObject::Create("View", &heartRoot->transform());
        heartView->AddComponent<AddHeartPopupView>();
        addHeart->ButtonAddHeart = GameObject::Create("Add", &heartView->transform());
        addHeart->ButtonClose = GameObject::Create("Close", &heartView->transform());
        // Last, when both popups and their views are in place below the manager.
        ui_->Initialize();
    }
    void TearDown() override
    {
        ChallengeDataLoaderWrapper::SetLevelLaunched(std::nullopt);
        ReadRecordsAgain();
        MetaTest::TearDown();
    }

    // Saves straight to the record. Tests call it before showing a column, which takes its icons'
    // modes from what is stored.
    static void SetMode(LevelId aList, int aIndex, Mode aMode)
    {
        HardLevelData& record = ChallengeDataLoaderWrapper::LoadByChallengeId(aIndex, aList);
        record.LevelMode = aMode;
        ChallengeDataLoaderWrapper::SaveByChallengeId(record, aList);
    }
    static Mode Saved(LevelId aList, int aIndex) { return ChallengeDataLoaderWrapper::LoadByChallengeId(aIndex, aList).LevelMode; }

    // One icon: a block per mode, a coin picture in the Close block and the texts the icon fills.
    template <class TIcon> static void MakeIcon(GameObject& aRow, int aK)
    {
        GameObject* root = GameObject::Create("Icon" + std::to_string(aK), &aRow.transform());
        root->AddComponent<platform::RectTransform>();
        TIcon* icon = root->template AddComponent<TIcon>();
        icon->TextNumber = GameObject::Create("Number", &root->transform())->AddComponent<platform::Text>();
        // An icon holds one block for each mode and shows the one that matches, so all five have
        // to exist.
        for (Mode mode : {Mode::Lock, Mode::Close, Mode::Open, Mode::Failed, Mode::Passed})
        {
            GameObject* block = GameObject::Create(std::string(ZilEnumToText(mode)), &root->transform());
            // The two icon types keep different item structs, so the type is taken from the icon's
            // own list.
            typename decltype(icon->ListIconLevelChallengeItem)::value_type item;
            item.Mode = mode;
            item.Icon = block;
            item.ImageCoin = GameObject::Create("Coin", &block->transform())->AddComponent<platform::Image>();
            // Decided at compile time: a challenge icon shows a price and a reach level, a special
            // icon a reward, and neither item has the other's fields.
            if constexpr (std::is_same_v<TIcon, IconLevelChallenge>)
            {
                item.Coins = GameObject::Create("Coins", &block->transform())->AddComponent<platform::Text>();
                item.ReachLevel = GameObject::Create("Reach", &block->transform())->AddComponent<platform::Text>();
            }
            else
                item.Reward = GameObject::Create("Reward", &block->transform())->AddComponent<platform::Text>();
            icon->ListIconLevelChallengeItem.push_back(item);
        }
    }

    template <class TSelector, class TIcon> TSelector* MakeColumn(GameObject& aComposite)
    {
        GameObject* root = GameObject::Create("Panel", &aComposite.transform());
        auto* selector = root->AddComponent<TSelector>();
        GameObject* content = GameObject::Create("Content", &root->transform());
        GameObject* row = GameObject::Create("Row", &content->transform());
        // This row of two icons is the template that the selector copies as often as its level
        // list needs.
        selector->IconLinePrefab = row->AddComponent<platform::RectTransform>();
        MakeIcon<TIcon>(*row, 0);
        MakeIcon<TIcon>(*row, 1);
        GameObject* bar = GameObject::Create("Progress", &content->transform());
        auto* progress = bar->AddComponent<ChallengeProgressController>();
        progress->ProgressContent = GameObject::Create("Bar", &bar->transform());
        progress->CompleteContent = GameObject::Create("Done", &bar->transform());
        progress->ProgressText = GameObject::Create("Text", &bar->transform())->AddComponent<platform::Text>();
        selector->MyProgress = progress;
        // Only a selector type that has a HardProgress member gets the second bar. For other types
        // the block is discarded, so one function can build both kinds of column.
        if constexpr (requires { selector->HardProgress; })
        {
            GameObject* hard = GameObject::Create("HardProgress", &root->transform());
            auto* hardBar = hard->AddComponent<ChallengeProgressController>();
            hardBar->ProgressText = GameObject::Create("Text", &hard->transform())->AddComponent<platform::Text>();
            selector->HardProgress = hardBar;
        }
        return selector;
    }

    template <class TTab, class THard, class TEpic, class TIcon> TTab* MakeTab()
    {
        GameObject* root = GameObject::Create("Tab");
        TTab* tab = root->AddComponent<TTab>();
        tab->LockPanel = GameObject::Create("Lock", &root->transform());
        // Starts hidden, so finding it active later shows that a launch locked the tab.
        tab->LockPanel.Get()->SetActive(false);
        GameObject* inner = GameObject::Create("Inner", &root->transform());
        tab->SwitchSystem = inner->AddComponent<SwitchSystem>();
        for (const char* name : {"HardLevel", "EpicLevel"})
        {
            GameObject* composite = GameObject::Create(name, &inner->transform());
            // The name is the key for ActivateCompositByName, so it must match the text the tests
            // pass.
            composite->AddComponent<SwitchComposit>()->Name = name;
            GameObject::Create("Button", &composite->transform())->AddComponent<SwitchButton>();
            // Hard comes first in the loop, which makes it entry 0 of the list and epic entry 1;
            // Column and Shown rely on that order.
            if (std::string(name) == "HardLevel")
                tab->SelectorSystemList.push_back(MakeColumn<THard, TIcon>(*composite));
            else
                tab->SelectorSystemList.push_back(MakeColumn<TEpic, TIcon>(*composite));
        }
        // Each launch is appended, so a level started twice shows up as two entries.
        tab->EventLevelSelected.Subscribe([this](const std::string& aScene) { launched.push_back(aScene); });
        return tab;
    }

    ChallengeLevelSystem* ChallengeTab()
    {
        ChallengeLevelSystem* tab =
            MakeTab<ChallengeLevelSystem, HardChallengeSelectorSystem, EpicChallengeSelectorSystem, IconLevelChallenge>();
        GameObject* hearts = GameObject::Create("Hearts", &tab->transform());
        heartBar = hearts->AddComponent<HeartBar>();
        heartBar->TextHeartCount = GameObject::Create("Count", &hearts->transform())->AddComponent<platform::Text>();
        heartBar->CountdownTimer = hearts->AddComponent<CountdownTimer>();
        tab->HeartBar = heartBar;
        GameObject* cash = GameObject::Create("Cash", &tab->transform());
        cashBar = cash->AddComponent<CashBarCanvas>();
        // Both columns use the same heart bar and cash bar. They are set before Initialize, so the
        // tab starts fully wired.
        for (const auto& selector : tab->SelectorSystemList)
        {
            selector.Get()->HeartBar = heartBar;
            selector.Get()->CashBarCanvas = cashBar;
        }
        tab->Initialize();
        Frames(1); // the row template is gone
        return tab;
    }
    // Wires no heart bar and no cash bar: a special level is opened by an ad and started without
    // spending a heart.
    SpecialLevelSystem* SpecialTab()
    {
        SpecialLevelSystem* tab =
            MakeTab<SpecialLevelSystem, HardSpecialSelectorSystem, EpicSpecialSelectorSystem, IconLevelSpecial>();
        tab->Initialize();
        Frames(1);
        return tab;
    }
    template <class TTab> static auto* Column(TTab& aTab, int aList) { return aTab.SelectorSystemList[aList].Get(); }
    template <class TTab> static std::vector<Mode> Shown(TTab& aTab, int aList)
    {
        std::vector<Mode> modes;
        // A hidden icon is reported as Lock whatever mode it holds. Where the difference matters,
        // the test looks at activeSelf() or the saved record as well.
        for (const auto* icon : Column(aTab, aList)->Icons())
            modes.push_back(icon->gameObject().activeSelf() ? icon->ModeId() : Mode::Lock);
        return modes;
    }

    platform::ManualWallClock clock;
    // The same object is given to the services, so a test can change the configuration later,
    // before it builds a tab.
    std::shared_ptr<FakeDataService> data = std::make_shared<FakeDataService>();
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    UIManager* ui_ = nullptr;
    AddCoinsPopupController* addCoins = nullptr;
    AddHeartPopupController* addHeart = nullptr;
    HeartBar* heartBar = nullptr;
    CashBarCanvas* cashBar = nullptr;
    std::vector<std::string> launched;
};

TEST_F(ExtraLevelTabsTest, TheColumnIsBuiltFromTheListAndTheReachLevelClosesALockedLevel)
{
    // The index counts from 0, so index 4 is player level 5.
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.levelIndex = 4; }); // level number 5
    ChallengeLevelSystem* tab = ChallengeTab();
    auto* hard = Column(*tab, 0);
    // Three levels at two icons a row need two copied rows, which bring four icons; the fourth has
    // no level.
    ASSERT_EQ(hard->Icons().size(), 3u) << "two rows of two, the spare icon of the last row removed";
    EXPECT_EQ(hard->Icons()[2]->TextNumber.Get()->GetText(), "3");
    tab->Show();
    EXPECT_TRUE(hard->Active());
    EXPECT_FALSE(Column(*tab, 1)->Active());
    EXPECT_EQ(Shown(*tab, 0), (std::vector<Mode>{Mode::Close, Mode::Close, Mode::Lock}))
        << "reach 5 is reached at level 5, reach 6 is not";
    // Show writes the new mode to the record as well, so the level stays reachable after a
    // restart.
    EXPECT_EQ(Saved(LevelId::HardLevel, 1), Mode::Close);
    EXPECT_EQ(Saved(LevelId::HardLevel, 2), Mode::Lock);
    // Counts passed levels; the two that have just become Close do not add to it.
    EXPECT_EQ(hard->MyProgress.Get()->ProgressText.Get()->GetText(), "0 / 3");
    EXPECT_TRUE(SaveBoxLoader::Load().hasGoChallengeTab == 1);
    EXPECT_TRUE(ChallengeLevelSystem::HasShowed());
}

TEST_F(ExtraLevelTabsTest, EachTapMovesTheChallengeLevelAsItsModeCoinsAndHeartsAllow)
{
    struct Case
    {
        const char* name;
        Mode mode;
        int coins, hearts;
        Mode after;
        int coinsAfter, heartsAfter;
        std::vector<std::string> actions;
        bool launches, coinsPopup, heartPopup;
    };
    // Each case taps the third hard level: index 2, price 200, number 3 in the events. Coins of
    // 200 buy it and leave 0, while 199 bring up the add-coins popup. A replay takes one heart, 2
    // becoming 1, and the first play of an opened level takes none, so it works even with 0
    // hearts.
    const Case cases[] = {
        {"locked (reach 6 at level 1): nothing", Mode::Lock, 500, 3, Mode::Lock, 500, 3, {}, false, false, false},
        {"closed, coins exactly the price: bought", Mode::Close, 200, 3, Mode::Open, 0, 3, {"HardLevel 3 Purchase"}, false, false, false},
        {"closed, one coin short: the add-coins popup", Mode::Close, 199, 3, Mode::Close, 199, 3, {}, false, true, false},
        {"open: the first play is free", Mode::Open, 0, 0, Mode::Failed, 0, 0, {}, true, false, false},
        {"failed, a heart: replay for it", Mode::Failed, 0, 2, Mode::Failed, 0, 1, {"HardLevel 3 ReplayOnFail"}, true, false, false},
        {"passed, the last heart: replay", Mode::Passed, 0, 1, Mode::Passed, 0, 0, {"HardLevel 3 ReplayOnWin"}, true, false, false},
        {"failed, no heart: the add-heart popup, nothing tracked", Mode::Failed, 0, 0, Mode::Failed, 0, 0, {}, false, false, true},
        {"passed, no heart: the add-heart popup", Mode::Passed, 0, 0, Mode::Passed, 0, 0, {}, false, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Saved before the tab is built, so the column starts out in the case's mode.
        SetMode(LevelId::HardLevel, 2, c.mode);
        SaveBoxLoader::Update([&](SaveBox& aBox) {
            aBox.coins = c.coins;
            aBox.hearts = c.hearts;
            aBox.heartsPull = 0;
            // Keeps a refill from adding a heart to the few this case starts with.
            aBox.SetLastHeartLaunchDate(SaveDates::Now());
        });
        // The recorder and the launch list live as long as the test, so the previous case's
        // entries are removed.
        analytics->actions.clear();
        launched.clear();
        ChallengeLevelSystem* tab = ChallengeTab();
        tab->Show();
        Column(*tab, 0)->Icons()[2]->OnClick();
        // Long enough for the coin flight of a purchase and for the one second a replay waits
        // before it launches.
        Seconds(1.2f);
        EXPECT_EQ(Saved(LevelId::HardLevel, 2), c.after);
        // The first start of an Open level saves it as Failed at once, while its icon goes on
        // showing Open. This is the one kind of case where the record and the icon differ.
        EXPECT_EQ(Column(*tab, 0)->Icons()[2]->ModeId(), c.mode == Mode::Open ? Mode::Open : c.after);
        EXPECT_EQ(SaveBoxLoader::Load().coins, c.coinsAfter);
        EXPECT_EQ(SaveBoxLoader::Load().hearts, c.heartsAfter);
        EXPECT_EQ(analytics->actions, c.actions);
        EXPECT_EQ(launched, c.launches ? std::vector<std::string>{"Hard_3"} : std::vector<std::string>{});
        EXPECT_EQ(tab->LockPanel.Get()->activeSelf(), c.launches);
        EXPECT_EQ(addCoins->Active(), c.coinsPopup);
        EXPECT_EQ(addHeart->Active(), c.heartPopup);
        // The popups belong to the fixture, not to the tab, and would still be open in the next
        // case.
        if (addCoins->Active())
            addCoins->OnClickButtonExit();
        if (addHeart->Active())
            addHeart->OnClickButtonExit();
        platform::Object::Destroy(&tab->gameObject());
        // Lets the destroyed tab disappear before the next case builds its own.
        Frames(1);
    }
}

TEST_F(ExtraLevelTabsTest, APurchaseIsSavedInTheTapAndASecondTapDuringTheFlightIsIgnored)
{
    SetMode(LevelId::HardLevel, 0, Mode::Close);
    SetMode(LevelId::HardLevel, 1, Mode::Close);
    // 400 coins pay for both levels, 100 and 150, so a refused second purchase cannot be put down
    // to a lack of coins.
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.coins = 400; aBox.levelIndex = 9; });
    ChallengeLevelSystem* tab = ChallengeTab();
    tab->Show();
    auto* hard = Column(*tab, 0);
    hard->Icons()[0]->OnClick();
    // Saved before any coin flies: the price and the opening together.
    EXPECT_EQ(SaveBoxLoader::Load().coins, 300);
    EXPECT_EQ(Saved(LevelId::HardLevel, 0), Mode::Open);
    EXPECT_TRUE(hard->Locked());
    hard->Icons()[1]->OnClick();
    // The first level is Open by now, and a tap would normally start it and save it as Failed.
    hard->Icons()[0]->OnClick();
    EXPECT_EQ(SaveBoxLoader::Load().coins, 300) << "the second level is not bought during the flight";
    EXPECT_EQ(Saved(LevelId::HardLevel, 1), Mode::Close);
    EXPECT_EQ(Saved(LevelId::HardLevel, 0), Mode::Open) << "nor the first one started";
    // After this second the coins have landed: the lock is released, the icon shows Open and the
    // cash bar heads for 300, the balance saved at the tap.
    Seconds(1.0f);
    EXPECT_FALSE(hard->Locked());
    EXPECT_EQ(hard->Icons()[0]->ModeId(), Mode::Open);
    EXPECT_FLOAT_EQ(cashBar->UpdateValueTo(), 300.0f);
    EXPECT_EQ(CountSound("GetPopupReward"), 1);
}

TEST_F(ExtraLevelTabsTest, TheLaunchedRecordComesFromTheIconAndTheTabLaunchesOncePerShow)
{
    SetMode(LevelId::EpicLevel, 1, Mode::Passed);
    // The epic column stays shut until the hard levels are passed.
    for (int i = 0; i < 3; ++i)
        SetMode(LevelId::HardLevel, i, Mode::Passed);
    // The tab opens on the inner tab stored here, so the epic column is active without a switch.
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.levelTab = LevelId::EpicLevel; });
    ChallengeLevelSystem* tab = ChallengeTab();
    tab->Show();
    auto* epic = Column(*tab, 1);
    ASSERT_TRUE(epic->Active()) << "the saved inner tab";
    epic->Icons()[1]->OnClick();
    // The second tap falls into the wait before the launch and must neither start the level again
    // nor take another heart.
    epic->Icons()[1]->OnClick();
    Seconds(0.9f);
    EXPECT_TRUE(launched.empty()) << "a replay waits 1 s";
    // 0.9 + 0.2 = 1.1 s, just past the one-second wait.
    Seconds(0.2f);
    EXPECT_EQ(launched, std::vector<std::string>{"Epic_2"});
    // 3 - 1 = 2; had both taps counted, one heart would be left.
    EXPECT_EQ(SaveBoxLoader::Load().hearts, 2) << "one heart for the one launch";
    const auto& record = ChallengeDataLoaderWrapper::LevelLaunched();
    ASSERT_TRUE(record.has_value());
    // The index counts from 0, so Epic_2 has index 1. Price, reward and ink come from that level's
    // configuration.
    EXPECT_EQ(record->index, 1);
    EXPECT_EQ(record->LevelId, LevelId::EpicLevel);
    EXPECT_EQ(record->price, 400);
    EXPECT_EQ(record->reward, 90);
    EXPECT_EQ(record->inkLength, 400);
    // The configured reach level is 1, but the launched record does not carry it.
    EXPECT_EQ(record->reachLevel, 0);

    // Switching the inner tab saves it.
    tab->SwitchSystem.Get()->ActivateCompositByName("HardLevel");
    EXPECT_EQ(SaveBoxLoader::Load().levelTab, LevelId::HardLevel);
}

TEST_F(ExtraLevelTabsTest, TheTabsShowKeepsTheHeartsItsCatchUpCredited)
{
    // Three periods have passed since the last spend: the bar's catch-up writes two more hearts.
    SaveBoxLoader::Update([](SaveBox& aBox) {
        aBox.hearts = 1;
        aBox.heartsPull = 0;
        aBox.hasGoChallengeTab = 0;
        // 2410 s hold two whole periods of 1200 s, with 10 s of the next already gone, so two
        // hearts are due: 1 + 2 = 3.
        aBox.SetLastHeartLaunchDate(SaveDates::Now() - std::chrono::seconds(2 * 1200 + 10));
    });
    ChallengeLevelSystem* tab = ChallengeTab();
    // Two writes meet in this call, the hearts from the bar's catch-up and the tab's flag. If the
    // flag were saved from a box read before the catch-up, the hearts would fall back to 1.
    tab->Show();
    const SaveBox box = SaveBoxLoader::Load();
    EXPECT_EQ(box.hearts, 3);
    EXPECT_EQ(box.hasGoChallengeTab, 1);
    EXPECT_EQ(heartBar->HeartCount(), 3);
}

TEST_F(ExtraLevelTabsTest, TheEpicColumnWaitsForEveryHardLevelAndAnEmptyHardListCountsAsDone)
{
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.levelTab = LevelId::EpicLevel; });
    // One hard level of three is passed, which leaves the epic column shut with its count at 1 /
    // 3.
    SetMode(LevelId::HardLevel, 0, Mode::Passed);
    ChallengeLevelSystem* tab = ChallengeTab();
    tab->Show();
    auto* epic = static_cast<EpicChallengeSelectorSystem*>(Column(*tab, 1));
    EXPECT_EQ(Shown(*tab, 1), (std::vector<Mode>{Mode::Lock, Mode::Lock}));
    // Shown reports Lock for hidden icons too; this check tells that the icon really is hidden
    // while the hard progress bar stands in for the column's own.
    EXPECT_FALSE(epic->Icons()[0]->gameObject().activeSelf());
    EXPECT_TRUE(epic->HardProgress.Get()->gameObject().activeSelf());
    EXPECT_EQ(epic->HardProgress.Get()->ProgressText.Get()->GetText(), "1 / 3");
    EXPECT_FALSE(epic->MyProgress.Get()->gameObject().activeSelf());
    // Calls the handler directly, past the hidden icon, to check that the gate does not depend on
    // the icon being invisible.
    epic->Icons()[0]->OnClick();
    EXPECT_EQ(Saved(LevelId::EpicLevel, 0), Mode::Lock);
    platform::Object::Destroy(&tab->gameObject());
    Frames(1);

    // Columns are built from the list when a tab is initialized, so the change needs a new tab to
    // show.
    data->config.HardLevels.clear();
    tab = ChallengeTab();
    tab->Show();
    EXPECT_EQ(Shown(*tab, 1), (std::vector<Mode>{Mode::Close, Mode::Close}));
    EXPECT_FALSE(static_cast<EpicChallengeSelectorSystem*>(Column(*tab, 1))->HardProgress.Get()->gameObject().activeSelf());
}

TEST_F(ExtraLevelTabsTest, TheSpecialColumnsOpenTheNextLevelByModeSpecialLevels)
{
    // After hard 1 and epic 1 are won (with every hard level passed for the epic row): what the next show
    // makes of the next levels, starting from the start-up unlock of each mode.
    struct Case
    {
        int m;
        Mode hard2Start, hard2After, hard3After;
        Mode epic2After;
    };
    // Reading row 1: hard 2 starts as Lock and becomes Open because hard 1 is passed, while hard 3
    // stays Lock because hard 2 is not. In row 3 the same step leads to Close instead. In row 7
    // hard 2 does not move at all, though epic 2 still opens.
    const Case cases[] = {
        {0, Mode::Open, Mode::Open, Mode::Open, Mode::Open},
        {1, Mode::Lock, Mode::Open, Mode::Lock, Mode::Open},
        {2, Mode::Close, Mode::Close, Mode::Close, Mode::Close},
        {3, Mode::Lock, Mode::Close, Mode::Lock, Mode::Close},
        {7, Mode::Lock, Mode::Lock, Mode::Lock, Mode::Open},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("ModeSpecialLevels " + std::to_string(c.m));
        // The cache and the store are both emptied, or this case would begin with the modes the
        // previous one saved.
        ReadRecordsAgain();
        platform::PlayerPrefs::DeleteAll();
        // Set before the tab is built and shown, since the show is what applies it.
        data->config.ModeSpecialLevels = c.m;
        SetMode(LevelId::HardLevel, 0, Mode::Passed);
        SetMode(LevelId::HardLevel, 1, c.hard2Start);
        // Hard 3 starts like hard 2 but follows a level that is not passed, so it shows whether
        // the unlock runs further than one step.
        SetMode(LevelId::HardLevel, 2, c.hard2Start);
        SpecialLevelSystem* tab = SpecialTab();
        tab->Show();
        EXPECT_EQ(Saved(LevelId::HardLevel, 1), c.hard2After);
        EXPECT_EQ(Saved(LevelId::HardLevel, 2), c.hard3After) << "only the level after a passed one moves";
        EXPECT_EQ(Shown(*tab, 0), (std::vector<Mode>{Mode::Passed, c.hard2After, c.hard3After}));
        EXPECT_EQ(SaveBoxLoader::Load().hasGoSpecialTab, 1);

        // Passing the hard levels lifts the epic column's gate, and passing epic 1 makes epic 2
        // the next level in line.
        for (int i = 0; i < 3; ++i)
            SetMode(LevelId::HardLevel, i, Mode::Passed);
        SetMode(LevelId::EpicLevel, 0, Mode::Passed);
        // The tab is already open, so switching the inner tab is what shows the epic column and
        // applies its unlock.
        tab->SwitchSystem.Get()->ActivateCompositByName("EpicLevel");
        EXPECT_EQ(Saved(LevelId::EpicLevel, 1), c.epic2After);
        platform::Object::Destroy(&tab->gameObject());
        Frames(1);
    }
}

TEST_F(ExtraLevelTabsTest, ASpecialLevelOpensByAWatchedAdAndEveryStartIsFree)
{
    data->config.ShowSpecialLevels = 0;
    SetMode(LevelId::HardLevel, 0, Mode::Passed);
    SetMode(LevelId::HardLevel, 1, Mode::Close);
    SetMode(LevelId::HardLevel, 2, Mode::Failed);
    // With no hearts at all, a start that asked for one would fail.
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.hearts = 0; });
    SpecialLevelSystem* tab = SpecialTab();
    tab->Show();
    auto* hard = Column(*tab, 0);

    hard->Icons()[1]->OnClick();
    ASSERT_EQ(ads->rewarded.size(), 1u);
    EXPECT_EQ(ads->rewarded[0].placement, "reward_open_special_level");
    hard->Icons()[2]->OnClick(); // ignored while the ad is pending
    // The answer comes when the test gives it, so the time in which the ad is pending can be
    // checked in between.
    ads->AnswerRewarded(false);
    EXPECT_EQ(Saved(LevelId::HardLevel, 1), Mode::Close) << "an aborted ad opens nothing";
    EXPECT_FALSE(hard->Locked());
    EXPECT_TRUE(launched.empty());

    // No answer at all: the column unlocks after the fallback, and the late earned answer still opens.
    hard->Icons()[1]->OnClick();
    // The wait for an answer ends within these 2.1 s. It releases the column but does not discard
    // the request, so the answer below still counts.
    Seconds(2.1f);
    EXPECT_FALSE(hard->Locked());
    ads->AnswerRewarded(true);
    EXPECT_EQ(Saved(LevelId::HardLevel, 1), Mode::Open);
    EXPECT_EQ(hard->Icons()[1]->ModeId(), Mode::Open);
    // Two ads were asked for and one was earned, so there is one event. Icon index 1 is level
    // number 2.
    EXPECT_EQ(analytics->actions, std::vector<std::string>{"HardLevel 2 Purchase"});

    // A replay of a failed level: no heart, no event, 1 s with ShowSpecialLevels 0.
    hard->Icons()[2]->OnClick();
    EXPECT_EQ(analytics->actions.size(), 1u);
    Seconds(1.1f);
    EXPECT_EQ(launched, std::vector<std::string>{"Hard_3"});
    EXPECT_EQ(SaveBoxLoader::Load().hearts, 0);
    ASSERT_TRUE(ChallengeDataLoaderWrapper::LevelLaunched().has_value());
    // Hard_3 costs 200 in the configuration, but a special level is launched with a price of 0.
    EXPECT_EQ(ChallengeDataLoaderWrapper::LevelLaunched()->price, 0);
}

TEST_F(ExtraLevelTabsTest, WithSpecialLevelsOnAPassedReplayLaunchesAtOnceAndReportsTheWin)
{
    data->config.ShowSpecialLevels = 2;
    SetMode(LevelId::HardLevel, 0, Mode::Passed);
    SpecialLevelSystem* tab = SpecialTab();
    tab->Show();
    // Taken before the tap, so sounds played while the tab was shown are not counted.
    const int taps = CountSound("TakeTarget");
    Column(*tab, 0)->Icons()[0]->OnClick();
    // No time has been run since the tap, so the launch happened inside OnClick, without the
    // one-second wait.
    EXPECT_EQ(launched, std::vector<std::string>{"Hard_1"});
    EXPECT_EQ(analytics->actions, std::vector<std::string>{"HardLevel 1 ReplayOnWin"});
    EXPECT_EQ(CountSound("TakeTarget"), taps);
}

TEST_F(ExtraLevelTabsTest, ARowTemplateWithoutIconsLeavesTheColumnEmptyWithOneError)
{
    // Has to be in place before Initialize, which is where the error is logged.
    platform::LogCapture log;
    GameObject* root = GameObject::Create("Panel");
    auto* selector = root->AddComponent<HardChallengeSelectorSystem>();
    // The row is a bare transform without icon children, so there is nothing to copy for the
    // configured levels, and the column must stay empty instead of failing.
    selector->IconLinePrefab = GameObject::Create("Row", &root->transform())->AddComponent<platform::RectTransform>();
    selector->Initialize();
    EXPECT_TRUE(selector->Icons().empty());
    EXPECT_TRUE(log.Contains("holds no icon", platform::LogLevel::Error));
}

} // namespace
} // namespace metatest
