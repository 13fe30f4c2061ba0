// The hub's road and shop tabs, the chest popup and the settings popup drawn headless at half a phone's
// size. PNGs go next to the test executable (screenshots/*.png) for a person to look at; the pixel reads
// catch a screen that draws wrong.
#include "tests/support/GameStatics.h"
#include "tests/meta/support/ShotFixture.h"

#include "meta/hub/MenuPopupController.h"
#include "meta/popups/AddCoinsPopupController.h"
#include "meta/popups/Get3KeysSystem.h"
#include "meta/popups/Chest.h"
#include "meta/popups/ChestPopupController.h"
#include "meta/popups/SettingsControllerCanvas.h"
#include "meta/catalogue/ShopLedger.h"
#include "meta/widgets/SwitchSystem.h"
#include "shell/registry/UIManager.h"
#include "shell/save/LevelData.h"

#include <platform/data/ComponentRegistry.h>
#include <platform/data/Instantiate.h>
#include <platform/ui/Selectable.h>

#include <cstdlib>
#include <filesystem>

using namespace metatest;

namespace
{

class HubScreenShot : public ShotTest
{
protected:
    void SetUp() override
    {
        ShotTest::SetUp();
        ReadRecordsAgain();
        Flintbox::Services services;
        services.ads = ads;
        services.data = data;
        Flintbox::MarkInitialized(std::move(services));
    }

    void TearDown() override
    {
        ReadRecordsAgain();
        ShotTest::TearDown();
    }

    // The template under a UIManager, initialised as the boot's first frame and the kit would.
    template <class T> T* Make(const char* aTemplate)
    {
        if (!manager)
        {
            manager = UiRoot().gameObject().AddComponent<UIManager>();
        }
        platform::GameObject* root = platform::Instantiate(Content().LoadTemplate(aTemplate), &UiRoot());
        EXPECT_NE(root, nullptr);
        T* screen = root ? root->GetComponent<T>() : nullptr;
        EXPECT_NE(screen, nullptr);
        manager->Initialize();
        manager->OnFlintbodInitialized();
        Frames(1);
        return screen;
    }

    UIManager* manager = nullptr;
};

const platform::Color32 kGold{255, 216, 74, 255};
const platform::Color32 kGreen{88, 200, 60, 255};

TEST_F(HubScreenShot, RoadAndShopTabs)
{
    SaveBoxLoader::Update([](SaveBox& aBox) {
        aBox.coins = 430;
        aBox.levelIndex = 4;
        aBox.shopTab = ShopId::Wardrobe;
    });
    ShopLedger::Grant(PurchaseId::NoHeadgear);
    ShopLedger::Grant(PurchaseId::CowboyHat);
    auto* hub = Make<MenuPopupController>("templates/meta/HubPopup");
    ASSERT_NE(hub, nullptr);
    hub->SetMainTab(MainMenuTabId::Selector, true).SetCloseButton(true).Show();
    Draw(10);
    Save("hub_road_tab");
    EXPECT_GT(CountNear(0, 0, kWidth, kHeight, kGold, 60), 1500) << "the gold title and the chosen tab button";

    hub->MainSwitchSystem.Get()->ActivateCompositByName("Shop");
    Draw(10);
    Save("hub_shop_tab");
    EXPECT_GT(CountNear(0, 0, kWidth, kHeight, kGreen, 50), 1500) << "the green price pills of the hats";
}

TEST_F(HubScreenShot, ChestPopupWithPrizes)
{
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.coins = 120; });
    auto* chest = Make<ChestPopupController>("templates/meta/ChestPopup");
    ASSERT_NE(chest, nullptr);
    chest->Show();
    ASSERT_EQ(chest->Chests().size(), 9u);
    chest->Chests()[0].Get()->OnClick();
    Seconds(1.8f);
    chest->Chests()[4].Get()->OnClick();
    Seconds(0.7f);
    Draw(10);
    Save("chest_popup");
    EXPECT_GT(CountNear(0, 0, kWidth, kHeight, kGold, 60), 800) << "the title, the keys and the prizes";
}

// The watch-an-ad buttons of the add-coins popup and of the chest's three keys show only while an ad is
// ready, and come when one becomes ready under the open popup.
TEST_F(HubScreenShot, AdButtonsShowOnlyWhileAnAdIsReady)
{
    auto* addCoins = Make<AddCoinsPopupController>("templates/meta/AddCoinsPopup");
    auto* chest = Make<ChestPopupController>("templates/meta/ChestPopup");
    ASSERT_TRUE(addCoins && chest);
    const platform::GameObject* coinsButton = addCoins->ButtonAddCoins.Get();
    const platform::GameObject* keysButton = chest->SystButtonGet3Keys.Get()->ButtonGet3Keys.Get();
    ads->rewardedReady = false;
    addCoins->Show();
    chest->Show();
    chest->SystButtonGet3Keys.Get()->Show(true, true);
    Frames(2);
    EXPECT_FALSE(coinsButton->activeSelf());
    EXPECT_FALSE(keysButton->activeSelf());
    ads->rewardedReady = true;
    Seconds(1.1f);
    EXPECT_TRUE(coinsButton->activeSelf());
    EXPECT_TRUE(keysButton->activeSelf());
}

TEST_F(HubScreenShot, SettingsPopup)
{
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.enableVibro = false; });
    auto* settings = Make<SettingsControllerCanvas>("templates/meta/SettingsPopup");
    ASSERT_NE(settings, nullptr);
    settings->Show();
    Draw(10);
    Save("settings_popup");
    EXPECT_GT(CountNear(0, 0, kWidth, kHeight, kGreen, 50), 300) << "the sound switch is on";
}

} // namespace

namespace
{

// Every button of the meta-game's screens calls a component its target really has. A target left empty
// names the screen's root, where a shop icon's, a chest's or a tab button's handler is not: the tap then
// only warns and buys or opens nothing.
TEST_F(HubScreenShot, EveryButtonCallsAComponentItsTargetHas)
{
    const platform::ComponentRegistry* registry = platform::ComponentRegistry::Current();
    ASSERT_NE(registry, nullptr);
    for (const char* path : {"templates/meta/HubPopup", "templates/meta/ChestPopup", "templates/meta/SettingsPopup",
                             "templates/meta/AddCoinsPopup", "templates/meta/HatPopup", "templates/meta/WinScreen"})
    {
        platform::GameObject* root = platform::Instantiate(Content().LoadTemplate(path), &UiRoot());
        ASSERT_NE(root, nullptr) << path;
        for (const platform::Button* button : root->GetComponentsInChildren<platform::Button>(true))
        {
            for (const platform::Callback& call : button->onClick.callbacks)
            {
                if (call.component.empty())
                    continue;
                const platform::ComponentType* type = registry->Find(call.component);
                ASSERT_NE(type, nullptr) << path << ": " << call.component;
                const platform::GameObject* target = call.target.Get();
                ASSERT_NE(target, nullptr) << path << ": " << button->gameObject().Path();
                bool found = false;
                for (std::size_t i = 0; i < target->componentCount() && !found; ++i)
                    found = target->GetComponentAt(i) && type->isInstance(*target->GetComponentAt(i));
                EXPECT_TRUE(found) << path << ": " << button->gameObject().Path() << " calls " << call.component << "."
                                   << call.method << " on " << target->Path();
            }
        }
    }
}

} // namespace
