/*
 * Visits the four list paths under the keys the preset's data uses.
 */
#include "shell/screens/names/NameData.h"

void NameData::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("names", names);
    aVisitor.Field("firstNames", firstNames);
    aVisitor.Field("middleNames", middleNames);
    aVisitor.Field("places", places);
}
