// A child process runs the shop scene's controller on a real store file, tapping items of both tabs to buy
// and select them and taking the ad's coins when short, and is killed after a random number of its taps
// (it reports each one), so the kill lands inside the purchases; every reopen must find coins taken only
// together with the item owned.
#include "tests/support/KillRounds.h"
#include "../support/Catalogue.h"
#include "actors/ActorsComponents.h"
#include "actors/base/PointerDetectors.h"
#include "meta/MetaComponents.h"
#include "meta/coins/CoinsController.h"
#include "meta/scenes/IconPurchaser.h"
#include "meta/scenes/ScrollTargetPerformer.h"
#include "meta/scenes/ShopController.h"
#include "meta/scenes/TabsController.h"
#include "meta/catalogue/ShopPurchaserPreset.h"
#include "meta/widgets/TextBox.h"
#include "shell/save/LevelData.h"
#include "shell/save/SaveBox.h"
#include "tests/support/FakeAdsService.h"

#include <platform/core/Engine.h>
#include <platform/core/GameObject.h>
#include <platform/core/Log.h>
#include <platform/core/Transform.h>
#include <platform/data/ComponentRegistry.h>
#include <platform/prefs/PlayerPrefs.h>
#include <platform/prefs/PreferenceStore.h>
#include <platform/sdk/SdkStandIn.h>
#include <platform/tween/TweenModule.h>
#include <platform/ui/Graphic.h>
#include <platform/ui/UiSystem.h>
#include <publisher_kit/Flintbox.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <random>
#include <utility>
#include <vector>

namespace
{
using platform::GameObject;

// Every price is odd-sized and all of them sum below the ad's 500, so a balance that is not the start
// minus the owned prices plus a whole number of ad rewards shows a torn purchase.
const std::vector<std::pair<PurchaseId, int>> kPens = {{PurchaseId::RedDraw, 11},   {PurchaseId::BlueDraw, 13},
                                                      {PurchaseId::YelowDraw, 17}, {PurchaseId::BlackDraw, 19},
                                                      {PurchaseId::PurpleDraw, 23}, {PurchaseId::GreenDraw, 29}};
const std::vector<std::pair<PurchaseId, int>> kHats = {
    {PurchaseId::CowboyHat, 31}, {PurchaseId::PirateHat, 37}, {PurchaseId::CrownHat, 41}, {PurchaseId::VikingHat, 43},
    {PurchaseId::WitchHat, 47},  {PurchaseId::CapHat, 53},    {PurchaseId::MexicoHat, 59}, {PurchaseId::PoliceHat, 61}};
constexpr int kStartCoins = 120;
constexpr int kAdReward = ShopUIController::kAdCoinsReward;

// The child's endless session in the shop scene; writes one byte to aTaps after each tap.
[[noreturn]] void Shop(const std::filesystem::path& aFile, unsigned aSeed, int aTaps)
{
    platform::SetMinimumLogLevel(platform::LogLevel::Error);
    platform::SdkCallLog::SetFileEnabled(false);
    platform::PreferenceStore store(aFile);
    platform::PlayerPrefs::SetCurrent(&store);
    // Copies of the icon template need the component types.
    platform::ComponentRegistry registry;
    platform::RegisterUiComponents(registry);
    RegisterActorsComponents(registry);
    RegisterMetaComponents(registry);
    platform::ComponentRegistry::SetCurrent(&registry);
    platform::Engine engine;
    platform::AddTweenModule(engine);
    auto ads = std::make_shared<FakeAdsService>();
    Flintbox::Services services;
    services.ads = ads;
    Flintbox::MarkInitialized(std::move(services));

    GameObject* root = GameObject::Create("Shop");
    auto* detector = root->AddComponent<SwipeYDetector>();
    auto* scroller = root->AddComponent<ScrollTargetPerformer>();
    auto* ui = root->AddComponent<ShopUIController>();
    GameObject* grid = GameObject::Create("Grid", &root->transform());
    auto* shop = grid->AddComponent<ShopController>();
    for (bool hats : {false, true})
    {
        GameObject* icon = GameObject::Create(hats ? "HatIcon" : "PenIcon", &grid->transform());
        icon->AddComponent<IconPurchaser>()->ImageCheck = GameObject::Create("Check", &icon->transform());
        ShopController::ShopPurchaserDataItem tab;
        tab.shopPurchaserPreset = std::shared_ptr<platform::Preset>(MakeCatalogue(hats ? kHats : kPens, hats));
        tab.prefabPurchaserIcon = icon;
        shop->ListPurchaserData.push_back(tab);
    }
    GameObject* bar = GameObject::Create("Tabs", &root->transform());
    auto* tabs = bar->AddComponent<TabsController>();
    for (const char* name : {"Pens", "Hats"})
        GameObject::Create(name, &bar->transform())->AddComponent<platform::Image>();
    GameObject* box = GameObject::Create("NoMoney", &root->transform());
    ui->TextBoxNoMoney = box->AddComponent<TextBox>();
    box->SetActive(false);
    ui->CashBar = GameObject::Create("Coins", &root->transform())->AddComponent<CoinsController>();
    scroller->swipeYDetector = detector;
    scroller->target = &grid->transform();
    shop->ScrollTargetPerformer = scroller;
    shop->TabsController = tabs;
    shop->ShopUIController = ui;
    ui->ShopController = shop;
    shop->Show();

    std::mt19937 random(aSeed);
    for (;;)
    {
        const auto& icons = shop->Icons();
        if (!icons.empty())
        {
            platform::PointerEventData tap;
            icons[random() % icons.size()]->OnPointerUp(tap);
        }
        KillRounds::Report(aTaps);
        if (box->activeSelf())
        {
            // Short of coins: the box's ad pays.
            ui->OnTextboxAdCoinsClick();
            if (!ads->rewarded.empty())
                ads->AnswerRewarded(true);
        }
        if (random() % 4 == 0)
            tabs->OnButtonClick(static_cast<int>(random() % 2));
        engine.RunFrames(1, 1.0f / 60.0f);
    }
}

TEST(ShopSceneKillTest, CoinsAreTakenOnlyWithTheItemOwnedWhereverTheShopSceneDies)
{
    KillRounds rounds("meta_shop_scene_kill");
    std::mt19937 random(20261227);
    int midway = 0;

    for (int round = 0; round < 100; ++round)
    {
        SCOPED_TRACE("round " + std::to_string(round));
        // A fresh store each round, so every round is killed while items are still for sale.
        rounds.Fresh([] { SaveBoxLoader::Update([](SaveBox& aBox) { aBox.coins = kStartCoins; }); });
        const int taps = 1 + static_cast<int>(random() % 24);
        const unsigned seed = static_cast<unsigned>(round) * 7919u + 1u;
        ASSERT_TRUE(rounds.KillAfter(taps, [&](int aTaps) { Shop(rounds.file, seed, aTaps); }));

        KillRounds::Reopened reopened(rounds.file);
        const int coins = SaveBoxLoader::Load().coins;
        int spent = 0;
        int owned = 0;
        int pensSelected = 0;
        for (const auto* list : {&kPens, &kHats})
            for (const auto& [id, price] : *list)
            {
                const PurchaserData& record = PurchaserDataLoader::Load(id);
                spent += record.HasBought ? price : 0;
                owned += record.HasBought ? 1 : 0;
                EXPECT_TRUE(!record.HasSelected || record.HasBought) << ZilEnumToText(id);
                if (list == &kPens)
                    pensSelected += record.HasSelected ? 1 : 0;
            }
        const int rewards = coins - kStartCoins + spent;
        EXPECT_GE(coins, 0);
        EXPECT_GE(rewards, 0);
        EXPECT_EQ(rewards % kAdReward, 0) << "coins " << coins << ", owned items worth " << spent;
        EXPECT_LE(pensSelected, 1) << "the pens are a single-select catalogue";
        const int total = static_cast<int>(kPens.size() + kHats.size());
        midway += owned > 0 && owned < total ? 1 : 0;
    }
    // How many rounds died with part of the shop bought (a figure, not a verdict: it depends on the machine).
    std::cout << "[ShopSceneKillTest] rounds killed with the shop part bought: " << midway << " of 100\n";
}

} // namespace
