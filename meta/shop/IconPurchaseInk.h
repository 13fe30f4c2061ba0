// IconPurchaseInk: one item of the hub's shop tab. Looks per mode (Close, Open with a price, Bought), a
// check mark while selected; a click is handed to the purchase tab above it.
#pragma once

#include "meta/catalogue/ShopPurchaserPreset.h"

#include <platform/core/Behaviour.h>
#include <platform/core/Ref.h>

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

struct IconPurchaseItem
{
    PurchaserMode Mode = PurchaserMode::Open;
    platform::Ref<platform::GameObject> Content;
    platform::Ref<platform::Text> NamePurchase;
    platform::Ref<platform::Text> Price;
    platform::Ref<platform::Image> ImageCoin;
    platform::Ref<platform::Image> ImagePurchase;

    void VisitFields(platform::FieldVisitor& aVisitor);
};

class IconPurchaseInk : public platform::Behaviour
{
public:
    std::vector<IconPurchaseItem> ListIconPurchaseItem;
    platform::Ref<platform::GameObject> Check;

    PurchaserMode ModeId = PurchaserMode::Open;
    ::PurchaseId PurchaseId = ::PurchaseId::Empty;
    bool HasSelected = false;
    int Price = 0;

    void SetData(::PurchaseId aId, const std::string& aName, int aPrice, std::shared_ptr<platform::Sprite> aSprite);
    void Show(PurchaserMode aMode);
    void Hide();
    void UpdateMode(PurchaserMode aMode);
    void SetSelected(bool aSelected);
    // World position of the coin image of the Open look (the coins of a purchase fly there).
    platform::Vector3 GetCoinsTarget() const;
    const IconPurchaseItem* GetModeContent(PurchaserMode aMode) const;
    void HideAllContent();
    void OnClick();

    void Awake() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;
};
