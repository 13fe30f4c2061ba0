// The shop scene "Shop": StartShop starts it, ShopController runs the grid of one catalogue at a time and
// its purchases, ShopUIController the coin counter, the not-enough-coins box, the ad-for-coins buttons and
// the home button.
//
// The grid is ShopController's own object, scrolled by ScrollTargetPerformer. A tab choice (TabsController)
// rebuilds the grid: the catalogue's unlocked rows in two columns from the template's place (the second
// column at nextRightPosition's x, a row step of nextUpPosition's y minus the template's); choosing the tab
// already shown rebuilds nothing. A touch that dragged LockMoveDistIconSelect (in the scroller's units) or
// more is a scroll, not a tap.
//
// Buying goes through ShopLedger::Buy, the hub's one call: the coins, the ownership and the selection move
// in one write; the counter only shows it afterwards. Ad items cannot be bought here. A rewarded ad pays
// 500 coins; its answer counts while the shop is shown (also after the 2 s fallback unlocked the buttons)
// and pays nothing once the shop has hidden. Main thread only; the scene runs at normal time scale.
#pragma once

#include <platform/core/Behaviour.h>
#include <platform/core/Ref.h>
#include <platform/data/AssetRef.h>
#include <platform/data/Preset.h>

#include <cstdint>
#include <string>
#include <vector>

namespace platform
{
class GameObject;
class Transform;
} // namespace platform
class CoinsController;
class IconPurchaser;
class ScrollTargetPerformer;
class ShopPurchaserPreset;
class ShopUIController;
class TabsController;
class TextBox;
enum class PurchaseId : int32_t;

class ShopController : public platform::Behaviour
{
public:
    struct ShopPurchaserDataItem
    {
        platform::AssetRef<platform::Preset> shopPurchaserPreset;
        platform::Ref<platform::GameObject> prefabPurchaserIcon;

        void VisitFields(platform::FieldVisitor& aVisitor);
    };

    platform::Ref<::ScrollTargetPerformer> ScrollTargetPerformer;
    std::vector<ShopPurchaserDataItem> ListPurchaserData;
    platform::Ref<platform::Transform> nextUpPosition;
    platform::Ref<platform::Transform> nextRightPosition;
    float LockMoveDistIconSelect = 0.5f;
    platform::Ref<::ShopUIController> ShopUIController;
    platform::Ref<::TabsController> TabsController;

    bool IsActive() const { return _isActive; }
    int CurrentTab() const { return _curTabInd; }
    const std::vector<IconPurchaser*>& Icons() const { return _listIcons; }
    const ShopPurchaserPreset* CurrentCatalogue() const { return _currentPurchaserPreset; }
    bool AllLocked() const { return _lockAllButton; }

    void Show();
    void Hide();
    void ActivateTab(int aIdTab);
    void ClearData();
    void SetLockAll();
    void SetUnLockAll();
    int GetPurchaserItemInd(PurchaseId aId) const;
    void OnEventIconSelected(IconPurchaser& aIcon);
    void PurchaserBuy(IconPurchaser& aIcon, const std::string& aUnlockWay);
    void SetIconSelectMode(IconPurchaser& aIcon);
    void SetAllIconsUnselect();
    int GetCountsSelectedIcon() const;
    void SaveIconSelectMode(IconPurchaser& aIcon);
    void OnEventSwipe(float aDeltaY, float aDistMoved);
    void OnEventUp();

    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void Unsubscribe();
    void SetScroller(bool aActive);

    bool _isActive = false;
    bool _lockSelectedIcon = false;
    bool _lockAllButton = false;
    int _curTabInd = -1;
    const ShopPurchaserPreset* _currentPurchaserPreset = nullptr;
    std::vector<IconPurchaser*> _listIcons;
    // The grid's authored y, its top: every tab starts there.
    bool _hasTop = false;
    float _topY = 0.0f;
    uint64_t _subSwipe = 0, _subUp = 0, _subTab = 0;
};

class ShopUIController : public platform::Behaviour
{
public:
    static constexpr int kAdCoinsReward = 500;

    platform::Ref<TextBox> TextBoxNoMoney;
    platform::Ref<CoinsController> CashBar;
    platform::Ref<::ShopController> ShopController;

    bool HomeLocked() const { return _lockHomeButton; }

    void Show();
    void Hide() {}
    void LockHomeButton(bool aLock) { _lockHomeButton = aLock; }
    void ShowNoMoneyTextBox();
    void CollectReward();
    // The balance the counter counts to; shown at once without animation.
    void ShowCoins(int aCoins, bool aWithAnim);

    void OnHomeButtonClick();
    void OnTextboxAdCoinsClick();
    void OnUIAdCoinsClick();

    void Awake() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void AskAdCoins(int aPlace);
    void Answered(uint32_t aToken, bool aEarned);
    void UnlockAfterAd();

    bool _lockHomeButton = false;
    uint32_t _adToken = 0;
};

class StartShop : public platform::Behaviour
{
public:
    platform::Ref<::ShopController> ShopController;

    void Start() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;
};
