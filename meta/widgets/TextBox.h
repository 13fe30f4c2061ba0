// TextBox: a message box with an OK button. The hide callback stays stored and runs at every hide.
#pragma once

#include <platform/core/Behaviour.h>
#include <platform/core/Ref.h>
#include <platform/ui/Graphic.h>

#include <functional>
#include <string_view>

class TextBox : public platform::Behaviour
{
public:
    platform::Ref<platform::Text> Text2;

    TextBox& SetData(std::string_view aText);
    TextBox& OnHide(std::function<void()> aCallback);
    void Show();
    void Hide();
    void OnClickOkButton() { Hide(); }

    void Awake() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    std::function<void()> _callbackOnHide;
};
