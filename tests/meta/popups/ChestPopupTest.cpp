// The chest popup: hat openings, the prize draw without repetition, keys, prizes saved when drawn, the
// hat kept through the hat popup and its late answers.
#include "tests/support/GameStatics.h"
#include "../support/MetaFixture.h"

#include "meta/coins/CashBarCanvas.h"
#include "meta/popups/Chest.h"
#include "meta/popups/ChestPopupController.h"
#include "meta/popups/Get3KeysSystem.h"
#include "meta/popups/GetHatPopupController.h"
#include "meta/popups/HatRewardPlace.h"
#include "meta/popups/KeyBar.h"
#include "meta/catalogue/ShopLedger.h"
#include "shell/registry/UIManager.h"
#include "shell/save/LevelData.h"
#include "shell/save/SaveBox.h"

#include <platform/anim/Animator.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <set>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace metatest;
using platform::GameObject;

namespace
{

class ChestPopupTest : public MetaTest
{
protected:
    void SetUp() override
    {
        MetaTest::SetUp();
        ReadRecordsAgain();
        KitReady();
    }
    void TearDown() override
    {
        ReadRecordsAgain();
        MetaTest::TearDown();
    }

    // A UIManager with the chest popup (aChests chests, aCells key cells) and the hat popup.
    void Build(int aChests = 9, int aCells = 3)
    {
        GameObject* root = GameObject::Create("UIManager");
        GameObject* chestRoot = GameObject::Create("ChestPopup", &root->transform());
        popup = chestRoot->AddComponent<ChestPopupController>();
        GameObject* view = GameObject::Create("View", &chestRoot->transform());
        view->AddComponent<ChestPopupView>();
        for (int i = 0; i < aChests; ++i)
        {
            GameObject* go = GameObject::Create("Chest" + std::to_string(i), &view->transform());
            Chest* chest = go->AddComponent<Chest>();
            chest->AdImage = GameObject::Create("Ad", &go->transform());
            chest->TextCoinsRewarded = GameObject::Create("Text", &go->transform())->AddComponent<platform::Text>();
            chest->BackHatRedPlast = GameObject::Create("Red", &go->transform());
        }
        keys = view->AddComponent<KeyBar>();
        for (int i = 0; i < aCells; ++i)
            keys->KeyCells.emplace_back(GameObject::Create("Cell", &view->transform())->AddComponent<KeyCell>());
        popup->KeyBar = keys;
        popup->ButtonClose = GameObject::Create("Close", &view->transform());
        popup->TextTapOpen = GameObject::Create("Tap", &view->transform());
        get3 = GameObject::Create("Get3", &view->transform())->AddComponent<Get3KeysSystem>();
        get3->ButtonGet3Keys = &get3->gameObject();
        popup->SystButtonGet3Keys = get3;
        popup->CashBar = GameObject::Create("Cash", &view->transform())->AddComponent<CashBarCanvas>();
        wardrobe = std::make_shared<ShopPurchaserPreset>();
        popup->WardrobePreset = wardrobe;

        GameObject* hatRoot = GameObject::Create("HatPopup", &root->transform());
        hatPopup = hatRoot->AddComponent<GetHatPopupController>();
        GameObject* hatView = GameObject::Create("View", &hatRoot->transform());
        hatView->AddComponent<GetHatView>();
        hatPopup->ButtonGetReward = GameObject::Create("Get", &hatView->transform());
        hatPopup->ButtonClose = GameObject::Create("Close", &hatView->transform());

        manager = root->AddComponent<UIManager>();
        manager->Initialize();
        manager->OnFlintbodInitialized();
    }

    void AddHat(PurchaseId aId)
    {
        PurchaserItem row;
        row.name = ZilEnumToText(aId);
        row.purchaseId = aId;
        row.image = "Shop/Hats/CowboyHat";
        wardrobe->ListPurchaser.push_back(row);
    }

    std::vector<Chest*> Closed() const
    {
        std::vector<Chest*> closed;
        for (const auto& ref : popup->Chests())
            if (!ref.Get()->IsOpen)
                closed.push_back(ref.Get());
        return closed;
    }
    // Opens the next closed chest and lets its opening run out; returns it.
    Chest* OpenNext(float aSettle = 1.8f)
    {
        Chest* chest = Closed().front();
        chest->OnClick();
        Seconds(aSettle);
        return chest;
    }

    ChestPopupController* popup = nullptr;
    GetHatPopupController* hatPopup = nullptr;
    UIManager* manager = nullptr;
    KeyBar* keys = nullptr;
    Get3KeysSystem* get3 = nullptr;
    std::shared_ptr<ShopPurchaserPreset> wardrobe;
};

TEST_F(ChestPopupTest, HatOpeningsAreThirdOnTheFirstShowThenTwoOrThreeFiveOrSixEightOrNine)
{
    EXPECT_EQ(ChestPopupController::HatNumbers(true)[0], 3);
    std::set<int> seen[3];
    for (int i = 0; i < 200; ++i)
    {
        const auto numbers = ChestPopupController::HatNumbers(i == 0);
        ASSERT_EQ(numbers.size(), 3u);
        for (int k = 0; k < 3; ++k)
            seen[k].insert(numbers[static_cast<std::size_t>(k)]);
    }
    EXPECT_EQ(seen[0], (std::set<int>{2, 3}));
    EXPECT_EQ(seen[1], (std::set<int>{5, 6}));
    EXPECT_EQ(seen[2], (std::set<int>{8, 9}));

    Build();
    popup->Show();
    EXPECT_EQ(popup->HatOpenings().front(), 3);
    popup->Hide();
    popup->Show();
    EXPECT_LE(popup->HatOpenings().front(), 3);
}

TEST_F(ChestPopupTest, PrizesAreDrawnWithoutRepetitionAndAHatOpeningWithoutHatsGivesCoins)
{
    Build();
    // An empty wardrobe: the hat openings (3, 6, 9) fall back to coin prizes instead of an empty chest.
    std::vector<int> prizes;
    for (int show = 0; show < 3 && prizes.size() < 7; ++show)
    {
        popup->Show();
        for (int k = 0; k < 3 && prizes.size() < 7; ++k)
        {
            Chest* chest = OpenNext();
            EXPECT_EQ(chest->Reward, Chest::RewardType::Coins);
            EXPECT_GT(chest->CoinsRewardValue, 0);
            prizes.push_back(chest->CoinsRewardValue);
        }
        popup->Hide();
    }
    std::vector<int> firstSix(prizes.begin(), prizes.begin() + 6);
    std::sort(firstSix.begin(), firstSix.end());
    EXPECT_EQ(firstSix, (std::vector<int>{50, 60, 70, 80, 90, 100}));
    EXPECT_NE(prizes[6], prizes[5]);
    int total = 0;
    for (int p : prizes)
        total += p;
    EXPECT_EQ(SaveBoxLoader::Load().coins, total);
}

TEST_F(ChestPopupTest, KeysRunOutIntoAdModeAndAreToppedUpToTheCells)
{
    Build(9, 4);
    popup->Show();
    EXPECT_EQ(keys->KeysCount, 3);
    OpenNext();
    EXPECT_EQ(keys->KeysCount, 2);
    popup->Hide();
    popup->Show();
    EXPECT_EQ(keys->KeysCount, 4); // 2 + 3, clamped to four cells
    for (int k = 0; k < 4; ++k)
        OpenNext();
    EXPECT_EQ(keys->KeysCount, 0);
    for (Chest* chest : Closed())
        EXPECT_TRUE(chest->IsAdMode);
    // An ad chest opens only through a rewarded ad; a refused ad changes nothing.
    const int before = SaveBoxLoader::Load().coins;
    Closed().front()->OnClick();
    ASSERT_EQ(ads->rewarded.size(), 1u);
    EXPECT_EQ(ads->rewarded.front().placement, "reward_chest_popup_open_chest");
    ads->AnswerRewarded(false);
    Seconds(1.2f);
    EXPECT_EQ(SaveBoxLoader::Load().coins, before);
    EXPECT_EQ(Closed().size(), 5u); // the second show closed every chest again
    // Three more keys for an ad.
    Seconds(2.0f);
    popup->OnButtonGet3Key();
    ASSERT_EQ(ads->rewarded.size(), 1u);
    ads->AnswerRewarded(true);
    EXPECT_EQ(keys->KeysCount, 3);
    EXPECT_FALSE(Closed().front()->IsAdMode);
}

// The chest's own open clip decides when it counts as opened, through the clip's end event.
TEST_F(ChestPopupTest, TheOpenClipsEndEventFinishesTheOpening)
{
    Build(3);
    for (const auto& ref : popup->Chests())
    {
        auto* animator = ref.Get()->gameObject().AddComponent<platform::Animator>();
        platform::AnimatorState open;
        open.name = "Chest_Open";
        open.length = 1.5f;
        platform::AnimationEvent end;
        end.time = 1.5f;
        end.functionName = "OnChestOpened";
        open.events.push_back(end);
        platform::AnimatorState idle;
        idle.name = "Chest_Idle";
        idle.loop = true;
        animator->states = {idle, open};
        ref.Get()->Initialize();
    }
    popup->Show();
    Chest* chest = Closed().front();
    chest->OnClick();
    Seconds(1.2f);
    EXPECT_EQ(keys->KeysCount, 3) << "still opening";
    Seconds(0.5f);
    EXPECT_EQ(keys->KeysCount, 2);
    EXPECT_TRUE(chest->gameObject().GetComponent<platform::Animator>()->IsInState("Chest_Open"));
}

// An ad chest whose ad never answers gives the chests back after the fallback; the late answer still
// opens it, even while another chest is opening then.
TEST_F(ChestPopupTest, AnAdChestWithoutAnswerGivesTheChestsBackAndItsLateAnswerStillOpensIt)
{
    Build(9);
    popup->Show();
    for (int k = 0; k < 3; ++k)
        OpenNext();
    ASSERT_EQ(keys->KeysCount, 0);
    Chest* first = Closed()[0];
    Chest* second = Closed()[1];
    first->OnClick();
    ASSERT_EQ(ads->rewarded.size(), 1u);
    second->OnClick();
    EXPECT_EQ(ads->rewarded.size(), 1u) << "locked while the ad may still answer";
    Seconds(ChestPopupController::kAdFallback + 0.1f);
    second->OnClick();
    ASSERT_EQ(ads->rewarded.size(), 2u) << "the fallback gave the chests back";
    ads->rewarded[1].onComplete(true);
    ads->rewarded.pop_back();
    EXPECT_TRUE(second->IsOpen);
    ads->AnswerRewarded(true); // the first ad answers while the second chest opens
    EXPECT_FALSE(first->IsOpen);
    Seconds(2.0f);
    EXPECT_TRUE(first->IsOpen) << "opened once the second was done";
    // An answer after the popup left pays nothing.
    Chest* third = Closed()[0];
    Seconds(3.0f);
    third->OnClick();
    ASSERT_EQ(ads->rewarded.size(), 1u);
    popup->OnClickButtonExit();
    const int coins = SaveBoxLoader::Load().coins;
    ads->AnswerRewarded(true);
    EXPECT_FALSE(third->IsOpen);
    EXPECT_EQ(SaveBoxLoader::Load().coins, coins);
}

TEST_F(ChestPopupTest, APrizeIsSavedWhenDrawnAndLeavingDuringItsDisplayPaysItOnce)
{
    Build();
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.coins = 5; });
    int left = 0;
    popup->OnOver([&] { ++left; }).Show();
    Chest* chest = Closed().front();
    chest->OnClick();
    // Saved before a single frame of the opening has run.
    EXPECT_EQ(SaveBoxLoader::Load().coins, 5 + chest->CoinsRewardValue);
    popup->OnClickButtonExit();
    popup->OnClickButtonExit();
    EXPECT_EQ(left, 1);
    Seconds(4.0f);
    EXPECT_EQ(SaveBoxLoader::Load().coins, 5 + chest->CoinsRewardValue);
    EXPECT_EQ(keys->KeysCount, 3); // the opening never finished: no key was taken after the leave
}

TEST_F(ChestPopupTest, TheThirdOpeningOffersAHatThatIsKeptOnlyThroughTheAd)
{
    Build();
    AddHat(PurchaseId::CowboyHat);
    AddHat(PurchaseId::PirateHat);
    popup->Show();
    OpenNext();
    OpenNext();
    Chest* hatChest = OpenNext(0.7f);
    EXPECT_EQ(hatChest->Reward, Chest::RewardType::Hat);
    EXPECT_EQ(hatChest->HatName, "CowboyHat");
    Seconds(3.8f); // the flight and the pause before the hat popup
    ASSERT_TRUE(hatPopup->Active());

    hatPopup->OnButtonGetHatClick();
    ASSERT_EQ(ads->rewarded.size(), 1u);
    EXPECT_EQ(ads->rewarded.front().placement, "reward_get_hat_popup");
    ads->AnswerRewarded(true);
    // Written at the answer: the 3 s celebration only shows it.
    EXPECT_TRUE(PurchaserDataLoader::Load(PurchaseId::CowboyHat).HasBought);
    EXPECT_TRUE(PurchaserDataLoader::Load(PurchaseId::CowboyHat).HasSelected);
    EXPECT_TRUE(store->HasKey("purchaser_CowboyHat"));
    Seconds(2.9f);
    EXPECT_TRUE(hatPopup->Active());
    Seconds(0.2f);
    EXPECT_FALSE(hatPopup->Active());
    // No keys left, chests remain: three more keys for free after a kept hat.
    EXPECT_TRUE(get3->Shown());
    EXPECT_FALSE(get3->IsAdMode);
}

// An ad that runs past the 2 s fallback gives the buttons back while it plays; once it pays, they go
// again and Close can no longer turn the kept hat into a refused one.
TEST_F(ChestPopupTest, AHatPaidAfterTheFallbackStaysKeptWhateverIsTapped)
{
    Build();
    AddHat(PurchaseId::CowboyHat);
    AddHat(PurchaseId::PirateHat);
    PurchaserDataLoader::Load(PurchaseId::PirateHat).HasBought = true;
    ShopLedger::SaveSelection({{PurchaseId::PirateHat, true}});
    bool left = false;
    popup->OnOver([&] { left = true; }).Show();
    OpenNext();
    OpenNext();
    OpenNext(0.7f);
    Seconds(3.8f);
    ASSERT_TRUE(hatPopup->Active());
    hatPopup->OnButtonGetHatClick();
    Seconds(2.5f);
    ASSERT_TRUE(hatPopup->ButtonClose.Get()->activeSelf()) << "the fallback gave the buttons back";
    ads->AnswerRewarded(true);
    EXPECT_FALSE(hatPopup->ButtonClose.Get()->activeSelf());
    EXPECT_FALSE(hatPopup->ButtonGetReward.Get()->activeSelf());
    hatPopup->OnClickButtonExit();
    EXPECT_TRUE(hatPopup->Active()) << "Close reports nothing once the hat is earned";
    Seconds(3.2f);
    EXPECT_FALSE(hatPopup->Active());
    EXPECT_TRUE(PurchaserDataLoader::Load(PurchaseId::CowboyHat).HasBought);
    EXPECT_TRUE(PurchaserDataLoader::Load(PurchaseId::CowboyHat).HasSelected);
    EXPECT_FALSE(PurchaserDataLoader::Load(PurchaseId::PirateHat).HasSelected)
        << "a won hat is the only selected hat, as a bought one is";
}

TEST_F(ChestPopupTest, AHatAnswerAfterTheHatPopupClosedKeepsNothing)
{
    Build();
    AddHat(PurchaseId::PirateHat);
    popup->Show();
    OpenNext();
    OpenNext();
    OpenNext(0.7f);
    Seconds(3.8f);
    ASSERT_TRUE(hatPopup->Active());
    hatPopup->OnButtonGetHatClick();
    hatPopup->OnClickButtonExit(); // refused while the ad runs (its buttons are hidden, but the level may hide it)
    popup->Hide();
    ads->AnswerRewarded(true);
    Seconds(4.0f);
    EXPECT_FALSE(PurchaserDataLoader::Load(PurchaseId::PirateHat).HasBought);
}

// A child process opens the chest popup on a real store file, earns the hat through the ad and is killed
// at a random moment; it reports each earned answer on a pipe once the answer has returned. Whenever the
// last report is an earned answer, the reopened store must own the hat.
TEST_F(ChestPopupTest, AHatTheAdEarnedIsKeptWhereverTheProcessDies)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("meta_hat_kill_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "prefs.db";
    Build();
    AddHat(PurchaseId::CowboyHat);

    // The child's one chest show: three openings, the hat popup, the ad, its celebration; then it waits.
    const auto play = [&](int aPipe, bool aExit) {
        platform::PreferenceStore disk(file);
        platform::PlayerPrefs::SetCurrent(&disk);
        ReadRecordsAgain();
        popup->Show();
        OpenNext();
        OpenNext();
        OpenNext(0.7f);
        Seconds(3.8f);
        hatPopup->OnButtonGetHatClick();
        Seconds(0.5f);
        ads->AnswerRewarded(true);
        const char earned = 'E';
        (void)!::write(aPipe, &earned, 1);
        // The celebration at a pace a kill can land in, as on a device.
        for (int frame = 0; frame < 105; ++frame)
        {
            Frames(1, 1.0f / 30.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const char done = 'D';
        (void)!::write(aPipe, &done, 1);
        if (aExit)
            ::_exit(0);
        for (;;)
            ::pause();
    };
    // aKillAfter counts from the fork, or from the earned report when aAfterEarned.
    const auto run = [&](bool aExit, bool aAfterEarned, std::chrono::microseconds aKillAfter, std::string& aReports,
                         std::chrono::microseconds* aEarnedToDone = nullptr) {
        // The whole folder: a stale write-ahead log would replay an earlier round's hat.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        int fds[2];
        EXPECT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        EXPECT_GE(child, 0);
        if (child == 0)
        {
            ::close(fds[0]);
            play(fds[1], aExit);
        }
        ::close(fds[1]);
        char c = 0;
        if (aExit)
        {
            if (::read(fds[0], &c, 1) == 1)
                aReports += c;
            const auto earned = std::chrono::steady_clock::now();
            if (::read(fds[0], &c, 1) == 1)
                aReports += c;
            if (aEarnedToDone)
                *aEarnedToDone =
                    std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - earned);
        }
        else
        {
            if (aAfterEarned && ::read(fds[0], &c, 1) == 1)
                aReports += c;
            std::this_thread::sleep_for(aKillAfter);
            ::kill(child, SIGKILL);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        char buffer[16];
        ssize_t n = 0;
        while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0)
            aReports.append(buffer, static_cast<std::size_t>(n));
        ::close(fds[0]);
    };

    // One show run to its end gives the spans the kills are spread over.
    std::string reports;
    std::chrono::microseconds celebration{};
    const auto start = std::chrono::steady_clock::now();
    run(true, false, {}, reports, &celebration);
    const auto span = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    ASSERT_EQ(reports, "ED");

    std::mt19937 random(20261227);
    int earnedRounds = 0;
    for (int round = 0; round < 100; ++round)
    {
        SCOPED_TRACE("round " + std::to_string(round));
        reports.clear();
        // Every other round dies somewhere in the whole show, the rest after the ad paid.
        const bool afterEarned = round % 2 == 1;
        const auto within = afterEarned ? celebration : span;
        run(false, afterEarned, std::chrono::microseconds(random() % (within.count() * 6 / 5 + 1)), reports);
        platform::PreferenceStore reopened(file);
        platform::PlayerPrefs::SetCurrent(&reopened);
        ReadRecordsAgain();
        if (!reports.empty())
        {
            ++earnedRounds;
            EXPECT_TRUE(PurchaserDataLoader::Load(PurchaseId::CowboyHat).HasBought) << "reports " << reports;
        }
        ReadRecordsAgain();
        platform::PlayerPrefs::SetCurrent(store.get());
    }
    EXPECT_GT(earnedRounds, 0);
    std::filesystem::remove_all(folder);
}

} // namespace
