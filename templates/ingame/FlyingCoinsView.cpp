/*
 * Exposes the coin templates, their pool quantities and the container to the field visitor, and
 * supplies the parent transform under which new coins are created.
 */
#include "templates/ingame/FlyingCoinsView.h"

#include <platform/data/FieldVisitor.h>

void FlyingCoinsView::CoinItem::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("coin", coin);
    aVisitor.Field("quantity", quantity);
}

platform::Transform& FlyingCoinsView::Container()
{
    platform::Transform* t = coinsContainerRef.Get();
    return t ? *t : transform();
}

void FlyingCoinsView::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("coins", coins);
    aVisitor.Field("coinsContainerRef", coinsContainerRef);
}
