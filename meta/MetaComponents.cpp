/*
 * Fills a component registry with the types of the meta game, such as menus, shop, coins, rewards,
 * challenges and the debriefing screens, each under a text name equal to its class name. Two
 * groups that this code builds on are added first, unless the registry already holds them. After
 * that the function is one straight list: no entry uses the result of another, so the order within
 * it carries no meaning here.
 */
#include "meta/challenge/ChallengeScreens.h"
#include "meta/challenge/ChallengeWidgets.h"
#include "meta/challenge/ExtraLevelTabs.h"
#include "meta/popups/ChallengeUnlockedPopupController.h"
#include "meta/hearts/AddHeartPopupController.h"
#include "meta/hearts/HeartBar.h"
#include "meta/hearts/HeartBar2.h"
#include "meta/MetaComponents.h"


#include "meta/coins/CashBarCanvas.h"
#include "meta/coins/CoinsController.h"
#include "meta/coins/CoinsPanel.h"
#include "meta/coins/FlyingCoinCanvas.h"
#include "meta/coins/FlyingCoinsControllerCanvas.h"
#include "meta/coins/FlyingCoinsViewCanvas.h"
#include "meta/hub/IconStandartLevel.h"
#include "meta/popups/AddCoinsPopupController.h"
#include "meta/popups/Chest.h"
#include "meta/popups/ChestPopupController.h"
#include "meta/popups/Get3KeysSystem.h"
#include "meta/popups/GetHatPopupController.h"
#include "meta/popups/HatRewardPlace.h"
#include "meta/popups/KeyBar.h"
#include "meta/popups/SettingsControllerCanvas.h"
#include "meta/hub/MainMenuController.h"
#include "meta/hub/MenuPopupController.h"
#include "meta/shop/BasePurchaseSystem.h"
#include "meta/shop/IconPurchaseInk.h"
#include "meta/shop/ShopSystem.h"
#include "meta/shop/WardrobeHats.h"
#include "meta/catalogue/MetaCatalogueComponents.h"
#include "meta/catalogue/ShopPurchaserPreset.h"
#include "meta/hub/LevelDifficulty.h"
#include "meta/hub/LevelStars.h"
#include "meta/hub/LobbyControllerCanvas.h"
#include "meta/win/ProgressIconLevel.h"
#include "meta/hub/StandartSelectorSystem.h"
#include "meta/widgets/BaseButton.h"
#include "meta/widgets/MetaWidgetsComponents.h"
#include "meta/scenes/IconLevel.h"
#include "meta/scenes/IconPurchaser.h"
#include "meta/scenes/ScreenshotsController.h"
#include "meta/scenes/ScrollTargetPerformer.h"
#include "meta/scenes/SelectorController.h"
#include "meta/scenes/ShopController.h"
#include "meta/scenes/SwipeScroller.h"
#include "meta/scenes/TabsController.h"
#include "meta/win/BonusProgressController.h"
#include "meta/win/CrossPromo.h"
#include "meta/win/DebriefingBackground.h"
#include "meta/win/DebriefingControllerCanvas.h"
#include "meta/win/DebriefingViewCanvas.h"
#include "meta/win/ReachLevelProgress.h"
#include "meta/win/RollerEnlarger.h"
#include "meta/win/DebriefingBonusController.h"
#include "meta/win/RollerEnlargerController.h"
#include "meta/win/SkipSystem.h"
#include "meta/win/Stopwatch.h"
#include "meta/win/VideoPlayerController.h"

#include <platform/data/ComponentRegistry.h>

// Only the two groups at the top are guarded. The entries after them are registered on each call,
// so a second call with the same registry repeats them all.
void RegisterMetaComponents(platform::ComponentRegistry& aRegistry)
{
    // The widgets sit below the actors and gameplay; a host that registered them already keeps its entries.
    if (aRegistry.Find<BaseButton>() == nullptr)
        RegisterMetaWidgetsComponents(aRegistry);
    // One type stands for the whole group. A registry that already holds WardrobeControler gets
    // nothing more from the catalogue, even if other types of that group are absent, so a host
    // should add the group through its own function and not type by type. The check on BaseButton
    // works the same way.
    if (aRegistry.Find<WardrobeControler>() == nullptr)
        RegisterMetaCatalogueComponents(aRegistry);
    // The type and the string are independent, and the compiler does not compare them: a typo in
    // the string still builds and registers the type under the wrong name. When a class is
    // renamed, its string does not follow, so decide separately whether data that uses the old
    // name must still find it.
    aRegistry.Register<WardrobeHats>("WardrobeHats");
    // A popup's controller and its view are two types with two entries. Registering one does not
    // bring in the other, so a new popup of this kind needs both lines.
    aRegistry.Register<AddCoinsPopupController>("AddCoinsPopupController");
    aRegistry.Register<AddCoinsPopupView>("AddCoinsPopupView");
    aRegistry.Register<SettingsControllerCanvas>("SettingsControllerCanvas");
    aRegistry.Register<SettingsViewCanvas>("SettingsViewCanvas");
    aRegistry.Register<MainMenuController>("MainMenuController");
    aRegistry.Register<MenuPopupController>("MenuPopupController");
    aRegistry.Register<MenuPopupView>("MenuPopupView");
    aRegistry.Register<IconPurchaseInk>("IconPurchaseInk");
    // InkSystem and WardrobeSystem have no header of their own name among the includes; their
    // declarations arrive through the others. Keep this in mind before removing an include that
    // looks unneeded.
    aRegistry.Register<InkSystem>("InkSystem");
    aRegistry.Register<WardrobeSystem>("WardrobeSystem");
    aRegistry.Register<ShopSystem>("ShopSystem");
    aRegistry.Register<Chest>("Chest");
    aRegistry.Register<ChestPopupController>("ChestPopupController");
    aRegistry.Register<ChestPopupView>("ChestPopupView");
    aRegistry.Register<Get3KeysSystem>("Get3KeysSystem");
    aRegistry.Register<GetHatPopupController>("GetHatPopupController");
    aRegistry.Register<GetHatView>("GetHatView");
    aRegistry.Register<HatRewardPlace>("HatRewardPlace");
    aRegistry.Register<KeyBar>("KeyBar");
    // KeyCell is another type without an include of its own name, as are DifficultySetting,
    // TabButton and StartShop further down.
    aRegistry.Register<KeyCell>("KeyCell");

    aRegistry.Register<CashBarCanvas>("CashBarCanvas");
    aRegistry.Register<CoinsController>("CoinsController");
    aRegistry.Register<CoinsPanel>("CoinsPanel");
    // Three separate types with close names; check the template argument as well as the string
    // when editing one of these lines.
    aRegistry.Register<FlyingCoinCanvas>("FlyingCoinCanvas");
    aRegistry.Register<FlyingCoinsControllerCanvas>("FlyingCoinsControllerCanvas");
    aRegistry.Register<FlyingCoinsViewCanvas>("FlyingCoinsViewCanvas");

    aRegistry.Register<IconStandartLevel>("IconStandartLevel");
    aRegistry.Register<DifficultySetting>("DifficultySetting");
    aRegistry.Register<LevelDifficulty>("LevelDifficulty");
    aRegistry.Register<LevelStars>("LevelStars");
    aRegistry.Register<LobbyControllerCanvas>("LobbyControllerCanvas");
    aRegistry.Register<LobbyHardController>("LobbyHardController");
    aRegistry.Register<LobbyViewCanvas>("LobbyViewCanvas");
    aRegistry.Register<ProgressIconLevel>("ProgressIconLevel");
    aRegistry.Register<StandartSelectorSystem>("StandartSelectorSystem");

    aRegistry.Register<TabButton>("TabButton");
    aRegistry.Register<TabsController>("TabsController");
    aRegistry.Register<ScrollTargetPerformer>("ScrollTargetPerformer");
    aRegistry.Register<IconPurchaser>("IconPurchaser");
    // Some classes come with a UI counterpart: ShopController and ShopUIController, SwipeScroller
    // and SwipeUIScroller, SelectorController and SelectorUIController. Each name leads to one
    // concrete type, so neither entry can stand in for the other.
    aRegistry.Register<ShopController>("ShopController");
    aRegistry.Register<ShopUIController>("ShopUIController");
    aRegistry.Register<StartShop>("StartShop");
    aRegistry.Register<IconLevel>("IconLevel");
    aRegistry.Register<SwipeScroller>("SwipeScroller");
    aRegistry.Register<SwipeUIScroller>("SwipeUIScroller");
    aRegistry.Register<SelectorController>("SelectorController");
    aRegistry.Register<SelectorUIController>("SelectorUIController");
    aRegistry.Register<StartSelectorController>("StartSelectorController");
    aRegistry.Register<BonusProgressController>("BonusProgressController");
    aRegistry.Register<BonusProgressView>("BonusProgressView");
#if GAME_DEVELOPMENT
    // Registered only when GAME_DEVELOPMENT is nonzero; an undefined macro counts as 0 in #if. In
    // other builds this function adds no entry for the name, so content meant for them should not
    // depend on it. The header is included in both cases and therefore has to compile in both.
    aRegistry.Register<ScreenshotsController>("ScreenshotsController");
#endif

    aRegistry.Register<CrossPromo>("CrossPromo");
    aRegistry.Register<DebriefingBackground>("DebriefingBackground");
    aRegistry.Register<DebriefingControllerCanvas>("DebriefingControllerCanvas");
    aRegistry.Register<DebriefingHardController>("DebriefingHardController");
    // HeartBar and HeartBar2 are distinct classes with a header each, not two names for one type.
    aRegistry.Register<HeartBar>("HeartBar");
    aRegistry.Register<HeartBar2>("HeartBar2");
    aRegistry.Register<ButtonChallengeSystem>("ButtonChallengeSystem");
    aRegistry.Register<ChallengeButton>("ChallengeButton");
    aRegistry.Register<ChallengeProgressController>("ChallengeProgressController");
    aRegistry.Register<ChallengeLevelSystem>("ChallengeLevelSystem");
    // The challenge and the special levels have parallel sets: a level system, a hard and an epic
    // selector, and an icon. Every concrete class has its own line, so a further variant needs one
    // as well.
    aRegistry.Register<HardChallengeSelectorSystem>("HardChallengeSelectorSystem");
    aRegistry.Register<EpicChallengeSelectorSystem>("EpicChallengeSelectorSystem");
    aRegistry.Register<IconLevelChallenge>("IconLevelChallenge");
    aRegistry.Register<SpecialLevelSystem>("SpecialLevelSystem");
    aRegistry.Register<HardSpecialSelectorSystem>("HardSpecialSelectorSystem");
    aRegistry.Register<EpicSpecialSelectorSystem>("EpicSpecialSelectorSystem");
    aRegistry.Register<IconLevelSpecial>("IconLevelSpecial");
    aRegistry.Register<ChallengeUnlockedPopupController>("ChallengeUnlockedPopupController");
    aRegistry.Register<ChallengeUnlockedPopupView>("ChallengeUnlockedPopupView");
    aRegistry.Register<AddHeartPopupController>("AddHeartPopupController");
    aRegistry.Register<AddHeartPopupView>("AddHeartPopupView");
    aRegistry.Register<GameOverHardController>("GameOverHardController");
    aRegistry.Register<GameOverHardView>("GameOverHardView");
    // Its controller, DebriefingControllerCanvas, is registered further up. Related entries are
    // not always adjacent, so search the whole list before adding a name.
    aRegistry.Register<DebriefingViewCanvas>("DebriefingViewCanvas");
    aRegistry.Register<ReachLevelProgress>("ReachLevelProgress");
    aRegistry.Register<RollerEnlarger>("RollerEnlarger");
    aRegistry.Register<RollerEnlargerController>("RollerEnlargerController");
    aRegistry.Register<RollerEnlargerView>("RollerEnlargerView");
    aRegistry.Register<DebriefingBonusController>("DebriefingBonusController");
    aRegistry.Register<DebriefingBonusView>("DebriefingBonusView");
    aRegistry.Register<SkipSystem>("SkipSystem");
    aRegistry.Register<Stopwatch>("Stopwatch");
    // A component added to the meta game needs a line in this list and its declaration among the
    // includes. Forgetting the line causes no build error, since nothing here checks the list
    // against the classes that exist.
    aRegistry.Register<VideoPlayerController>("VideoPlayerController");
}
