// A label showing one of the publisher's texts (TolvarenLocalization) by its key.
//
// On its first frame it looks the key up, changes the case when asked, and puts the text into the canvas
// text of its own object, or else into the widget label there; the element found is kept. With neither it
// logs "No Text component attached!!" and the game goes on. Case changes cover the letters of the table's
// languages (ASCII, Latin-1 and Cyrillic); other characters stay as written. Main thread only.
#pragma once

#include <platform/core/Behaviour.h>
#include <platform/core/Ref.h>

#include <string>
#include <string_view>

namespace platform
{
class Text;
class UILabel;
} // namespace platform

class TolvarenLocalizationText : public platform::Behaviour
{
public:
    enum class TextTransformation
    {
        AsIs = 0,
        ToLower = 1,
        ToUpper = 2,
    };

    std::string key;
    TextTransformation textTransformation = TextTransformation::AsIs;

    static std::string Transform(std::string_view aText, TextTransformation aTransformation);

    void Start() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    bool FindTextElement();

    platform::Ref<platform::Text> _text;
    platform::Ref<platform::UILabel> _label;
};
