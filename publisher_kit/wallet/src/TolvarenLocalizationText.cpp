/*
 * Puts a translated string on the text element that sits on the same game object. Start looks the
 * key up in the localization table, passes the result through Transform for the chosen letter
 * case, and writes it to whichever element FindTextElement found. Transform walks the UTF-8 bytes,
 * decodes the short characters, maps them with ChangeCase and encodes them again with AppendUtf8.
 * The text is set in Start alone, so a key changed afterwards does not reach the element from
 * here.
 */
#include "publisher_kit/wallet/TolvarenLocalizationText.h"

#include "publisher_kit/TolvarenLocalization.h"

#include <platform/core/GameObject.h>
#include <platform/core/Log.h>
#include <platform/data/FieldVisitor.h>
#include <platform/ui/Graphic.h>
#include <platform/ui/Widgets.h>

#include <tuple>

namespace
{
// VisitFields hands this table to the visitor together with the field, so a new enumerator needs a
// row here to have a name.
constexpr platform::EnumEntry<TolvarenLocalizationText::TextTransformation> kTransformationNames[] = {
    {"AsIs", TolvarenLocalizationText::TextTransformation::AsIs},
    {"ToLower", TolvarenLocalizationText::TextTransformation::ToLower},
    {"ToUpper", TolvarenLocalizationText::TextTransformation::ToUpper},
};

// The other case of one code point, for the alphabets of the publisher's table; others unchanged.
char32_t ChangeCase(char32_t aCode, bool aUpper)
{
    // Zero means "not in this range"; no real result can be zero, since the smallest one is 'A'
    // (65).
    const auto shift = [&](char32_t aLowFirst, char32_t aLowLast, char32_t aDistance) -> char32_t {
        if (aUpper && aCode >= aLowFirst && aCode <= aLowLast)
            return aCode - aDistance;
        if (!aUpper && aCode >= aLowFirst - aDistance && aCode <= aLowLast - aDistance)
            return aCode + aDistance;
        return 0;
    };
    if (aCode == U'\u00F7' || aCode == U'\u00D7')
        return aCode; // the division and multiplication signs sit between the Latin-1 letters
    // Each row is the first and last small letter and the distance down to its capital: U+0451
    // minus 80 is U+0401. U+00DF and U+00FF lie outside the rows and stay as they are.
    for (const auto& [first, last, distance] : {std::tuple<char32_t, char32_t, char32_t>{U'a', U'z', 32},
                                                {U'\u00E0', U'\u00FE', 32},
                                                {U'\u0430', U'\u044F', 32},
                                                {U'\u0450', U'\u045F', 80}})
        if (const char32_t changed = shift(first, last, distance))
            return changed;
    return aCode;
}

// Takes codes below 0x10000, as there is no four-byte form here.
void AppendUtf8(std::string& aOut, char32_t aCode)
{
    if (aCode < 0x80)
        aOut.push_back(static_cast<char>(aCode));
    else if (aCode < 0x800)
    {
        aOut.push_back(static_cast<char>(0xC0 | (aCode >> 6)));
        aOut.push_back(static_cast<char>(0x80 | (aCode & 0x3F)));
    }
    else
    {
        aOut.push_back(static_cast<char>(0xE0 | (aCode >> 12)));
        aOut.push_back(static_cast<char>(0x80 | ((aCode >> 6) & 0x3F)));
        aOut.push_back(static_cast<char>(0x80 | (aCode & 0x3F)));
    }
}
} // namespace

std::string TolvarenLocalizationText::Transform(std::string_view aText, TextTransformation aTransformation)
{
    if (aTransformation == TextTransformation::AsIs)
        return std::string(aText);
    const bool upper = aTransformation == TextTransformation::ToUpper;
    std::string out;
    // Enough for the whole result: a changed letter keeps its byte count, so the output never
    // grows.
    out.reserve(aText.size());
    for (std::size_t i = 0; i < aText.size();)
    {
        const auto byte = static_cast<unsigned char>(aText[i]);
        // Only one- and two-byte characters have a case here; longer ones and broken bytes are copied.
        if (byte < 0x80)
        {
            AppendUtf8(out, ChangeCase(byte, upper));
            ++i;
        }
        else if ((byte & 0xE0) == 0xC0 && i + 1 < aText.size() &&
                 (static_cast<unsigned char>(aText[i + 1]) & 0xC0) == 0x80)
        {
            // Five bits come from the lead byte and six from the next: C3 A9 gives 0xE9, which in
            // upper case becomes 0xC9 and is written as C3 89.
            const char32_t code = (static_cast<char32_t>(byte & 0x1F) << 6) |
                                  (static_cast<unsigned char>(aText[i + 1]) & 0x3F);
            // A pair that decodes below 0x80 skips the case change and comes out as one byte.
            AppendUtf8(out, code < 0x80 ? code : ChangeCase(code, upper));
            i += 2;
        }
        else
        {
            // A three-byte character passes here once per byte, so it arrives whole.
            out.push_back(aText[i]);
            ++i;
        }
    }
    return out;
}

// Keeps an element found earlier; otherwise a Text wins over a UILabel when the object has both.
bool TolvarenLocalizationText::FindTextElement()
{
    if (_text.Get() || _label.Get())
        return true;
    _text = gameObject().GetComponent<platform::Text>();
    if (!_text.Get())
        _label = gameObject().GetComponent<platform::UILabel>();
    return _text.Get() || _label.Get();
}

void TolvarenLocalizationText::Start()
{
    const std::string text = Transform(TolvarenLocalization::GetLocalizedText(key), textTransformation);
    if (!FindTextElement())
    {
        platform::LogError(name(), "No Text component attached!!");
        return;
    }
    if (platform::Text* element = _text.Get())
        element->SetText(text);
    else if (platform::UILabel* label = _label.Get())
        label->SetText(text);
}

void TolvarenLocalizationText::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("key", key);
    aVisitor.Field("textTransformation", textTransformation, kTransformationNames);
}
