// VerticalLayoutGroup: stacks the active children top to bottom inside the padding, `spacing` apart.
//
// Children keep their own heights (their rectangle's height); with childControlWidth they are stretched
// to the inner width, otherwise they keep theirs and are placed by childAlignment's horizontal part.
// The group's own height grows to fit its children when fitHeightToContent (the usual scroll list
// content). Runs in the layout pass before its children resolve, every pass; ForceLayout applies it at
// once (after adding or resizing children in code).
#pragma once

#include "platform/ui/Graphic.h"

#include <platform/core/Behaviour.h>

namespace platform
{

class VerticalLayoutGroup : public Behaviour
{
public:
    int paddingLeft = 0;
    int paddingRight = 0;
    int paddingTop = 0;
    int paddingBottom = 0;
    float spacing = 0.0f;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = true;
    bool fitHeightToContent = false;

    // Height that fits the active children and the padding.
    float ContentHeight() const;
    // Places the children (layout internals; called by the layout pass).
    void Apply();
    void VisitFields(FieldVisitor& aVisitor) override;
};

} // namespace platform
