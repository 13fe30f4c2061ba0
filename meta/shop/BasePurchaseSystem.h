// BasePurchaseSystem: one purchase tab of the hub's shop (InkSystem for pens, WardrobeSystem for hats).
// Built once from its catalogue (a copy of IconTemplate per row), refreshed from the item records on every
// show. A purchase takes the coins, owns the item and makes it the only selected one of the tab in one
// write (ShopLedger::Buy); the 50 coins that then fly from the counter to the icon only show it.
//
// Selection rules: a single-select catalogue keeps exactly one item selected (tapping the selected one
// does nothing); a multi-select one keeps at least one (tapping the last selected logs "Хрен тебе!").
#pragma once

#include "meta/widgets/ISwitchButton.h"

#include <platform/core/Behaviour.h>
#include <platform/core/Ref.h>
#include <platform/data/AssetRef.h>
#include <platform/data/Preset.h>

#include <memory>
#include <vector>

namespace platform
{
class GameObject;
class Transform;
} // namespace platform
class CashBarCanvas;
class IconPurchaseInk;
class ShopPurchaserPreset;

class BasePurchaseSystem : public platform::Behaviour, public ISystemUI
{
public:
    // A purchase system changed a selection; the in-level HUD reads and clears it when the hub closes.
    static inline bool HasSelected = false;

    platform::Ref<platform::Transform> ScrollRect;
    platform::AssetRef<platform::Preset> Preset;
    // One icon; copied once per catalogue row under its parent, then destroyed.
    platform::Ref<platform::GameObject> IconTemplate;
    platform::Ref<platform::GameObject> LockPanel;
    platform::Ref<::CashBarCanvas> CashBarCanvas;
    // The copies are laid out in a grid from the template's place: Columns per row, Spacing apart.
    int Columns = 3;
    platform::Vector2 Spacing{250.0f, 300.0f};
    // Set by tests and tools in place of Preset.
    std::shared_ptr<ShopPurchaserPreset> PresetOverride;

    bool Active() const { return _active; }
    const std::vector<IconPurchaseInk*>& Icons() const { return _listIcons; }
    const ShopPurchaserPreset* Catalogue() const;

    void Initialize() override;
    void Show() override;
    void Hide() override;
    std::string Describe() const override { return Path(); }

    void OnEventIconSelected(IconPurchaseInk& aIcon);
    void PurchaserBuy(IconPurchaseInk& aIcon);
    void SetIconSelectMode(IconPurchaseInk& aIcon);
    void SaveIconSelectMode(IconPurchaseInk& aIcon);
    void SetAllIconsUnselect();
    int GetCountsSelectedIcon() const;

    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void Refresh();

    std::vector<IconPurchaseInk*> _listIcons;
    bool _active = false;
    bool _built = false;
    bool _hasShowed = false;
    bool _buying = false;
};

class InkSystem : public BasePurchaseSystem
{
};

class WardrobeSystem : public BasePurchaseSystem
{
};
