// A child process wins challenge levels (the real win edge) and spends and earns hearts (the real heart
// bar) on a real store file and is killed after a random number of its wins (it reports each one); every
// reopen must find a state the player reached: the coins are the start plus the rewards of exactly the levels saved as won, and the hearts
// are in range with the refill period saved with them.
#include "tests/support/KillRounds.h"
#include "actors/base/ActiveObject.h"
#include "gameplay/challenge/ChallengeDataLoaderWrapper.h"
#include "gameplay/challenge/HardLevelEdges.h"
#include "meta/hearts/HeartBar.h"
#include "shell/save/LevelData.h"
#include "shell/save/SaveBox.h"

#include <platform/core/Engine.h>
#include <platform/core/GameObject.h>
#include <platform/core/Log.h>
#include <platform/prefs/PlayerPrefs.h>
#include <platform/prefs/PreferenceStore.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>

namespace
{
constexpr int kLevels = 400;
constexpr int kStartCoins = 100;
constexpr int kMaxHearts = 5;

// Distinct powers of two would overflow; rewards 1..kLevels with the won set read back from the records.
int Reward(int aIndex)
{
    return aIndex + 1;
}

// The child's endless play; reports each win to aWins.
[[noreturn]] void Play(const std::filesystem::path& aFile, unsigned aSeed, int aWins)
{
    platform::SetMinimumLogLevel(platform::LogLevel::Error);
    platform::PreferenceStore store(aFile);
    platform::PlayerPrefs::SetCurrent(&store);
    platform::Engine engine;
    engine.BeginCreation();
    platform::GameObject* level = platform::GameObject::Create("Level");
    auto* win = level->AddComponent<HardLevelWinController>();
    auto* bar = platform::GameObject::Create("HeartBar")->AddComponent<HeartBar>();
    bar->MaxHeartCount = kMaxHearts;
    bar->RewardHeartCount = 2;
    engine.EndCreation();
    bar->Initialize();
    bar->Show();
    std::mt19937 random(aSeed);
    for (int next = 0;; ++next)
    {
        // The next level not won yet, launched as the hub's tab would launch it.
        const int index = next % kLevels;
        ChallengeLevelData launched;
        launched.name = "Hard";
        launched.index = index;
        launched.reward = Reward(index);
        launched.LevelId = index % 2 == 0 ? LevelId::HardLevel : LevelId::EpicLevel;
        ChallengeDataLoaderWrapper::SetLevelLaunched(launched);
        win->Activate();
        win->StopAllRoutines();
        win->Deactivate();
        KillRounds::Report(aWins);
        if (random() % 2 == 0)
            bar->AddHeart(-1, "spend");
        if (random() % 5 == 0)
            bar->AddHeart(bar->RewardHeartCount, "ad");
    }
}

TEST(ChallengeKillTest, CoinsAndHeartsMatchAStateThePlayerReachedWhereverTheProcessDies)
{
    KillRounds rounds("challenge_kill");
    std::mt19937 random(20261227);
    int consistent = 0;
    int progressed = 0;

    for (int round = 0; round < 100; ++round)
    {
        SCOPED_TRACE("round " + std::to_string(round));
        // A fresh store each round: hearts full from the earliest date, nothing won.
        rounds.Fresh([] {
            SaveBoxLoader::Update([](SaveBox& aBox) {
                aBox.coins = kStartCoins;
                aBox.hearts = kMaxHearts;
                aBox.heartsPull = 0;
                aBox.lastHeartLaunchDate = SaveDates::MinValueText();
            });
        });
        const int reported = static_cast<int>(random() % 40);
        const unsigned seed = static_cast<unsigned>(round) * 7919u + 3u;
        ASSERT_TRUE(rounds.KillAfter(reported, [&](int aWins) { Play(rounds.file, seed, aWins); }));

        KillRounds::Reopened reopened(rounds.file);
        const SaveBox box = SaveBoxLoader::Load();
        int rewards = 0;
        for (int i = 0; i < kLevels; ++i)
        {
            const LevelId set = i % 2 == 0 ? LevelId::HardLevel : LevelId::EpicLevel;
            if (ChallengeDataLoaderWrapper::LoadByChallengeId(i, set).LevelMode == LevelAdditionalId::Passed)
                rewards += Reward(i);
        }
        const bool coinsOk = box.coins == kStartCoins + rewards;
        EXPECT_TRUE(coinsOk) << "coins " << box.coins << ", won rewards " << rewards;
        EXPECT_GE(box.hearts, 0);
        EXPECT_LE(box.hearts, kMaxHearts);
        // Below the maximum the period was saved with the count: a real date, nothing credited yet.
        const bool heartsOk = box.hearts == kMaxHearts || (box.LastHeartLaunchDate() != SaveDates::MinValue() &&
                                                           box.heartsPull == 0);
        EXPECT_TRUE(heartsOk) << "hearts " << box.hearts << " pull " << box.heartsPull << " since "
                              << box.lastHeartLaunchDate;
        consistent += coinsOk && heartsOk ? 1 : 0;
        progressed += rewards > 0 ? 1 : 0;
    }
    EXPECT_EQ(consistent, 100);
    // The kills land inside the play, not all before it.
    EXPECT_GT(progressed, 0);
    std::printf("rounds killed after a win: %d of 100\n", progressed);
}

} // namespace
