// IconPurchaser: one item of the shop scene's grid. Its looks per mode are lists of child objects
// (ModeElements); a check mark shows while the item is selected; an ad item shows its ad badge in place
// of the price. A pointer release on the icon is handed to the ShopController above it, which decides
// whether the touch was a tap or the end of a scroll.
#pragma once

#include "meta/catalogue/ShopPurchaserPreset.h"

#include <platform/core/Behaviour.h>
#include <platform/core/Ref.h>
#include <platform/ui/PointerEvents.h>

#include <memory>
#include <string>
#include <vector>

namespace platform
{
class GameObject;
class Image;
class Sprite;
class Text;
} // namespace platform

struct ModePurchaserElements
{
    ::PurchaserMode PurchaserMode = ::PurchaserMode::Close;
    std::vector<platform::Ref<platform::GameObject>> ShowElements;

    void VisitFields(platform::FieldVisitor& aVisitor);
};

class IconPurchaser : public platform::Behaviour, public platform::IPointerDownHandler, public platform::IPointerUpHandler
{
public:
    platform::Ref<platform::Image> ImagePurchaser;
    platform::Ref<platform::GameObject> ImageAds;
    platform::Ref<platform::Text> TextNamePurchaser;
    platform::Ref<platform::Text> TextPricePurchaser;
    platform::Ref<platform::GameObject> SelectedImage;
    platform::Ref<platform::GameObject> ImageCheck;
    platform::Ref<platform::Image> ImageCoin;
    std::vector<ModePurchaserElements> ModeElements;

    ::PurchaserMode PurchaserMode = ::PurchaserMode::Close;
    bool HasSelected = false;
    ::PurchaseId PurchaseId = ::PurchaseId::Empty;
    int Price = 0;
    bool AdsBuy = false;

    void SetData(::PurchaserMode aMode, ::PurchaseId aId, bool aHasSelected, const std::string& aName, int aPrice,
                 std::shared_ptr<platform::Sprite> aImage, bool aAdsBuy);
    void UpdateMode(::PurchaserMode aMode);
    void SetSelectStatus(bool aSelected);
    void ShowElementsByAutoMode(::PurchaserMode aMode);
    // Deactivates every direct child of the icon.
    void HideAllElements();
    std::string NameText() const;

    void OnPointerDown(platform::PointerEventData& aEvent) override;
    void OnPointerUp(platform::PointerEventData& aEvent) override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;
};
