// The flying coins' view: which coin templates to pool, how many of each, and where the copies live.
#pragma once

#include "shell/ui/UIElement.h"

#include <platform/core/Ref.h>
#include <platform/core/Transform.h>
#include <platform/data/TemplateRef.h>

#include <vector>

class FlyingCoinsViewCanvas : public UIElement
{
public:
    struct CoinItem
    {
        platform::TemplateRef prefab;
        int quantity = 0;
        void VisitFields(platform::FieldVisitor& aVisitor);
    };

    std::vector<CoinItem> coins;
    platform::Ref<platform::Transform> coinsContainerRef;

    void VisitFields(platform::FieldVisitor& aVisitor) override;
};
