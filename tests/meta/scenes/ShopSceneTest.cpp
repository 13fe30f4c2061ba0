// The shop scene: the two-column layout of a tab's unlocked rows, the tap guard of a scrolling touch, the
// tab bar (no rebuild of the tab shown, a stored tab outside the bar clamped), the snapping scroller, and
// buying with too few coins: the box, its ad reward, and the purchase that follows.
#include "tests/support/GameStatics.h"
#include "../support/MetaFixture.h"

#include "actors/base/PointerDetectors.h"
#include "meta/coins/CoinsController.h"
#include "meta/scenes/IconPurchaser.h"
#include "meta/scenes/ScrollTargetPerformer.h"
#include "meta/scenes/ShopController.h"
#include "meta/scenes/TabsController.h"
#include "meta/catalogue/ShopPurchaserPreset.h"
#include "meta/widgets/TextBox.h"
#include "shell/save/LevelData.h"
#include "shell/save/SaveBox.h"

#include <platform/core/Transform.h>

using namespace metatest;
using platform::GameObject;

namespace
{

// Runs the shop and its scroller on bare objects, with touches given as raised detector events and
// direct icon releases instead of real input. Rows like this one become catalogue presets, Build
// wires two tabs around them and calls Show, and the tests then read coins and ownership back from
// the save. The records are read again around each shop test, so purchases do not carry over. The
// second fixture leaves the shop out and checks the scroller alone on a fixed range.
struct Row
{
    PurchaseId id;
    int price;
    bool locked = false;
};

class ShopSceneTest : public MetaTest
{
protected:
    void SetUp() override
    {
        MetaTest::SetUp();
        ReadRecordsAgain();
        Content();
        KitReady();
    }
    void TearDown() override
    {
        ReadRecordsAgain();
        MetaTest::TearDown();
    }

    // Keeps the order of the rows, which decides the order of the icons. Locked rows are put in as
    // well; leaving them out is the shop's work and not this helper's.
    static std::shared_ptr<ShopPurchaserPreset> Catalogue(const std::vector<Row>& aRows, bool aMulti = false)
    {
        auto preset = std::make_shared<ShopPurchaserPreset>();
        preset->AllowMultiSelect = aMulti;
        for (const Row& r : aRows)
        {
            PurchaserItem item;
            item.name = ZilEnumToText(r.id);
            item.purchaseId = r.id;
            item.price = r.price;
            item.locked = r.locked;
            preset->ListPurchaser.push_back(item);
        }
        return preset;
    }

    // The template stands in the first slot, and the slot steps are measured from there. It also
    // carries the check mark, which the view refers to.
    GameObject* IconTemplate(GameObject& aGrid, const char* aName)
    {
        GameObject* icon = GameObject::Create(aName, &aGrid.transform());
        icon->transform().SetPosition({-1.0f, 0.0f, 0.0f});
        auto* view = icon->AddComponent<IconPurchaser>();
        view->ImageCheck = GameObject::Create("Check", &icon->transform());
        return icon;
    }

    // A shop of two tabs (pens, hats) on plain transforms: the first slot at (-1, 0), the second column at
    // x 1, rows 2 apart downwards.
    void Build(const std::vector<Row>& aPens, const std::vector<Row>& aHats)
    {
        root = GameObject::Create("Shop");
        detector = root->AddComponent<SwipeYDetector>();
        scroller = root->AddComponent<ScrollTargetPerformer>();
        ui = root->AddComponent<ShopUIController>();
        GameObject* grid = GameObject::Create("Grid", &root->transform());
        shop = grid->AddComponent<ShopController>();
        for (auto [rows, name] : {std::pair{&aPens, "PenIcon"}, std::pair{&aHats, "HatIcon"}})
        {
            ShopController::ShopPurchaserDataItem tab;
            // Comparing addresses tells the two tabs apart even when their rows are equal: only
            // the hats allow several items to be selected at once.
            tab.shopPurchaserPreset = std::shared_ptr<platform::Preset>(Catalogue(*rows, rows == &aHats));
            tab.prefabPurchaserIcon = IconTemplate(*grid, name);
            shop->ListPurchaserData.push_back(tab);
        }
        GameObject* right = GameObject::Create("NextRight", &grid->transform());
        right->transform().SetPosition({1.0f, 0.0f, 0.0f});
        GameObject* up = GameObject::Create("NextUp", &grid->transform());
        // Despite the name, this marker is one row below the first slot, so rows grow downwards by
        // 2.
        up->transform().SetPosition({-1.0f, -2.0f, 0.0f});
        shop->nextRightPosition = &right->transform();
        shop->nextUpPosition = &up->transform();
        GameObject* bar = GameObject::Create("Tabs", &root->transform());
        tabs = bar->AddComponent<TabsController>();
        // The bar gets one child per tab. Their number limits which stored tab can be opened: with
        // two children the valid indexes are 0 and 1.
        for (const char* name : {"Pens", "Hats"})
            GameObject::Create(name, &bar->transform())->AddComponent<platform::Image>();
        GameObject* box = GameObject::Create("NoMoney", &root->transform());
        noMoney = box->AddComponent<TextBox>();
        box->SetActive(false);
        coins = GameObject::Create("Coins", &root->transform())->AddComponent<CoinsController>();

        // The shop, its screen and the scroller refer to each other, so the links are set both
        // ways before Show. The scroller moves the grid itself, which carries the icons and leaves
        // the tabs and the box in place.
        scroller->swipeYDetector = detector;
        scroller->target = &grid->transform();
        shop->ScrollTargetPerformer = scroller;
        shop->TabsController = tabs;
        shop->ShopUIController = ui;
        ui->ShopController = shop;
        ui->TextBoxNoMoney = noMoney;
        ui->CashBar = coins;
        shop->Show();
    }

    void SetCoins(int aCoins)
    {
        SaveBoxLoader::Update([aCoins](SaveBox& aBox) { aBox.coins = aCoins; });
    }
    IconPurchaser& Icon(int aIndex) { return *shop->Icons().at(static_cast<size_t>(aIndex)); }
    // Hands the icon its release directly, with no press before it and no frame in between.
    // Whether it buys depends on the state of the shop at that moment.
    void Tap(int aIndex)
    {
        platform::PointerEventData data;
        Icon(aIndex).OnPointerUp(data);
    }
    static bool Owned(PurchaseId aId) { return PurchaserDataLoader::Load(aId).HasBought; }

    GameObject* root = nullptr;
    SwipeYDetector* detector = nullptr;
    ScrollTargetPerformer* scroller = nullptr;
    ShopUIController* ui = nullptr;
    ShopController* shop = nullptr;
    TabsController* tabs = nullptr;
    TextBox* noMoney = nullptr;
    CoinsController* coins = nullptr;
};

// The prices are part of the sums below: from 500 coins the first pen leaves 400, and from 540 it
// leaves 440.
const std::vector<Row> kPens = {{PurchaseId::RedDraw, 100}, {PurchaseId::BlueDraw, 150}};

TEST_F(ShopSceneTest, FiveUnlockedRowsFillTwoTwoAndOneWithTheLastOnTheLeft)
{
    Build(kPens, {{PurchaseId::CowboyHat, 10},
                  {PurchaseId::PirateHat, 20},
                  {PurchaseId::CrownHat, 30, true},
                  {PurchaseId::VikingHat, 40},
                  {PurchaseId::WitchHat, 50},
                  {PurchaseId::CapHat, 60}});
    tabs->OnButtonClick(1);
    ASSERT_EQ(shop->Icons().size(), 5u) << "the locked row is left out";
    // Icon i goes to column i % 2 and row i / 2. Icon 4 is in column 0 of row 2, which is x -1 and
    // y -4.
    const platform::Vector2 expected[] = {{-1, 0}, {1, 0}, {-1, -2}, {1, -2}, {-1, -4}};
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(Icon(i).transform().position().x, expected[i].x);
        EXPECT_FLOAT_EQ(Icon(i).transform().position().y, expected[i].y);
    }
    // The last row of the catalogue has index 5 there but is icon 4, because the locked row before
    // it takes no slot.
    EXPECT_EQ(Icon(4).PurchaseId, PurchaseId::CapHat);
    // The grid may rise until its last row stands where the first was.
    EXPECT_FLOAT_EQ(scroller->ClampYPosition.x, 0.0f);
    // The last row is 4 below the first, so the grid may rise by 4 at most.
    EXPECT_FLOAT_EQ(scroller->ClampYPosition.y, 4.0f);
}

TEST_F(ShopSceneTest, ADragOfHalfTheGuardOrMoreTurnsTheTouchIntoAScroll)
{
    struct Case
    {
        std::vector<float> steps;
        bool bought;
    };
    // The guard is 0.5 of the scroller's distance, both ways counted.
    const Case cases[] = {{{0.1f, 0.1f, 0.1f}, true}, {{0.2f, -0.2f}, true}, {{0.3f, 0.3f}, false},
                          {{0.25f, -0.25f}, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(c.steps));
        // A fresh store for each case, since a pen bought in the case before would still be owned
        // and would spoil the checks on ownership and coins.
        ReadRecordsAgain();
        store = platform::PreferenceStore::CreateInMemory();
        platform::PlayerPrefs::SetCurrent(store.get());
        SetCoins(500);
        Build(kPens, {{PurchaseId::CowboyHat, 10}});
        detector->EventDown.Raise();
        for (float step : c.steps)
            detector->EventSwipe.Raise(step);
        Tap(0); // the icon's release comes before the scroller's in the same frame
        // The release ends the drag and clears its distance. Raised before the tap, it would let a
        // long scroll buy the item under the finger.
        detector->EventUp.Raise();
        EXPECT_EQ(Owned(PurchaseId::RedDraw), c.bought);
        EXPECT_EQ(SaveBoxLoader::Load().coins, c.bought ? 400 : 500);
        // The next touch is a tap again.
        Tap(1);
        // The 150 coins are there in both outcomes, as 400 or 500 are left, so a refusal here
        // would mean that the guard outlived its touch.
        EXPECT_TRUE(Owned(PurchaseId::BlueDraw));
        platform::Object::Destroy(root);
        Frames(1);
    }
}

TEST_F(ShopSceneTest, TheTabShownIsNotRebuiltAndAnotherTabIs)
{
    Build(kPens, {{PurchaseId::CowboyHat, 10}, {PurchaseId::PirateHat, 20}, {PurchaseId::VikingHat, 30}});
    ASSERT_EQ(shop->CurrentTab(), 0);
    // Keeps the icon pointers. Equal pointers later show that the same objects are still in use,
    // which a check of the count alone could not tell.
    const std::vector<IconPurchaser*> pens = shop->Icons();
    tabs->OnButtonClick(0);
    shop->ActivateTab(0);
    EXPECT_EQ(shop->Icons(), pens);
    tabs->OnButtonClick(1);
    EXPECT_EQ(shop->Icons().size(), 3u);
    EXPECT_EQ(SaveBoxLoader::Load().idShopTab, 1);
    tabs->OnButtonClick(0);
    // One frame passes after the switch back, before the pens are counted again.
    Frames(1);
    EXPECT_EQ(shop->Icons().size(), 2u);
    EXPECT_EQ(Icon(0).PurchaseId, PurchaseId::RedDraw);
}

TEST_F(ShopSceneTest, AStoredTabOutsideTheBarOpensTheNearestTab)
{
    for (auto [stored, shown] : {std::pair{5, 1}, std::pair{-3, 0}, std::pair{1, 1}})
    {
        SCOPED_TRACE(stored);
        // The capture makes a copy under the same name, because a structured binding cannot be
        // captured directly before C++20.
        SaveBoxLoader::Update([stored = stored](SaveBox& aBox) { aBox.idShopTab = stored; });
        Build(kPens, {{PurchaseId::CowboyHat, 10}});
        EXPECT_EQ(shop->CurrentTab(), shown);
        EXPECT_FALSE(shop->Icons().empty());
        // The corrected index is saved too: a stored 5 becomes 1 and -3 becomes 0, so the next
        // opening starts from a valid tab.
        EXPECT_EQ(SaveBoxLoader::Load().idShopTab, shown);
        platform::Object::Destroy(root);
        Frames(1);
    }
}

TEST_F(ShopSceneTest, AnAdRewardWhileTheNoMoneyBoxIsUpPaysAndTheItemCanBeBought)
{
    // 40 coins are short of the 100 for the first pen, so the tap opens the box instead of buying
    // and locks the icons.
    SetCoins(40);
    Build(kPens, {{PurchaseId::CowboyHat, 10}});
    Tap(0);
    EXPECT_TRUE(noMoney->gameObject().activeSelf());
    EXPECT_TRUE(shop->AllLocked());
    EXPECT_FALSE(Owned(PurchaseId::RedDraw));

    ui->OnTextboxAdCoinsClick();
    EXPECT_FALSE(noMoney->gameObject().activeSelf()) << "the box hides first";
    ASSERT_EQ(ads->rewarded.size(), 1u);
    EXPECT_EQ(ads->rewarded[0].placement, "reward_shop_coins_textbox");
    EXPECT_TRUE(shop->AllLocked()) << "locked while the ad runs";
    Tap(0);
    EXPECT_FALSE(Owned(PurchaseId::RedDraw));

    ads->AnswerRewarded(true);
    // The reward adds 500 to the 40. The pending item is not bought by itself: the lock is lifted,
    // and it takes another tap to spend the 100.
    EXPECT_EQ(SaveBoxLoader::Load().coins, 540);
    EXPECT_FALSE(shop->AllLocked());
    Tap(0);
    EXPECT_TRUE(Owned(PurchaseId::RedDraw));
    EXPECT_EQ(SaveBoxLoader::Load().coins, 440);
}

TEST_F(ShopSceneTest, AnAdAnswerAfterTheShopHidPaysNothing)
{
    SetCoins(0);
    Build(kPens, {{PurchaseId::CowboyHat, 10}});
    ui->OnUIAdCoinsClick();
    ASSERT_EQ(ads->rewarded.size(), 1u);
    EXPECT_EQ(ads->rewarded[0].placement, "reward_shop_coins_button");
    Seconds(2.1f); // the fallback gives the buttons back; a late answer would still count
    EXPECT_FALSE(shop->AllLocked());
    // Hiding comes before the answer, so the reward has no open shop to pay into. The time passed
    // before that only gives the buttons back and does not cancel the ad's answer.
    shop->Hide();
    ads->AnswerRewarded(true);
    EXPECT_EQ(SaveBoxLoader::Load().coins, 0);
}

class ScrollTargetPerformerTest : public MetaTest
{
protected:
    void SetUp() override
    {
        MetaTest::SetUp();
        GameObject* root = GameObject::Create("Scroller");
        detector = root->AddComponent<SwipeYDetector>();
        scroller = root->AddComponent<ScrollTargetPerformer>();
        target = &GameObject::Create("Target")->transform();
        scroller->swipeYDetector = detector;
        scroller->target = target;
        // The target starts at 0, the upper end of the range, so any upward drag goes past the end
        // while a downward drag has 10 to go.
        scroller->SetClampForPositions(-10.0f, 0.0f);
        scroller->Activate();
    }
    // A whole touch without the slowdown event. Tests raise that one themselves, so the glide can
    // be checked step by step.
    void Drag(std::initializer_list<float> aSteps)
    {
        detector->EventDown.Raise();
        for (float step : aSteps)
            detector->EventSwipe.Raise(step);
        detector->EventUp.Raise();
    }
    float Y() const { return target->position().y; }

    SwipeYDetector* detector = nullptr;
    ScrollTargetPerformer* scroller = nullptr;
    platform::Transform* target = nullptr;
};

TEST_F(ScrollTargetPerformerTest, AReleasePastAnEndSnapsBackAndDropsTheGlide)
{
    Drag({3.0f});
    EXPECT_FLOAT_EQ(Y(), 3.0f) << "dragged freely past the end";
    Seconds(0.1f);
    EXPECT_GT(Y(), 0.0f);
    EXPECT_LT(Y(), 3.0f);
    Seconds(0.15f);
    EXPECT_FLOAT_EQ(Y(), 0.0f);
    // -2 lies inside the range, so clamping could not hide a movement here; the target stays at 0
    // only because the snap dropped the glide.
    detector->EventSlowdown.Raise(-2.0f);
    EXPECT_FLOAT_EQ(Y(), 0.0f) << "no glide after a snap";
}

TEST_F(ScrollTargetPerformerTest, AReleaseInsideGlidesButNeverPastAnEnd)
{
    Drag({-5.0f});
    detector->EventSlowdown.Raise(2.0f);
    EXPECT_FLOAT_EQ(Y(), -3.0f);
    // From -3 the step would lead to 7 and is cut to 0. The next one would lead to -30 and is cut
    // to -10.
    detector->EventSlowdown.Raise(10.0f);
    EXPECT_FLOAT_EQ(Y(), 0.0f);
    detector->EventSlowdown.Raise(-30.0f);
    EXPECT_FLOAT_EQ(Y(), -10.0f);
}

TEST_F(ScrollTargetPerformerTest, SwipesReportTheDistanceSinceTheFingerWentDownOnce)
{
    scroller->Activate(); // a second activation keeps one subscription of each handler
    std::vector<float> distances;
    int downs = 0, ups = 0;
    scroller->EventSwipe.Subscribe([&](float, float aDistance) { distances.push_back(aDistance); });
    scroller->EventDown.Subscribe([&] { ++downs; });
    scroller->EventUp.Subscribe([&] { ++ups; });
    Drag({1.0f, -1.0f, 1.0f});
    // The second argument adds up the sizes of the steps, so 1, -1, 1 reports 1, 2, 3 while the
    // target itself ends at 1. A doubled subscription would show up as extra entries or a larger
    // movement.
    EXPECT_EQ(distances, (std::vector<float>{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    // The target is past the upper end, but no frame has run since the release, so the snap has
    // not moved it yet.
    EXPECT_FLOAT_EQ(Y(), 1.0f);
    scroller->Deactivate();
    Drag({1.0f});
    EXPECT_EQ(distances.size(), 3u) << "no handler after Deactivate";
}

} // namespace
