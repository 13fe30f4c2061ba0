/*
 * Show activates the object and starts the animation; the "OnEndAnim" message bound in Awake
 * freezes the animator and deactivates the object until the next Show.
 */
#include "meta/widgets/TextPopup.h"

#include <platform/core/GameObject.h>
#include <platform/data/FieldVisitor.h>

void TextPopup::Awake()
{
    RegisterMessage("OnEndAnim", [this] { OnEndAnim(); });
}

void TextPopup::Show(std::string_view aText)
{
    gameObject().SetActive(true);
    if (platform::Text* text = Text.Get())
        text->SetText(aText);
    if (platform::Animator* anim = _anim.Get())
    {
        // OnEndAnim leaves the speed at 0, so a reused popup would stand still without this.
        anim->SetSpeed(1.0f);
        // A text without a state of its name just shows still (the callers pass "+N").
        if (anim->HasState(aText))
            anim->Play(aText, 0.0f);
    }
}

void TextPopup::OnEndAnim()
{
    if (platform::Animator* anim = _anim.Get())
        anim->SetSpeed(0.0f);
    gameObject().SetActive(false);
}

void TextPopup::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("_anim", _anim);
    aVisitor.Field("Text", Text);
}
