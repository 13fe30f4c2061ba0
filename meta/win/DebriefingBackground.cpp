/*
 * Switches between two backdrops: 0 turns Black on and Purple off, and any other value, negative
 * ones included, does the reverse.
 */
#include "meta/win/DebriefingBackground.h"

#include <platform/data/FieldVisitor.h>

void DebriefingBackground::Initialize(int aWinBackground)
{
    if (platform::GameObject* black = Black.Get())
        black->SetActive(aWinBackground == 0);
    if (platform::GameObject* purple = Purple.Get())
        purple->SetActive(aWinBackground != 0);
}

void DebriefingBackground::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("Black", Black);
    aVisitor.Field("Purple", Purple);
}
