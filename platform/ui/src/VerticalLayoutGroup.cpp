/*
 * Stacks the active children of a layout group from the top down and works out the height such a
 * stack needs. Both passes walk the children in order and read each height from sizeDelta.y. They
 * must skip the same children, or the measured height no longer matches the placed column.
 */
#include "platform/ui/VerticalLayoutGroup.h"

#include "platform/ui/RectTransform.h"
#include "UiInternal.h"

#include <platform/core/GameObject.h>

namespace platform
{

void VerticalLayoutGroup::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("paddingLeft", paddingLeft);
    aVisitor.Field("paddingRight", paddingRight);
    aVisitor.Field("paddingTop", paddingTop);
    aVisitor.Field("paddingBottom", paddingBottom);
    aVisitor.Field("spacing", spacing);
    aVisitor.Field("childAlignment", childAlignment, kTextAnchorNames);
    aVisitor.Field("childControlWidth", childControlWidth);
    aVisitor.Field("fitHeightToContent", fitHeightToContent);
}

// Three children 40 high with spacing 10 and padding 5 above and below give 10 + 120 + 2 * 10 =
// 150.
float VerticalLayoutGroup::ContentHeight() const
{
    float total = static_cast<float>(paddingTop + paddingBottom);
    int count = 0;
    for (Transform* child : transform().children())
    {
        if (!child->gameObject().activeSelf())
            continue;
        const RectTransform* rt = RectTransform::Of(child->gameObject());
        if (rt == nullptr)
            continue;
        total += rt->sizeDelta.y;
        ++count;
    }
    // Spacing lies only between children, so an empty or single-child group adds none.
    if (count > 1)
        total += spacing * static_cast<float>(count - 1);
    return total;
}

void VerticalLayoutGroup::Apply()
{
    // The remainder drops the row part of the alignment: value 4 gives column 1. Rows have no
    // effect here, as stacking starts at the top.
    const int column = static_cast<int>(childAlignment) % 3; // 0 left, 1 centre, 2 right
    const float padL = static_cast<float>(paddingLeft);
    const float padR = static_cast<float>(paddingRight);
    float cursor = -static_cast<float>(paddingTop);
    for (Transform* child : transform().children())
    {
        if (!child->gameObject().activeSelf())
            continue;
        RectTransform* rt = RectTransform::Of(child->gameObject());
        if (rt == nullptr)
            continue;
        const float h = rt->sizeDelta.y;
        rt->anchorMin.y = 1.0f;
        rt->anchorMax.y = 1.0f;
        // Puts the child's top edge at the cursor whatever its pivot. With cursor -10, height 40
        // and pivot 0.5 the position is -30, and the top edge 20 above it is at -10.
        rt->anchoredPosition.y = cursor - h * (1.0f - rt->pivot.y);
        if (childControlWidth)
        {
            rt->anchorMin.x = 0.0f;
            rt->anchorMax.x = 1.0f;
            // With stretched anchors sizeDelta is the difference from the parent's width. Padding
            // 10 and 20 with pivot 0.5 gives -30 and position -5, leaving exactly 10 free on the
            // left and 20 on the right.
            rt->sizeDelta.x = -(padL + padR);
            rt->anchoredPosition.x = padL - (padL + padR) * rt->pivot.x;
        }
        else
        {
            const float w = rt->sizeDelta.x;
            const float anchor = column * 0.5f;
            rt->anchorMin.x = anchor;
            rt->anchorMax.x = anchor;
            if (column == 0)
                rt->anchoredPosition.x = padL + w * rt->pivot.x;
            else if (column == 1)
                rt->anchoredPosition.x = (padL - padR) * 0.5f + (rt->pivot.x - 0.5f) * w;
            else
                rt->anchoredPosition.x = -padR - w * (1.0f - rt->pivot.x);
        }
        cursor -= h + spacing;
    }
}

} // namespace platform
