/*
 * Exposes the pool's templates, quantities and container to a field visitor; without a container
 * the controller parents coins to the view.
 */
#include "meta/coins/FlyingCoinsViewCanvas.h"

#include <platform/data/FieldVisitor.h>

void FlyingCoinsViewCanvas::CoinItem::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("prefab", prefab);
    aVisitor.Field("quantity", quantity);
}

void FlyingCoinsViewCanvas::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("coins", coins);
    aVisitor.Field("coinsContainerRef", coinsContainerRef);
}
