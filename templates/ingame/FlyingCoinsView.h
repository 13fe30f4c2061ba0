// FlyingCoinsView: the coin flight's layer: the coin templates with how many of each to pool, and the
// panel the coins fly in.
#pragma once

#include "shell/ui/UIElement.h"

#include <platform/data/TemplateRef.h>

#include <vector>

class FlyingCoinsView : public UIElement
{
public:
    struct CoinItem
    {
        // An object template whose root carries a FlyingCoin and a ZilEntity.
        platform::TemplateRef coin;
        int quantity = 0;
        void VisitFields(platform::FieldVisitor& aVisitor);
    };

    // ---- editor fields ----
    std::vector<CoinItem> coins;
    platform::Ref<platform::Transform> coinsContainerRef;

    // The container, else the view itself.
    platform::Transform& Container();

    void VisitFields(platform::FieldVisitor& aVisitor) override;
};
