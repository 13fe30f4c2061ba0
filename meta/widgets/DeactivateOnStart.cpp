/*
 * Sets its own object's active state once, in Start, so a later activation is not undone.
 */
#include "meta/widgets/DeactivateOnStart.h"

#include <platform/core/GameObject.h>
#include <platform/data/FieldVisitor.h>

void DeactivateOnStart::Start()
{
    gameObject().SetActive(!Deactivate);
}

void DeactivateOnStart::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("Deactivate", Deactivate);
}
