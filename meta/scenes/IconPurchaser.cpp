/*
 * Fills one shop icon and switches its child objects by purchase mode. SetData writes the picture,
 * name and price, hides the direct children, shows those listed for the mode, then sets the check
 * mark and takes away what the item has no use for. The order matters, since later steps override
 * earlier ones. UpdateMode repeats just the hide and show steps for an icon whose mode changes in
 * place.
 */
#include "meta/scenes/IconPurchaser.h"

#include "meta/widgets/SetActive.h"
#include "meta/scenes/ShopController.h"

#include <framework/A.h>
#include <framework/ZilEnum.h>
#include <platform/core/GameObject.h>
#include <platform/core/Transform.h>
#include <platform/data/FieldVisitor.h>
#include <platform/ui/Graphic.h>
#include <platform/ui/RectTransform.h>

namespace
{
const platform::EnumEntry<PurchaserMode> kModeNames[] = {
    {"CommingSoon", PurchaserMode::CommingSoon},
    {"Close", PurchaserMode::Close},
    {"Open", PurchaserMode::Open},
    {"Bought", PurchaserMode::Bought},
};

// Serves the log line in SetData. A mode outside the table comes out as its number, so the line
// still tells which value arrived.
std::string ModeText(PurchaserMode aMode)
{
    for (const auto& entry : kModeNames)
        if (entry.value == aMode)
            return std::string(entry.name);
    return std::to_string(static_cast<int>(aMode));
}
} // namespace

void ModePurchaserElements::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("PurchaserMode", PurchaserMode, kModeNames);
    aVisitor.Field("ShowElements", ShowElements);
}

void IconPurchaser::SetData(::PurchaserMode aMode, ::PurchaseId aId, bool aHasSelected, const std::string& aName,
                            int aPrice, std::shared_ptr<platform::Sprite> aImage, bool aAdsBuy)
{
    // Stored before the mode is applied, because ShowElementsByAutoMode reads AdsBuy to choose
    // between the price and the ad badge.
    AdsBuy = aAdsBuy;
    PurchaseId = aId;
    Price = aPrice;
    // Taken before the sprite is moved into the image; after that aImage can no longer answer the
    // question, and both the log and the check below need it.
    const bool hasSprite = aImage != nullptr;
    if (platform::Image* image = ImagePurchaser.Get())
        image->SetSprite(std::move(aImage));
    if (platform::Text* name = TextNamePurchaser.Get())
        name->SetText(aName);
    if (platform::Text* price = TextPricePurchaser.Get())
        price->SetText(std::to_string(aPrice));
    A::Verbose("IconPurchaser " + ZilEnumToText(aId) + " mode=" + ModeText(aMode) + " sprite=" + (hasSprite ? "yes" : "none"));
    PurchaserMode = aMode;
    HideAllElements();
    ShowElementsByAutoMode(aMode);
    // Comes after the hide step, which would switch the check mark off again if it is a direct
    // child.
    SetSelectStatus(aHasSelected);
    // The mode's list may have switched the picture on. Without a sprite it is hidden again.
    if (!hasSprite)
        if (platform::Image* image = ImagePurchaser.Get())
            image->gameObject().SetActive(false);
    // Applies in every mode, while the mode step looks at AdsBuy just for Close and Open. A price
    // of 0 hides both price and coin; a price of 150 on an item without ads keeps whatever the
    // mode showed.
    if (aPrice <= 0 || aAdsBuy)
    {
        if (platform::Text* price = TextPricePurchaser.Get())
            price->gameObject().SetActive(false);
        if (platform::Image* coin = ImageCoin.Get())
            coin->gameObject().SetActive(false);
    }
}

void IconPurchaser::HideAllElements()
{
    for (platform::Transform* child : transform().children())
        child->gameObject().SetActive(false);
}

void IconPurchaser::ShowElementsByAutoMode(::PurchaserMode aMode)
{
    // Every entry with this mode adds its elements, so a mode may be split over several entries. A
    // mode without an entry switches nothing on.
    for (const ModePurchaserElements& entry : ModeElements)
        if (entry.PurchaserMode == aMode)
            for (const platform::Ref<platform::GameObject>& element : entry.ShowElements)
                SetActive(element, true);
    // The same list serves priced and ad items, and this step removes the half that does not
    // apply. It only hides, so an element that should appear has to be switched on by the list.
    if (aMode == ::PurchaserMode::Close || aMode == ::PurchaserMode::Open)
    {
        if (AdsBuy)
        {
            if (platform::Text* price = TextPricePurchaser.Get())
                price->gameObject().SetActive(false);
            if (platform::Image* coin = ImageCoin.Get())
                coin->gameObject().SetActive(false);
        }
        else
            SetActive(ImageAds, false);
    }
    else if (aMode == ::PurchaserMode::Bought)
    {
        // A bought item's picture moves to offset (0, 0) from its anchor. The former offset is not
        // kept, so a later mode does not bring it back.
        if (platform::Image* image = ImagePurchaser.Get())
            if (auto* rect = image->gameObject().GetComponent<platform::RectTransform>())
                rect->anchoredPosition = {0.0f, 0.0f};
    }
}

// Does not redo the last steps of SetData. The hide step can switch off the check mark, so a
// selected icon needs SetSelectStatus after this call.
void IconPurchaser::UpdateMode(::PurchaserMode aMode)
{
    PurchaserMode = aMode;
    HideAllElements();
    ShowElementsByAutoMode(aMode);
}

void IconPurchaser::SetSelectStatus(bool aSelected)
{
    A::Verbose(std::string("IconLevel     SetSelectStatus=") + (aSelected ? "True" : "False"));
    SetActive(ImageCheck, aSelected);
    HasSelected = aSelected;
}

std::string IconPurchaser::NameText() const
{
    // The name is kept nowhere but in the text widget, so an icon without one gives an empty
    // string.
    const platform::Text* name = TextNamePurchaser.Get();
    return name ? name->text : std::string();
}

void IconPurchaser::OnPointerDown(platform::PointerEventData& /*aEvent*/)
{
}

void IconPurchaser::OnPointerUp(platform::PointerEventData& /*aEvent*/)
{
    if (ShopController* shop = gameObject().GetComponentInParent<ShopController>(true))
        shop->OnEventIconSelected(*this);
    else
        A::Warning("IconPurchaser `" + Path() + "` has no shop above it; the tap is dropped");
}

void IconPurchaser::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("ImagePurchaser", ImagePurchaser);
    aVisitor.Field("ImageAds", ImageAds);
    aVisitor.Field("TextNamePurchaser", TextNamePurchaser);
    aVisitor.Field("TextPricePurchaser", TextPricePurchaser);
    aVisitor.Field("SelectedImage", SelectedImage);
    aVisitor.Field("ImageCheck", ImageCheck);
    aVisitor.Field("ImageCoin", ImageCoin);
    aVisitor.Field("ModeElements", ModeElements);
}
