/*
 * Builds a tab's icons from its catalogue and handles the taps they pass up. A tap on an owned
 * item goes to the selection rules; a tap on another one goes through the coin check and
 * ShopLedger, and only after a successful purchase does the coin animation start. Records are the
 * source of truth and icons are brought in line with them, in Refresh on each show and in
 * PurchaserBuy when the animation ends. Initialize has to come before Show, which refreshes
 * existing icons but builds none. While _buying is set, further taps are dropped.
 */
#include "meta/shop/BasePurchaseSystem.h"

#include "meta/widgets/SetActive.h"
#include "meta/coins/CashBarCanvas.h"
#include "meta/coins/FlyingCoinsControllerCanvas.h"
#include "meta/popups/AddCoinsPopupController.h"
#include "meta/shop/IconPurchaseInk.h"
#include "meta/catalogue/ShopLedger.h"
#include "meta/catalogue/ShopPurchaserPreset.h"
#include "meta/catalogue/ShopSelection.h"
#include "meta/widgets/MetaSound.h"
#include "shell/registry/UIManager.h"
#include "shell/save/LevelData.h"
#include "shell/save/SaveBox.h"
#include "shell/timing/Delay.h"

#include <framework/A.h>
#include <platform/core/GameObject.h>
#include <platform/core/Transform.h>
#include <platform/data/FieldVisitor.h>
#include <platform/data/Instantiate.h>
#include <platform/tween/Tween.h>
#include <platform/ui/RectTransform.h>

#include <algorithm>
#include <platform/tween/TweenShortcuts.h>

// PresetOverride wins over Preset. A Preset of another type gives null through the dynamic_cast,
// so callers have to check the result.
const ShopPurchaserPreset* BasePurchaseSystem::Catalogue() const
{
    if (PresetOverride)
        return PresetOverride.get();
    return dynamic_cast<const ShopPurchaserPreset*>(Preset.Get());
}

void BasePurchaseSystem::Initialize()
{
    if (_built)
        return;
    // Set before the checks below, so a build that fails is not tried again and its error is
    // logged once.
    _built = true;
    const ShopPurchaserPreset* catalogue = Catalogue();
    platform::GameObject* prototype = IconTemplate.Get();
    if (!catalogue || !prototype)
    {
        A::Error("BasePurchaseSystem: " + Path() + " has no catalogue or no icon template; the tab stays empty");
        return;
    }
    platform::Transform* parent = prototype->transform().parent();
    const platform::RectTransform* place = prototype->GetComponent<platform::RectTransform>();
    const platform::Vector2 origin = place ? place->anchoredPosition : platform::Vector2{};
    // Columns is a divisor in the grid formula, so values below 1 are raised to 1.
    const int columns = std::max(1, Columns);
    int index = 0;
    for (const PurchaserItem& row : catalogue->ListPurchaser)
    {
        platform::GameObject* copy = platform::Instantiate(*prototype, parent);
        copy->SetName(row.name);
        // With 3 columns and a spacing of 250 by 300, index 4 lands in column 1 of row 1: 250
        // right of the template and 300 below it.
        if (platform::RectTransform* cell = copy->GetComponent<platform::RectTransform>())
            cell->anchoredPosition = platform::Vector2{origin.x + static_cast<float>(index % columns) * Spacing.x,
                                       origin.y - static_cast<float>(index / columns) * Spacing.y};
        ++index;
        IconPurchaseInk* icon = copy->GetComponent<IconPurchaseInk>();
        if (!icon)
        {
            A::Error("BasePurchaseSystem: the icon template of " + Path() + " has no IconPurchaseInk");
            platform::Object::Destroy(copy);
            // Every copy comes from the same template, so the remaining rows would fail in the
            // same way.
            break;
        }
        icon->SetData(row.purchaseId, row.name, row.price, row.Image());
        _listIcons.push_back(icon);
    }
    // The template goes last because each row is copied from it; left in place it would overlap
    // the first icon.
    platform::Object::Destroy(prototype);
}

// Only the Bought and Open looks are used here, chosen by ownership alone; the price is not
// compared with the balance.
void BasePurchaseSystem::Refresh()
{
    for (IconPurchaseInk* icon : _listIcons)
    {
        const PurchaserData& record = PurchaserDataLoader::Load(icon->PurchaseId);
        icon->Show(record.HasBought ? PurchaserMode::Bought : PurchaserMode::Open);
        icon->SetSelected(record.HasSelected);
    }
}

void BasePurchaseSystem::Show()
{
    gameObject().SetActive(true);
    _active = true;
    Refresh();
    _hasShowed = true;
    if (platform::Transform* scroll = ScrollRect.Get())
    {
        // The scale is set just below 1 so that the elastic tween has a distance to cover back to
        // full size.
        scroll->SetLocalScale(platform::Vector3(0.97f));
        platform::DoScale(*scroll, platform::Vector3(1.0f), 0.5f).SetEase(platform::Ease::OutElastic).SetUpdate(true);
    }
}

void BasePurchaseSystem::Hide()
{
    gameObject().SetActive(false);
    _active = false;
}

// Entry point for icon clicks. Taps on a hidden tab or during a running purchase animation are
// ignored.
void BasePurchaseSystem::OnEventIconSelected(IconPurchaseInk& aIcon)
{
    if (!_active || _buying)
        return;
    const SaveBox box = SaveBoxLoader::Load();
    if (aIcon.ModeId == PurchaserMode::Bought)
    {
        SetIconSelectMode(aIcon);
        return;
    }
    // A balance equal to the price is enough: 100 coins buy an item for 100, while 99 lead to the
    // coin offer.
    if (box.coins < aIcon.Price)
    {
        A::Log("бабла не хватает");
        AddCoinsPopupController::OfferCoins("BasePurchaseSystem", CashBarCanvas);
        return;
    }

    // The ledger gets the ids of the whole tab so that it can deselect the other items in the same
    // write as the purchase.
    std::vector<PurchaseId> tab;
    for (const IconPurchaseInk* icon : _listIcons)
        tab.push_back(icon->PurchaseId);
    // Any result other than Bought ends here, before the lock, the sounds and the animation.
    if (ShopLedger::Buy(aIcon.PurchaseId, aIcon.Price, tab) != ShopLedger::BuyResult::Bought)
        return;
    HasSelected = true;
    // Read again after the purchase, because box still holds the balance from before it.
    const int balance = SaveBoxLoader::Load().coins;

    // Saved; from here on everything only shows it.
    _buying = true;
    MetaSound::Play("TakeTarget");
    SetActive(LockPanel, true);
    // The icon may be destroyed before the animation ends, so finish holds a Ref and checks it.
    platform::Ref<IconPurchaseInk> icon(&aIcon);
    Delay::Second(*this, 0.5f, [this, balance] {
        if (::CashBarCanvas* bar = CashBarCanvas.Get())
            bar->SetUpdateValueTo(static_cast<float>(balance));
    }, true);
    // Runs once the coins have landed, or after 0.6 s when there is no coin canvas or cash bar.
    // The panel and _buying are released even if the icon is gone; otherwise the tab would stay
    // locked.
    auto finish = [this, icon] {
        if (IconPurchaseInk* bought = icon.Get())
            PurchaserBuy(*bought);
        MetaSound::Play("GetPopupReward");
        SetActive(LockPanel, false);
        _buying = false;
    };
    FlyingCoinsControllerCanvas* coins = UIManager::Current() ? UIManager::Get<FlyingCoinsControllerCanvas>() : nullptr;
    ::CashBarCanvas* bar = CashBarCanvas.Get();
    if (coins && bar)
    {
        platform::Vector3 from = bar->GetCoinPosition();
        platform::Vector3 to = aIcon.GetCoinsTarget();
        // Both ends are put on the z = 0 plane, so the coins fly without a change in depth.
        from.z = to.z = 0.0f;
        coins->SpawnCoins(50, from, to).OnComplete(finish);
    }
    else
        Delay::Second(*this, 0.6f, finish, true);
}

// Changes icons only and saves nothing. Mode and check mark of the bought icon are set directly,
// after all check marks were reloaded from the records.
void BasePurchaseSystem::PurchaserBuy(IconPurchaseInk& aIcon)
{
    // The records were written by the purchase; the icons follow them.
    for (IconPurchaseInk* icon : _listIcons)
        icon->SetSelected(PurchaserDataLoader::Load(icon->PurchaseId).HasSelected);
    aIcon.UpdateMode(PurchaserMode::Bought);
    aIcon.SetSelected(true);
}

void BasePurchaseSystem::SetIconSelectMode(IconPurchaseInk& aIcon)
{
    const ShopPurchaserPreset* catalogue = Catalogue();
    const bool multi = catalogue && catalogue->AllowMultiSelect;
    // The callback switches the check marks, while the returned list holds what has to be saved.
    // An empty list means the tap changed nothing, so neither the HasSelected flag nor the records
    // are touched.
    const auto changes = TapSelection(aIcon, _listIcons, multi,
                                      [](IconPurchaseInk& aShown, bool aOn) { aShown.SetSelected(aOn); });
    if (changes.empty())
        return;
    HasSelected = true;
    ShopLedger::SaveSelection(changes);
}

// Writes the icon's current flag for this one item; the flag has to be set beforehand, and the
// other items' records are not part of the write.
void BasePurchaseSystem::SaveIconSelectMode(IconPurchaseInk& aIcon)
{
    ShopLedger::SaveSelection({{aIcon.PurchaseId, aIcon.HasSelected}});
}

// Leaves the tab with no selected item, unlike a tap, which goes through the selection rules. The
// changes are collected and saved in one call.
void BasePurchaseSystem::SetAllIconsUnselect()
{
    std::vector<std::pair<PurchaseId, bool>> changes;
    for (IconPurchaseInk* icon : _listIcons)
        if (icon->HasSelected)
        {
            icon->SetSelected(false);
            changes.emplace_back(icon->PurchaseId, false);
        }
    ShopLedger::SaveSelection(changes);
}

// Counts the flags on the icons, not the saved records.
int BasePurchaseSystem::GetCountsSelectedIcon() const
{
    int count = 0;
    for (const IconPurchaseInk* icon : _listIcons)
        count += icon->HasSelected ? 1 : 0;
    return count;
}

void BasePurchaseSystem::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("ScrollRect", ScrollRect);
    aVisitor.Field("Preset", Preset);
    aVisitor.Field("IconTemplate", IconTemplate);
    aVisitor.Field("LockPanel", LockPanel);
    aVisitor.Field("CashBarCanvas", CashBarCanvas);
    aVisitor.Field("Columns", Columns);
    aVisitor.Field("Spacing", Spacing);
}
