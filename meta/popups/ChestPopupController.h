// ChestPopupController: the bonus popup between two levels. Each show grants three keys; most chests hold
// coins, the third, sixth and ninth openings (with some randomness) a hat from the wardrobe that the
// player keeps through the hat popup's rewarded ad.
//
// Progress is saved when it is decided: a coin prize is added to the saved balance the moment the chest
// is opened (the coin flight afterwards only shows it), a kept hat the moment the hat popup reports it.
// Leaving early, or the process dying, never loses nor doubles a prize. A hat opening that finds no hat
// left in the wardrobe gives a coin prize instead.
#pragma once

#include "meta/catalogue/ShopPurchaserPreset.h"
#include "shell/util/NonrecurringRandom.h"
#include "shell/ui/BaseControllerCanvas.h"
#include "shell/ui/BaseViewCanvas.h"
#include "shell/registry/IControllerUI.h"

#include <platform/core/Ref.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform
{
class GameObject;
}
class CashBarCanvas;
class Chest;
class FlyingCoinsControllerCanvas;
class Get3KeysSystem;
class GetHatPopupController;
class HatRewardPlace;
class KeyBar;

class ChestPopupView : public BaseViewCanvas
{
};

class ChestPopupController : public BaseControllerCanvas, public IControllerUI
{
public:
    static constexpr const char* kPlacementOpenChest = "reward_chest_popup_open_chest";
    static constexpr const char* kPlacementGet3Keys = "reward_chest_popup_get3keys";
    // An ad that has not answered by then gives the chests back; its answer still counts until the
    // popup leaves or hides.
    static constexpr float kAdFallback = 2.0f;
    // How far the won hat rises out of its chest before it flies, in canvas units.
    static constexpr float kHatRise = 160.0f;

    platform::Ref<platform::GameObject> ButtonClose;
    platform::Ref<Get3KeysSystem> SystButtonGet3Keys;
    platform::Ref<CashBarCanvas> CashBar;
    platform::Ref<::HatRewardPlace> HatRewardPlace;
    platform::Ref<::KeyBar> KeyBar;
    platform::Ref<platform::GameObject> TextTapOpen;
    // The popup's own coin flight, drawn above its dimmer; the registered one when unset.
    platform::Ref<FlyingCoinsControllerCanvas> FlyingCoins;
    std::vector<int> CoinsRewardList = {50, 60, 70, 80, 90, 100};
    // The wardrobe to take hats from; the boot object's when unset.
    std::shared_ptr<ShopPurchaserPreset> WardrobePreset;

    ChestPopupController& OnOver(std::function<void()> aCallback);

    void OnFlintboxInitialize() override;
    void Initialize() override;
    void Show() override;
    void Hide() override;

    void OnChestSelected(Chest& aChest);
    // The chest's open clip has ended.
    void OnChestOpened(Chest& aChest);
    void OnClickButtonExit();
    void OnButtonGet3Key();

    // The opening numbers that hold a hat: 3 (first show of the run) or 2-3, then 5-6 and 8-9.
    static std::vector<int> HatNumbers(bool aFirstShow);

    bool Active() const { return _active; }
    const std::vector<int>& HatOpenings() const { return _listNumChestsWithHat; }
    const std::vector<platform::Ref<Chest>>& Chests() const { return _chestList; }

    void Awake() override;
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    const ShopPurchaserPreset* Wardrobe() const;
    void OpenChest(Chest& aChest);
    // Chests may be chosen again; a chest an ad paid for while another was opening opens now.
    void UnlockChests();
    void FlyHat(Chest& aChest);
    void HatArrived(Chest& aChest);
    void OfferHat(Chest& aChest);
    void DestroyHatFly();
    FlyingCoinsControllerCanvas* Coins();
    void HatOver(Chest& aChest, bool aKept);
    // The hat of the last hat chest becomes owned and the only selected hat, written at once.
    void GrantHat();
    void TryAgain();
    void SetClosedChestsAdMode(bool aAdMode);
    int ClosedChests() const;
    void ShowClose(bool aShow);
    void ShowTapText(bool aShow);
    void Leave();

    platform::Ref<ChestPopupView> _view;
    std::vector<platform::Ref<Chest>> _chestList;
    std::unique_ptr<NonrecurringRandom> _nonrecurringRandom;
    std::vector<int> _listNumChestsWithHat;
    std::function<void()> _callbackOnOver;
    int _countPopupShowed = 0;
    int _countChestOpened = 0;
    int _curHatPurchaserInd = 0;
    PurchaserItem _curHatPurchaserItem;
    platform::Ref<platform::GameObject> _hatFly;
    platform::Ref<Chest> _earnedChest;
    // The chest whose open clip is running; its end counts only while the popup still waits for it.
    platform::Ref<Chest> _openingChest;
    platform::RoutineHandle _adFallback;
    uint32_t _token = 0;
    bool _lockSelectChest = false;
    bool _configAdGet3Keys = false;
    bool _active = false;
};
