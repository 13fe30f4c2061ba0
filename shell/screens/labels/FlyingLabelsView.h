// FlyingLabelsView: the holder of every flying label object, with the pools it is built with.
#pragma once

#include "shell/ui/UIElement.h"

#include <platform/data/TemplateRef.h>

#include <string>
#include <vector>

class FlyingLabelsView : public UIElement
{
public:
    struct LabelItem
    {
        // An object template whose root carries a FlyingLabel.
        platform::TemplateRef label;
        std::string kind;
        int quantity = 0;
        void VisitFields(platform::FieldVisitor& aVisitor);
    };

    // ---- editor fields ----
    std::vector<LabelItem> labels;

    void VisitFields(platform::FieldVisitor& aVisitor) override;
};
