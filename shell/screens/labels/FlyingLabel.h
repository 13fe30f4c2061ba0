// FlyingLabel: one pooled text or number that appears over a world point, rises and fades out.
//
// Show: visible and taken, alpha 0 -> 1 over 0.5 s (OutCirc), scale 0 -> 1 over 0.25 s (OutBack), with
// initialLifeTime seconds to live. Hide: free again at once, alpha to 0 over 1 s (InCubic), then inactive
// and no longer visible. FlyingLabelsController moves it and counts its life down. Its object carries a
// ZilEntity (added at creation when the template lacks one) so that the controller's family sees it.
// Main thread only.
#pragma once

#include "shell/ui/UIElement.h"

#include <platform/tween/Tween.h>

#include <string>

class FlyingLabel : public UIElement
{
public:
    // ---- editor fields ----
    std::string kind = "Default";
    float initialLifeTime = 1.0f;
    float flyingSpeed = 10.0f;
    std::string prefix;
    std::string postfix;

    float LifeTime = 0.0f;
    bool IsVisible = false;
    bool IsFree = true;
    platform::Vector3 WorldPosition{0.0f};

    int Value() const { return _value; }
    // Writes prefix, the value and postfix as the text.
    void SetValue(int aValue);
    std::string Caption() const;
    void SetCaption(const std::string& aText);
    void Show();
    void Hide();

    void Awake() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    platform::Ref<platform::UILabel> _label;
    int _value = 0;
    platform::Tween _tweenAlpha;
    platform::Tween _tweenScale;
};
