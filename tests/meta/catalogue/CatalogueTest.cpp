// The catalogue's queries, the wardrobe's hat rotation and the one-step shop writes.
#include "tests/support/GameStatics.h"
#include "meta/catalogue/MetaCatalogueComponents.h"
#include "meta/catalogue/ShopLedger.h"
#include "meta/catalogue/ShopPurchaserPreset.h"
#include "meta/catalogue/WardrobeControler.h"
#include "shell/save/LevelData.h"
#include "shell/save/SaveBox.h"

#include <platform/data/ComponentRegistry.h>
#include <platform/data/ContentLibrary.h>
#include <platform/prefs/PlayerPrefs.h>
#include <platform/prefs/PreferenceStore.h>
#include <platform/render/Graphics.h>
#include <platform/render/Sprite.h>
#include <platform/render/Texture2D.h>

#include <set>

#include <gtest/gtest.h>

namespace
{
// Gives each test an empty in-memory store and a hat rotation that has not begun. Items are named
// by PurchaseId, and their owned and selected flags go through ShopLedger.
class CatalogueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        store = platform::PreferenceStore::CreateInMemory();
        platform::PlayerPrefs::SetCurrent(store.get());
        // Records are cached outside the store, so the cache is dropped once the new store is
        // current; otherwise an earlier test's flags would still be read.
        ReadRecordsAgain();
        // The sprite tests load real image files, which are looked up below this folder.
        platform::Graphics::SetContentRoot(std::string(GAME_SOURCE_DIR) + "/content");
        // -1 stands before the first row, so the next search begins at row 0.
        WardrobeControler::IndHatInLevel = -1;
    }
    void TearDown() override
    {
        ReadRecordsAgain();
        // PlayerPrefs holds a plain pointer to the store, which is destroyed with the fixture.
        platform::PlayerPrefs::SetCurrent(nullptr);
    }

    // The defaults describe a row that can be offered: an existing image, a price and no lock. A
    // test changes just the property it is about.
    static PurchaserItem Row(PurchaseId aId, std::string aImage = "Shop/Hats/CowboyHat", int aPrice = 100)
    {
        PurchaserItem row;
        row.name = ZilEnumToText(aId);
        row.purchaseId = aId;
        row.image = std::move(aImage);
        row.price = aPrice;
        return row;
    }
    // Writes the flag of this one item, so repeated calls can leave several items selected.
    static void Select(PurchaseId aId, bool aOn = true) { ShopLedger::SaveSelection({{aId, aOn}}); }
    static void Own(PurchaseId aId) { ShopLedger::Grant(aId); }
    // A fresh read of what the store holds for the item (not the cache).
    static PurchaserData Stored(PurchaseId aId)
    {
        ReadRecordsAgain();
        return PurchaserDataLoader::Load(aId);
    }

    std::unique_ptr<platform::PreferenceStore> store;
};

TEST_F(CatalogueTest, NextHatRotatesThroughTheSelectedHatsAndWraps)
{
    ShopPurchaserPreset preset;
    // Row 1 is the bare head, which the rotation skips even when selected, and row 3 is never
    // selected. Rows 0 and 2 remain.
    preset.ListPurchaser = {Row(PurchaseId::CowboyHat, "Shop/Hats/CowboyHat"), Row(PurchaseId::NoHeadgear),
                            Row(PurchaseId::PirateHat, "Shop/Hats/PirateHat"), Row(PurchaseId::CrownHat)};
    Select(PurchaseId::CowboyHat);
    Select(PurchaseId::NoHeadgear);
    Select(PurchaseId::PirateHat);

    std::vector<int> order;
    for (int egg = 0; egg < 5; ++egg)
        order.push_back(WardrobeControler::NextHatIndex(preset));
    // From -1 the search finds row 0, then passes the bare head to row 2. After that row 3 is
    // unselected, so it wraps back to 0.
    EXPECT_EQ(order, (std::vector<int>{0, 2, 0, 2, 0}));

    // The sprites are the rows' images, distinct per hat.
    WardrobeControler::IndHatInLevel = -1;
    auto first = WardrobeControler::GetNextHat(&preset);
    auto second = WardrobeControler::GetNextHat(&preset);
    ASSERT_TRUE(first && second);
    // Rows 0 and 2 were given different images on purpose; with the default image of Row two hats
    // could share one texture.
    EXPECT_NE(first->texture(), second->texture());
}

TEST_F(CatalogueTest, NextHatWithOnlyTheBareHeadSelectedGivesNoneAndRestsAtZero)
{
    ShopPurchaserPreset preset;
    preset.ListPurchaser = {Row(PurchaseId::CowboyHat), Row(PurchaseId::NoHeadgear), Row(PurchaseId::PirateHat)};
    Select(PurchaseId::NoHeadgear);
    EXPECT_EQ(WardrobeControler::GetNextHat(&preset), nullptr);
    // Finding no hat to wear leaves the index at a valid row, not at -1.
    EXPECT_EQ(WardrobeControler::IndHatInLevel, 0);
    EXPECT_EQ(WardrobeControler::GetNextHat(nullptr), nullptr);

    // A selected hat whose image file is missing gives no sprite (logged) and the rotation goes on.
    preset.ListPurchaser.push_back(Row(PurchaseId::WitchHat, "Shop/Hats/NoSuchHat"));
    Select(PurchaseId::WitchHat);
    Select(PurchaseId::CowboyHat);
    // The search goes on from 0: rows 1 and 2 are passed over, row 3 is the selected witch hat,
    // and the next call wraps to the cowboy hat in row 0. NextHatIndex does not look at the image.
    EXPECT_EQ(WardrobeControler::NextHatIndex(preset), 3);
    EXPECT_EQ(WardrobeControler::NextHatIndex(preset), 0);
    // Put just before row 3, so that GetNextHat picks the hat whose file does not exist.
    WardrobeControler::IndHatInLevel = 2;
    EXPECT_EQ(WardrobeControler::GetNextHat(&preset), nullptr);
}

TEST_F(CatalogueTest, NonBoughtSearchSkipsImagelessLockedOwnedAndPlaceholderRowsAndWrapsOnce)
{
    ShopPurchaserPreset preset;
    PurchaserItem locked = Row(PurchaseId::VikingHat);
    locked.locked = true;
    // By index: 0 can be offered, 1 is the placeholder, 2 has no image, 3 is locked, 4 can be
    // offered and 5 becomes owned below.
    preset.ListPurchaser = {Row(PurchaseId::CowboyHat),  Row(PurchaseId::CommingSoon), Row(PurchaseId::PirateHat, ""),
                            locked,                      Row(PurchaseId::CrownHat),    Row(PurchaseId::WitchHat)};
    Own(PurchaseId::WitchHat);

    struct Case
    {
        int start;
        int expected;
    };
    // The start row itself counts, so 0 gives 0. From 1 the search passes rows 1 to 3 and stops at
    // 4. From 5 it meets the owned hat and wraps to 0. Starts at or past the end, 6 and 99, also
    // begin again at 0.
    for (const Case c : {Case{0, 0}, Case{1, 4}, Case{5, 0}, Case{6, 0}, Case{99, 0}})
        EXPECT_EQ(preset.GetNextNonBoughtPurchaser(c.start).second, c.expected) << "from " << c.start;
    // This search does not wrap: row 5 is owned and nothing follows it, so the answer is -1, where
    // the wrapping search from 5 gave 0.
    EXPECT_EQ(preset.GetNonBoughtPurchaserByFindFromInd(5).second, -1);

    Own(PurchaseId::CowboyHat);
    Own(PurchaseId::CrownHat);
    // Only the imageless pirate hat is left: no offer, but something is still for sale.
    EXPECT_EQ(preset.GetNextNonBoughtPurchaser(3).second, -1);
    EXPECT_TRUE(preset.GetNonBoughtPurchaserExist());
    // Rows 1 and 3, the placeholder and the locked hat, are still not owned but do not count as
    // for sale, so owning the pirate hat turns the answer to false.
    Own(PurchaseId::PirateHat);
    EXPECT_FALSE(preset.GetNonBoughtPurchaserExist());
}

TEST_F(CatalogueTest, BuyTakesTheCoinsOwnsAndSelectsInOneWrite)
{
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.coins = 150; });
    Own(PurchaseId::GreenDraw);
    Select(PurchaseId::RedDraw); // a stale selection of an unowned item is cleared too
    // The items that compete for one selection: buying one of them clears the selected flag of the
    // others but leaves their ownership alone.
    const std::vector<PurchaseId> tab = {PurchaseId::GreenDraw, PurchaseId::RedDraw, PurchaseId::BlueDraw};

    // One coin short. The refusal must change neither the balance nor the ownership, which the
    // next two checks read back.
    EXPECT_EQ(ShopLedger::Buy(PurchaseId::BlueDraw, 151, tab), ShopLedger::BuyResult::NotEnoughCoins);
    EXPECT_EQ(SaveBoxLoader::Load().coins, 150);
    EXPECT_FALSE(Stored(PurchaseId::BlueDraw).HasBought);

    // A price equal to the balance buys and leaves 0.
    EXPECT_EQ(ShopLedger::Buy(PurchaseId::BlueDraw, 150, tab), ShopLedger::BuyResult::Bought);
    // Asked directly after Buy, so it is Buy itself that must have saved, before any later call
    // could.
    EXPECT_FALSE(store->HasUnsavedChanges());
    EXPECT_EQ(SaveBoxLoader::Load().coins, 0);
    EXPECT_TRUE(Stored(PurchaseId::BlueDraw).HasBought);
    EXPECT_TRUE(Stored(PurchaseId::BlueDraw).HasSelected);
    EXPECT_FALSE(Stored(PurchaseId::GreenDraw).HasSelected);
    EXPECT_FALSE(Stored(PurchaseId::RedDraw).HasSelected);
    EXPECT_TRUE(Stored(PurchaseId::GreenDraw).HasBought);

    // With a price of 0 and a balance of 0 the coins would suffice, so ownership is what refuses
    // the second purchase.
    EXPECT_EQ(ShopLedger::Buy(PurchaseId::BlueDraw, 0, tab), ShopLedger::BuyResult::AlreadyOwned);
}

TEST_F(CatalogueTest, TheShippedCataloguesGiveEveryItemItsOwnImage)
{
    platform::ComponentRegistry registry;
    // The library builds presets through the registry, so the component types have to be
    // registered before the first LoadPreset.
    RegisterMetaCatalogueComponents(registry);
    platform::ContentLibrary library(std::string(GAME_SOURCE_DIR) + "/content", registry);
    for (const char* path : {"presets/shop/Wardrobe", "presets/shop/Ink"})
    {
        SCOPED_TRACE(path);
        // The cast gives null both for a preset of another type and for one that failed to load.
        auto preset = std::dynamic_pointer_cast<ShopPurchaserPreset>(library.LoadPreset(path));
        ASSERT_NE(preset, nullptr);
        EXPECT_GE(preset->ListPurchaser.size(), 6u);
        std::set<const platform::Texture2D*> textures;
        for (const PurchaserItem& row : preset->ListPurchaser)
        {
            EXPECT_NE(row.purchaseId, PurchaseId::Empty) << row.name;
            auto sprite = row.Image();
            ASSERT_NE(sprite, nullptr) << row.name;
            // The set holds texture addresses, so two rows sharing a picture add one entry and the
            // size falls below the number of rows.
            textures.insert(sprite->texture().get());
        }
        EXPECT_EQ(textures.size(), preset->ListPurchaser.size());
    }
}

} // namespace
