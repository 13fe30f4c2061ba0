// A child process buys pens and opens chests on a real store file and is killed after a random number of
// its steps (it reports each one); every
// reopen must find the coins and the owned items consistent: coins are taken only together with the item.
#include "tests/support/KillRounds.h"
#include "meta/catalogue/ShopLedger.h"
#include "shell/save/LevelData.h"
#include "shell/save/SaveBox.h"

#include <platform/prefs/PlayerPrefs.h>
#include <platform/prefs/PreferenceStore.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <utility>
#include <vector>

namespace
{
// Prices sum below the chest prize, so any coin balance that is not start - owned prices + a whole number
// of prizes shows a torn purchase.
const std::vector<std::pair<PurchaseId, int>> kPens = {{PurchaseId::RedDraw, 50},    {PurchaseId::BlueDraw, 80},
                                                      {PurchaseId::YelowDraw, 110}, {PurchaseId::BlackDraw, 140},
                                                      {PurchaseId::PurpleDraw, 170}, {PurchaseId::GreenDraw, 200}};
const std::vector<PurchaseId> kHats = {PurchaseId::CowboyHat, PurchaseId::PirateHat, PurchaseId::CrownHat};
constexpr int kStartCoins = 300;
constexpr int kChestPrize = 1000;

std::vector<PurchaseId> PenIds()
{
    std::vector<PurchaseId> ids;
    for (const auto& pen : kPens)
        ids.push_back(pen.first);
    return ids;
}

// The child's endless session: open a chest, buy what it can afford, win a hat now and then; reports each
// round of it to aSteps.
[[noreturn]] void Shop(const std::filesystem::path& aFile, unsigned aSeed, int aSteps)
{
    platform::PreferenceStore store(aFile);
    platform::PlayerPrefs::SetCurrent(&store);
    std::mt19937 random(aSeed);
    const std::vector<PurchaseId> pens = PenIds();
    for (;;)
    {
        const auto& [pen, price] = kPens[random() % kPens.size()];
        ShopLedger::Buy(pen, price, pens);
        if (random() % 3 == 0)
            ShopLedger::CreditCoins(kChestPrize);
        if (random() % 5 == 0)
            ShopLedger::Grant(kHats[random() % kHats.size()]);
        if (random() % 4 == 0)
        {
            // A selection move among owned pens, as the shop tab makes it.
            const PurchaseId to = kPens[random() % kPens.size()].first;
            if (PurchaserDataLoader::Load(to).HasBought)
            {
                std::vector<std::pair<PurchaseId, bool>> moves;
                for (PurchaseId id : pens)
                    moves.emplace_back(id, id == to);
                ShopLedger::SaveSelection(moves);
            }
        }
        KillRounds::Report(aSteps);
    }
}

TEST(ShopKillTest, CoinsAreTakenOnlyWithTheItemOwnedWhereverTheProcessDies)
{
    KillRounds rounds("meta_kill");
    std::mt19937 random(20261226);
    int tornFree = 0;

    for (int round = 0; round < 100; ++round)
    {
        SCOPED_TRACE("round " + std::to_string(round));
        if (round % 10 == 0)
            rounds.Fresh([] { SaveBoxLoader::Update([](SaveBox& aBox) { aBox.coins = kStartCoins; }); });

        // Counted by the child's reports, not by a clock: the kill lands after step k on any machine.
        const int steps = static_cast<int>(random() % 60);
        const unsigned seed = static_cast<unsigned>(round) * 7919u + 1u;
        ASSERT_TRUE(rounds.KillAfter(steps, [&](int aSteps) { Shop(rounds.file, seed, aSteps); }));

        KillRounds::Reopened reopened(rounds.file);
        const int coins = SaveBoxLoader::Load().coins;
        int spent = 0;
        int selected = 0;
        for (const auto& [pen, price] : kPens)
        {
            const PurchaserData& record = PurchaserDataLoader::Load(pen);
            spent += record.HasBought ? price : 0;
            selected += record.HasSelected ? 1 : 0;
            EXPECT_TRUE(!record.HasSelected || record.HasBought) << ZilEnumToText(pen);
        }
        const int prizes = coins - kStartCoins + spent;
        EXPECT_GE(coins, 0);
        EXPECT_GE(prizes, 0);
        EXPECT_EQ(prizes % kChestPrize, 0) << "coins " << coins << ", owned pens worth " << spent;
        EXPECT_LE(selected, 1);
        tornFree += 1;
    }
    EXPECT_EQ(tornFree, 100);
}

} // namespace
