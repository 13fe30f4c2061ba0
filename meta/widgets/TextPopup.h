// TextPopup: a floating text that plays the animator state named like its text and hides itself when the
// animation's end event calls OnEndAnim.
#pragma once

#include <platform/anim/Animator.h>
#include <platform/core/Behaviour.h>
#include <platform/core/Ref.h>
#include <platform/ui/Graphic.h>

#include <string_view>

class TextPopup : public platform::Behaviour
{
public:
    platform::Ref<platform::Animator> _anim;
    platform::Ref<platform::Text> Text;

    void Show(std::string_view aText);
    void OnEndAnim();

    void Awake() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;
};
