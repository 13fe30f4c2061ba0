/*
 * Shows one shop item in one of several prepared looks and passes its clicks on. SetData fills the
 * texts and pictures of every look once, after which UpdateMode only switches which look's content
 * is active. The icon decides nothing about buying or selecting: OnClick hands itself to the
 * BasePurchaseSystem above it, which calls back into UpdateMode and SetSelected.
 */
#include "meta/shop/IconPurchaseInk.h"

#include "meta/shop/BasePurchaseSystem.h"
#include "meta/widgets/MetaSound.h"

#include <platform/core/GameObject.h>
#include <platform/core/Transform.h>
#include <platform/data/FieldVisitor.h>
#include <platform/ui/Graphic.h>

#include <framework/ZilEnum.h>

namespace
{
// Text names for the Mode field; data that spells out a mode has to match these strings exactly,
// including the spelling CommingSoon.
const platform::EnumEntry<PurchaserMode> kModeNames[] = {
    {"CommingSoon", PurchaserMode::CommingSoon},
    {"Close", PurchaserMode::Close},
    {"Open", PurchaserMode::Open},
    {"Bought", PurchaserMode::Bought},
};
} // namespace

void IconPurchaseItem::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("Mode", Mode, kModeNames);
    aVisitor.Field("Content", Content);
    aVisitor.Field("NamePurchase", NamePurchase);
    aVisitor.Field("Price", Price);
    aVisitor.Field("ImageCoin", ImageCoin);
    aVisitor.Field("ImagePurchase", ImagePurchase);
}

void IconPurchaseInk::Awake()
{
    RegisterMessage("OnClick", [this] { OnClick(); });
}

void IconPurchaseInk::SetData(::PurchaseId aId, const std::string& aName, int aPrice,
                              std::shared_ptr<platform::Sprite> aSprite)
{
    Price = aPrice;
    PurchaseId = aId;
    for (IconPurchaseItem& look : ListIconPurchaseItem)
    {
        if (platform::Text* name = look.NamePurchase.Get())
            name->SetText(aName);
        // An owned item has no price to show, so the Bought look gets an empty text.
        if (platform::Text* price = look.Price.Get())
            price->SetText(look.Mode == PurchaserMode::Bought ? std::string() : std::to_string(aPrice));
        if (platform::Image* image = look.ImagePurchase.Get())
        {
            image->SetSprite(aSprite);
            // Without a sprite the picture is switched off, so no blank image appears. The Close
            // look is the exception and keeps its image on.
            image->SetEnabled(aSprite != nullptr || look.Mode == PurchaserMode::Close);
        }
    }
}

void IconPurchaseInk::HideAllContent()
{
    for (IconPurchaseItem& look : ListIconPurchaseItem)
        if (platform::GameObject* go = look.Content.Get())
            go->SetActive(false);
}

// All looks are hidden first, so at most one list entry is visible. If the mode has no entry, the
// icon stays without content, yet ModeId still changes and decides how the next tap is handled.
void IconPurchaseInk::UpdateMode(PurchaserMode aMode)
{
    HideAllContent();
    ModeId = aMode;
    if (const IconPurchaseItem* look = GetModeContent(aMode))
        if (platform::GameObject* go = look->Content.Get())
            go->SetActive(true);
}

void IconPurchaseInk::Show(PurchaserMode aMode)
{
    gameObject().SetActive(true);
    UpdateMode(aMode);
}

void IconPurchaseInk::Hide()
{
    gameObject().SetActive(false);
}

// The flag is set even when there is no check mark object. Nothing is saved here; that is up to
// the caller.
void IconPurchaseInk::SetSelected(bool aSelected)
{
    if (platform::GameObject* go = Check.Get())
        go->SetActive(aSelected);
    HasSelected = aSelected;
}

// The first entry wins if a mode is listed twice. The pointer refers into the list and becomes
// invalid when the list is resized.
const IconPurchaseItem* IconPurchaseInk::GetModeContent(PurchaserMode aMode) const
{
    for (const IconPurchaseItem& look : ListIconPurchaseItem)
        if (look.Mode == aMode)
            return &look;
    return nullptr;
}

// During a purchase the icon still shows its Open look, so that look's coin is the visible target.
// Without one, the icon's own position is used.
platform::Vector3 IconPurchaseInk::GetCoinsTarget() const
{
    if (const IconPurchaseItem* look = GetModeContent(PurchaserMode::Open))
        if (const platform::Image* coin = look->ImageCoin.Get())
            return coin->transform().position();
    return transform().position();
}

// The sound plays for every click, even when the tab then ignores it or no tab is found above.
void IconPurchaseInk::OnClick()
{
    MetaSound::Play("ButtonTap");
    if (BasePurchaseSystem* tab = gameObject().GetComponentInParent<BasePurchaseSystem>(true))
        tab->OnEventIconSelected(*this);
}

void IconPurchaseInk::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("ListIconPurchaseItem", ListIconPurchaseItem);
    aVisitor.Field("Check", Check);
}
