// The hub's purchase tabs: the select rules of single- and multi-select catalogues and the purchase that
// is saved in the tap, before its coins fly.
#include "tests/support/GameStatics.h"
#include "../support/Catalogue.h"
#include "../support/MetaFixture.h"

#include "meta/coins/CashBarCanvas.h"
#include "meta/shop/BasePurchaseSystem.h"
#include "meta/shop/IconPurchaseInk.h"
#include "meta/catalogue/ShopLedger.h"
#include "meta/catalogue/ShopPurchaserPreset.h"
#include "shell/save/LevelData.h"
#include "shell/save/SaveBox.h"

using namespace metatest;
using platform::GameObject;

namespace
{

// Drives a shop tab built in code, without a template, through taps on its icons, and checks the
// icons and the saved records after the taps. Build makes the tab from rows of item and price, Tap
// calls an icon's click handler directly, and Selection reads the icons back while comparing them
// with the saved data. Ownership is granted before Build, so the tab starts with those items
// already bought. Coins are written to the save just before the tap that tries to spend them.
class PurchaseSystemTest : public MetaTest
{
protected:
    void SetUp() override
    {
        MetaTest::SetUp();
        ReadRecordsAgain();
        Content(); // the component registry copies the icon template
    }
    void TearDown() override
    {
        ReadRecordsAgain();
        MetaTest::TearDown();
    }

    // Rows become icons in the same order, so an index given to Tap or Selection is the row's
    // index in aRows. The preset, icon template, lock panel and cash bar are all assigned before
    // Initialize, and the tab is returned already shown.
    BasePurchaseSystem* Build(bool aMulti, const std::vector<std::pair<PurchaseId, int>>& aRows)
    {
        auto preset = MakeCatalogue(aRows, aMulti);
        GameObject* root = GameObject::Create("Tab");
        BasePurchaseSystem* tab = root->AddComponent<WardrobeSystem>();
        tab->PresetOverride = preset;
        GameObject* content = GameObject::Create("Content", &root->transform());
        GameObject* icon = GameObject::Create("Icon", &content->transform());
        IconPurchaseInk* prototype = icon->AddComponent<IconPurchaseInk>();
        prototype->Check = GameObject::Create("Check", &icon->transform());
        // One look for each of the two modes, each with its own content object under the icon.
        for (PurchaserMode mode : {PurchaserMode::Open, PurchaserMode::Bought})
        {
            IconPurchaseItem look;
            look.Mode = mode;
            look.Content = GameObject::Create(mode == PurchaserMode::Open ? "Open" : "Bought", &icon->transform());
            prototype->ListIconPurchaseItem.push_back(look);
        }
        tab->IconTemplate = icon;
        tab->LockPanel = GameObject::Create("Lock", &root->transform());
        tab->CashBarCanvas = GameObject::Create("Cash", &root->transform())->AddComponent<CashBarCanvas>();
        tab->Initialize();
        Frames(1);
        tab->Show();
        return tab;
    }
    // Besides returning the flags in icon order, this fails the test if an icon and its saved
    // record disagree, so each call checks both the screen and the save.
    static std::vector<bool> Selection(const BasePurchaseSystem& aTab)
    {
        std::vector<bool> selected;
        for (const IconPurchaseInk* icon : aTab.Icons())
        {
            selected.push_back(icon->HasSelected);
            EXPECT_EQ(icon->HasSelected, PurchaserDataLoader::Load(icon->PurchaseId).HasSelected);
        }
        return selected;
    }
    // The index is not checked, so it must be below the number of rows given to Build.
    void Tap(BasePurchaseSystem& aTab, int aIndex) { aTab.Icons()[static_cast<std::size_t>(aIndex)]->OnClick(); }
};

TEST_F(PurchaseSystemTest, MultiSelectKeepsAtLeastOneAndABuyLeavesOnlyTheNewItem)
{
    for (PurchaseId id : {PurchaseId::NoHeadgear, PurchaseId::CowboyHat, PurchaseId::PirateHat})
        ShopLedger::Grant(id);
    BasePurchaseSystem* tab = Build(true, {{PurchaseId::NoHeadgear, 0}, {PurchaseId::CowboyHat, 100},
                                           {PurchaseId::PirateHat, 100}, {PurchaseId::CrownHat, 120}});
    ASSERT_EQ(tab->Icons().size(), 4u);
    EXPECT_EQ(Selection(*tab), (std::vector<bool>{true, true, true, false}));
    // Granted items start selected, so these two taps deselect them and leave index 0 as the only
    // selection.
    Tap(*tab, 1);
    Tap(*tab, 2);
    EXPECT_EQ(Selection(*tab), (std::vector<bool>{true, false, false, false}));
    Tap(*tab, 0); // the last selected one stays
    EXPECT_EQ(Selection(*tab), (std::vector<bool>{true, false, false, false}));
    Tap(*tab, 1);
    Tap(*tab, 2);
    EXPECT_EQ(Selection(*tab), (std::vector<bool>{true, true, true, false}));

    // Exactly the price of the hat at index 3, so the purchase must leave 120 - 120 = 0 coins.
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.coins = 120; });
    Tap(*tab, 3);
    // Saved in the tap: coins, ownership and the only selection, before any coin has flown.
    EXPECT_EQ(SaveBoxLoader::Load().coins, 0);
    EXPECT_TRUE(PurchaserDataLoader::Load(PurchaseId::CrownHat).HasBought);
    for (PurchaseId id : {PurchaseId::NoHeadgear, PurchaseId::CowboyHat, PurchaseId::PirateHat})
        EXPECT_FALSE(PurchaserDataLoader::Load(id).HasSelected);
    EXPECT_TRUE(PurchaserDataLoader::Load(PurchaseId::CrownHat).HasSelected);
    EXPECT_TRUE(tab->LockPanel.Get()->activeSelf());
    Tap(*tab, 1); // locked while the coins fly
    EXPECT_FALSE(PurchaserDataLoader::Load(PurchaseId::CowboyHat).HasSelected);
    // At 60 frames a second this runs 42 frames, after which the lock must be gone.
    Seconds(0.7f);
    EXPECT_FALSE(tab->LockPanel.Get()->activeSelf());
    EXPECT_EQ(tab->Icons()[3]->ModeId, PurchaserMode::Bought);
    EXPECT_EQ(Selection(*tab), (std::vector<bool>{false, false, false, true}));
    EXPECT_FLOAT_EQ(tab->CashBarCanvas.Get()->UpdateValueTo(), 0.0f);
}

TEST_F(PurchaseSystemTest, SingleSelectMovesTheOneSelectionAndTooFewCoinsBuyNothing)
{
    ShopLedger::Grant(PurchaseId::GreenDraw);
    ShopLedger::Grant(PurchaseId::RedDraw);
    BasePurchaseSystem* tab =
        Build(false, {{PurchaseId::GreenDraw, 0}, {PurchaseId::RedDraw, 50}, {PurchaseId::BlueDraw, 80}});
    // Granting can leave both items selected, so one selection is saved explicitly; Build has
    // already shown the tab, hence the second Show.
    ShopLedger::SaveSelection({{PurchaseId::GreenDraw, true}, {PurchaseId::RedDraw, false}});
    tab->Show();
    Tap(*tab, 0); // already selected: nothing
    EXPECT_EQ(Selection(*tab), (std::vector<bool>{true, false, false}));
    Tap(*tab, 1);
    EXPECT_EQ(Selection(*tab), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(BasePurchaseSystem::HasSelected);

    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.coins = 79; });
    Tap(*tab, 2); // one coin short: no add-coins popup in this fixture, nothing bought
    EXPECT_EQ(SaveBoxLoader::Load().coins, 79);
    EXPECT_FALSE(PurchaserDataLoader::Load(PurchaseId::BlueDraw).HasBought);
    EXPECT_EQ(Selection(*tab), (std::vector<bool>{false, true, false}));
    // A tap while the tab is hidden does nothing.
    tab->Hide();
    // Index 0 is owned but not selected here, so a tap that got through would move the selection
    // to it.
    Tap(*tab, 0);
    EXPECT_FALSE(PurchaserDataLoader::Load(PurchaseId::GreenDraw).HasSelected);
}

} // namespace
