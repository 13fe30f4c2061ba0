/*
 * Shows and hides a message by switching its own object. The "OnClickOkButton" message bound in
 * Awake ends in Hide, so the OK button and code close the box the same way.
 */
#include "meta/widgets/TextBox.h"

#include <platform/core/GameObject.h>
#include <platform/data/FieldVisitor.h>

void TextBox::Awake()
{
    RegisterMessage("OnClickOkButton", [this] { OnClickOkButton(); });
}

TextBox& TextBox::SetData(std::string_view aText)
{
    if (platform::Text* text = Text2.Get())
        text->SetText(aText);
    return *this;
}

TextBox& TextBox::OnHide(std::function<void()> aCallback)
{
    _callbackOnHide = std::move(aCallback);
    return *this;
}

void TextBox::Show()
{
    gameObject().SetActive(true);
}

void TextBox::Hide()
{
    // Hidden before the callback runs, so a callback that calls Show leaves the box open.
    gameObject().SetActive(false);
    if (_callbackOnHide)
    {
        auto callback = _callbackOnHide; // the callback may store a new one
        callback();
    }
}

void TextBox::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("Text2", Text2);
}
