/*
 * Hands the view's label list, and for each entry its template, kind and quantity, to a field
 * visitor by name.
 */
#include "shell/screens/labels/FlyingLabelsView.h"

#include <platform/data/FieldVisitor.h>

void FlyingLabelsView::LabelItem::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("label", label);
    aVisitor.Field("kind", kind);
    aVisitor.Field("quantity", quantity);
}

void FlyingLabelsView::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("labels", labels);
}
