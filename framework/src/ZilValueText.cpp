/*
 * Converts numbers, booleans, vectors, quaternions and colors to text and back, without using the
 * locale. Number readers trim the text, check it character by character and, for floating point,
 * build a clean string that ConvertClean passes to from_chars. Vector and quaternion readers cut
 * the text with Split and read each part with ParseFloat, while colors go through hexadecimal
 * pairs or ParseFloatWithExponent. Bad input gives an empty optional in some readers and a default
 * value in others, so check which one a caller relies on.
 */
#include "framework/ZilValueText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace
{

// The range from tab to carriage return also covers line feed, vertical tab and form feed.
bool IsNumberSpace(char aC)
{
    return aC == ' ' || (aC >= '\t' && aC <= '\r');
}

// Only narrows the view, so the result points into the caller's text and must not outlive it.
std::string_view TrimNumberSpace(std::string_view aText)
{
    while (!aText.empty() && IsNumberSpace(aText.front()))
    {
        aText.remove_prefix(1);
    }
    while (!aText.empty() && IsNumberSpace(aText.back()))
    {
        aText.remove_suffix(1);
    }
    return aText;
}

bool IsDigit(char aC)
{
    return aC >= '0' && aC <= '9';
}

// Folds only the letters A to Z; other bytes must match exactly.
bool EqualsIgnoreCase(std::string_view aA, std::string_view aB)
{
    if (aA.size() != aB.size())
    {
        return false;
    }
    for (std::size_t i = 0; i < aA.size(); ++i)
    {
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(aA[i]) != lower(aB[i]))
        {
            return false;
        }
    }
    return true;
}

template <class T> std::optional<T> SpecialFloat(std::string_view aTrimmed)
{
    // Expects text that is already trimmed. Only these full words count, in any letter case: "inf"
    // and "-NaN" give an empty optional.
    if (EqualsIgnoreCase(aTrimmed, "NaN"))
    {
        return std::numeric_limits<T>::quiet_NaN();
    }
    if (EqualsIgnoreCase(aTrimmed, "Infinity") || EqualsIgnoreCase(aTrimmed, "+Infinity"))
    {
        return std::numeric_limits<T>::infinity();
    }
    if (EqualsIgnoreCase(aTrimmed, "-Infinity"))
    {
        return -std::numeric_limits<T>::infinity();
    }
    return std::nullopt;
}

// Reads "[sign]digits[.digits][e[sign]digits]" held in aClean (already stripped of everything else).
template <class T> std::optional<T> ConvertClean(const std::string& aClean, bool aExponent)
{
    T value{};
    const auto format = aExponent ? std::chars_format::general : std::chars_format::fixed;
    // from_chars accepts a leading minus but no leading plus, so both callers leave the plus out
    // of aClean.
    const auto result = std::from_chars(aClean.data(), aClean.data() + aClean.size(), value, format);
    if (result.ec == std::errc::result_out_of_range)
    {
        // Overflow does not read; underflow reads as zero. Both end in 0 for the caller.
        return T{0};
    }
    // The pointer check demands that the whole string was read, not just a valid start.
    if (result.ec != std::errc() || result.ptr != aClean.data() + aClean.size())
    {
        return std::nullopt;
    }
    return value;
}

// The lenient form: leading or trailing sign, one currency sign, decimal point, no exponent.
template <class T> std::optional<T> ParseLenient(std::string_view aText)
{
    std::string text(aText);
    // A comma counts as a decimal point, not as a group separator: "1,5" reads as 1.5, while
    // "1,234.5" gets two points and is refused.
    std::replace(text.begin(), text.end(), ',', '.');
    const std::string_view trimmed = TrimNumberSpace(text);
    if (const auto special = SpecialFloat<T>(trimmed))
    {
        return special;
    }
    std::size_t i = 0;
    // sign and currency are shared by the loops before and after the digits, so each may appear
    // once in total: "5-" reads as -5, "-5-" is refused.
    char sign = 0;
    bool currency = false;
    while (i < trimmed.size())
    {
        const char c = trimmed[i];
        if ((c == '-' || c == '+') && sign == 0)
        {
            sign = c;
        }
        else if (c == '$' && !currency)
        {
            currency = true;
        }
        else
        {
            break;
        }
        ++i;
    }
    std::string clean;
    clean.reserve(trimmed.size() + 2);
    bool digits = false;
    bool point = false;
    for (; i < trimmed.size(); ++i)
    {
        const char c = trimmed[i];
        if (IsDigit(c))
        {
            digits = true;
            clean.push_back(c);
        }
        else if (c == '.' && !point)
        {
            point = true;
            clean.push_back(c);
        }
        else
        {
            break;
        }
    }
    // Refuses a lone "." or "$", and also guarantees that clean is not empty when front() is
    // called below.
    if (!digits)
    {
        return std::nullopt;
    }
    while (i < trimmed.size())
    {
        const char c = trimmed[i];
        if ((c == '-' || c == '+') && sign == 0)
        {
            sign = c;
        }
        else if (c == '$' && !currency)
        {
            currency = true;
        }
        else
        {
            // Anything else after the number refuses the whole text, including a second point or
            // the "e" of an exponent.
            return std::nullopt;
        }
        ++i;
    }
    // The zero must go in before the minus, since the test looks at the first character: "-.5"
    // becomes ".5", "0.5", then "-0.5".
    if (clean.front() == '.')
    {
        clean.insert(clean.begin(), '0');
    }
    if (sign == '-')
    {
        clean.insert(clean.begin(), '-');
    }
    return ConvertClean<T>(clean, false);
}

template <class T> std::optional<T> ParseInteger(std::string_view aText)
{
    const std::string_view trimmed = TrimNumberSpace(aText);
    std::size_t i = 0;
    bool negative = false;
    if (i < trimmed.size() && (trimmed[i] == '-' || trimmed[i] == '+'))
    {
        negative = trimmed[i] == '-';
        ++i;
    }
    // Catches both empty text and a sign with nothing after it.
    if (i == trimmed.size())
    {
        return std::nullopt;
    }
    using U = std::make_unsigned_t<T>;
    // The negative side reaches one further than the positive side: for 32 bits the limits are
    // 2147483648 and 2147483647.
    const U limit = negative ? static_cast<U>(static_cast<U>(std::numeric_limits<T>::max()) + 1U)
                             : static_cast<U>(std::numeric_limits<T>::max());
    U magnitude = 0;
    for (; i < trimmed.size(); ++i)
    {
        const char c = trimmed[i];
        if (!IsDigit(c))
        {
            return std::nullopt;
        }
        const U digit = static_cast<U>(c - '0');
        // Tests before multiplying, so magnitude never wraps. For 32 bits, 214748364 followed by 8
        // is compared with (2147483647 - 8) / 10 = 214748363 and refused; after a minus the bound
        // is 214748364 and the digit fits.
        if (magnitude > (limit - digit) / 10U)
        {
            return std::nullopt;
        }
        magnitude = static_cast<U>(magnitude * 10U + digit);
    }
    if (negative)
    {
        // Negating in the unsigned type lets the smallest value through, whose magnitude does not
        // fit in T.
        return static_cast<T>(static_cast<U>(0U - magnitude));
    }
    return static_cast<T>(magnitude);
}

template <class T> std::string GeneralText(T aValue, int aPrecision)
{
    // NaN and infinity are handled first because to_chars would spell them differently from the
    // words SpecialFloat reads.
    if (std::isnan(aValue))
    {
        return "NaN";
    }
    if (std::isinf(aValue))
    {
        return aValue > 0 ? "Infinity" : "-Infinity";
    }
    char buffer[64];
    // The precision counts significant digits, and the general format turns to an exponent for
    // large or very small values: 16777216 with 7 digits becomes "1.677722e+07", then
    // "1.677722E+07" after the loop.
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), aValue, std::chars_format::general, aPrecision);
    std::string text(buffer, result.ptr);
    for (char& c : text)
    {
        if (c == 'e')
        {
            c = 'E';
        }
    }
    return text;
}

// Maps 0 to 1 onto 0 to 255, clamping what lies outside and rounding exact halves to the even
// number.
std::uint8_t RoundChannel(float aChannel)
{
    // clamp would let NaN through, and converting NaN to an integer is undefined.
    if (std::isnan(aChannel))
    {
        return 0;
    }
    const float clamped = std::clamp(aChannel, 0.0f, 1.0f);
    const double scaled = static_cast<double>(clamped * 255.0f);
    double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    // An input of 0.5 scales to 127.5; 127 is odd, so it goes up to 128. A scaled value of 126.5
    // would stay at 126.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0))
    {
        whole += 1.0;
    }
    return static_cast<std::uint8_t>(std::clamp(whole, 0.0, 255.0));
}

int HexDigit(char aC)
{
    if (aC >= '0' && aC <= '9')
    {
        return aC - '0';
    }
    if (aC >= 'a' && aC <= 'f')
    {
        return aC - 'a' + 10;
    }
    if (aC >= 'A' && aC <= 'F')
    {
        return aC - 'A' + 10;
    }
    // -1 marks a character that is no hexadecimal digit; HexPair and HexToColor32 test for a
    // negative result.
    return -1;
}

// One or two hexadecimal digits with white space around them.
std::optional<std::uint8_t> HexPair(std::string_view aPair)
{
    const std::string_view digits = TrimNumberSpace(aPair);
    if (digits.empty())
    {
        return std::nullopt;
    }
    int value = 0;
    for (char c : digits)
    {
        const int digit = HexDigit(c);
        if (digit < 0)
        {
            return std::nullopt;
        }
        value = value * 16 + digit;
    }
    // The value fits a byte only because callers pass at most two characters; longer text would
    // lose its high bits.
    return static_cast<std::uint8_t>(value);
}

// Works in one pass, so a match formed by joining the remains is not removed. aPart must not be
// empty, or the index would stop advancing.
void RemoveAll(std::string& aText, std::string_view aPart)
{
    std::string out;
    out.reserve(aText.size());
    std::size_t i = 0;
    while (i < aText.size())
    {
        if (aText.compare(i, aPart.size(), aPart) == 0)
        {
            i += aPart.size();
        }
        else
        {
            out.push_back(aText[i++]);
        }
    }
    aText = std::move(out);
}

} // namespace

// Seven significant digits keep the text short, but some floats need up to nine to read back
// exactly.
std::string ZilValueText::FloatToText(float aValue)
{
    return GeneralText(aValue, 7);
}

std::string ZilValueText::DoubleToText(double aValue)
{
    return GeneralText(aValue, 15);
}

std::string ZilValueText::IntToText(std::int64_t aValue)
{
    return std::to_string(aValue);
}

// Unreadable text gives 0, which the caller cannot tell from a real zero; "1e5" counts as
// unreadable here.
float ZilValueText::ParseFloat(std::string_view aText)
{
    return ParseLenient<float>(aText).value_or(0.0f);
}

double ZilValueText::ParseDouble(std::string_view aText)
{
    return ParseLenient<double>(aText).value_or(0.0);
}

// Empty when the text is not a whole number or does not fit: "1.5" and "2147483648" are both
// refused.
std::optional<std::int32_t> ZilValueText::ParseInt(std::string_view aText)
{
    return ParseInteger<std::int32_t>(aText);
}

std::optional<std::int64_t> ZilValueText::ParseInt64(std::string_view aText)
{
    return ParseInteger<std::int64_t>(aText);
}

// Stricter than ParseLenient about signs and currency, with a sign allowed only in front and no
// "$", but it accepts an exponent. It reports failure instead of returning 0.
std::optional<float> ZilValueText::ParseFloatWithExponent(std::string_view aText)
{
    std::string text(aText);
    std::replace(text.begin(), text.end(), ',', '.');
    const std::string_view trimmed = TrimNumberSpace(text);
    if (const auto special = SpecialFloat<float>(trimmed))
    {
        return special;
    }
    std::size_t i = 0;
    std::string clean;
    if (i < trimmed.size() && (trimmed[i] == '-' || trimmed[i] == '+'))
    {
        if (trimmed[i] == '-')
        {
            clean.push_back('-');
        }
        ++i;
    }
    bool digits = false;
    bool point = false;
    for (; i < trimmed.size(); ++i)
    {
        const char c = trimmed[i];
        if (IsDigit(c))
        {
            digits = true;
        }
        else if (c == '.' && !point)
        {
            point = true;
            // Puts a zero before a leading point, so ".5" is built as "0.5"; in "5." a digit came
            // first and nothing is added.
            if (!digits)
            {
                clean.push_back('0');
            }
        }
        else
        {
            break;
        }
        clean.push_back(c);
    }
    if (!digits)
    {
        return std::nullopt;
    }
    if (i < trimmed.size() && (trimmed[i] == 'e' || trimmed[i] == 'E'))
    {
        clean.push_back('e');
        ++i;
        if (i < trimmed.size() && (trimmed[i] == '-' || trimmed[i] == '+'))
        {
            clean.push_back(trimmed[i++]);
        }
        bool exponentDigits = false;
        for (; i < trimmed.size() && IsDigit(trimmed[i]); ++i)
        {
            exponentDigits = true;
            clean.push_back(trimmed[i]);
        }
        // An exponent mark needs at least one digit after it, so "1e" and "1e+" are refused.
        if (!exponentDigits)
        {
            return std::nullopt;
        }
    }
    // Leftover characters, such as the second point in "1.2.3", refuse the text.
    if (i != trimmed.size())
    {
        return std::nullopt;
    }
    return ConvertClean<float>(clean, true);
}

// Everything except "true" in any letter case is false, including "1" and empty text.
bool ZilValueText::ParseBool(std::string_view aText)
{
    return EqualsIgnoreCase(TrimNumberSpace(aText), "true");
}

std::string ZilValueText::Vec2ToStr(const platform::Vector2& aValue)
{
    return FloatToText(aValue.x) + " " + FloatToText(aValue.y);
}

std::string ZilValueText::Vec3ToStr(const platform::Vector3& aValue)
{
    return FloatToText(aValue.x) + " " + FloatToText(aValue.y) + " " + FloatToText(aValue.z);
}

std::string ZilValueText::QuatToStr(const platform::Quaternion& aValue)
{
    return FloatToText(aValue.x) + " " + FloatToText(aValue.y) + " " + FloatToText(aValue.z) + " " +
           FloatToText(aValue.w);
}

platform::Vector2 ZilValueText::StrToVec2(std::string_view aText)
{
    const auto parts = Split(aText, ' ');
    // Too few parts give the zero vector. Extra parts are ignored, and a part that cannot be read
    // becomes 0 on its own.
    if (parts.size() < 2)
    {
        return {0.0f, 0.0f};
    }
    return {ParseFloat(parts[0]), ParseFloat(parts[1])};
}

platform::Vector3 ZilValueText::StrToVec3(std::string_view aText)
{
    const auto parts = Split(aText, ' ');
    if (parts.size() < 3)
    {
        return {0.0f, 0.0f, 0.0f};
    }
    return {ParseFloat(parts[0]), ParseFloat(parts[1]), ParseFloat(parts[2])};
}

platform::Quaternion ZilValueText::StrToQuat(std::string_view aText)
{
    platform::Quaternion result;
    // These values form the identity rotation, returned whole when there are fewer than four
    // parts.
    result.x = 0.0f;
    result.y = 0.0f;
    result.z = 0.0f;
    result.w = 1.0f;
    const auto parts = Split(aText, ' ');
    if (parts.size() >= 4)
    {
        result.x = ParseFloat(parts[0]);
        result.y = ParseFloat(parts[1]);
        result.z = ParseFloat(parts[2]);
        result.w = ParseFloat(parts[3]);
    }
    return result;
}

platform::Color32 ZilValueText::ToBytes(const platform::Color& aColor)
{
    return {RoundChannel(aColor.r), RoundChannel(aColor.g), RoundChannel(aColor.b), RoundChannel(aColor.a)};
}

// Writes two uppercase digits per channel without a "#". The color (1, 0.5, 0) becomes bytes 255,
// 128, 0 and the text "FF8000".
std::string ZilValueText::ColorToHex(const platform::Color& aColor, bool aIncludeAlpha)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const platform::Color32 bytes = ToBytes(aColor);
    std::string text;
    const auto put = [&](unsigned char aByte)
    {
        text.push_back(kDigits[aByte >> 4]);
        text.push_back(kDigits[aByte & 0xF]);
    };
    put(bytes.r);
    put(bytes.g);
    put(bytes.b);
    if (aIncludeAlpha)
    {
        put(bytes.a);
    }
    return text;
}

std::optional<platform::Color32> ZilValueText::HexToColor32(std::string_view aText)
{
    const bool allHex =
        std::all_of(aText.begin(), aText.end(), [](char c) { return HexDigit(c) >= 0; });
    // A "#" anywhere selects the hexadecimal form. Without it, the text must be exactly 6 or 8
    // hexadecimal digits; the rest is read as numbers split by spaces.
    const bool isHex =
        aText.find('#') != std::string_view::npos || ((aText.size() == 6 || aText.size() == 8) && allHex);
    if (isHex)
    {
        std::string digits(aText);
        RemoveAll(digits, "0x");
        RemoveAll(digits, "#");
        // Short forms such as "#F80" are refused, which also keeps the substr offsets below within
        // the string.
        if (digits.size() < 6)
        {
            return std::nullopt;
        }
        const auto r = HexPair(std::string_view(digits).substr(0, 2));
        const auto g = HexPair(std::string_view(digits).substr(2, 2));
        const auto b = HexPair(std::string_view(digits).substr(4, 2));
        // Alpha is opaque unless exactly eight digits remain after the prefixes are removed.
        std::optional<std::uint8_t> a = static_cast<std::uint8_t>(255);
        if (digits.size() == 8)
        {
            a = HexPair(std::string_view(digits).substr(6, 2));
        }
        if (!r || !g || !b || !a)
        {
            return std::nullopt;
        }
        return platform::Color32{*r, *g, *b, *a};
    }
    const auto parts = Split(aText, ' ');
    // Too few numbers give transparent black, unlike bad hexadecimal text, which gives an empty
    // optional.
    if (parts.size() < 4)
    {
        return platform::Color32{0, 0, 0, 0};
    }
    std::uint8_t channels[4];
    for (int i = 0; i < 4; ++i)
    {
        // An unreadable channel counts as 1 and so becomes 255. "1 0.5 0 1" gives 255, 128, 0,
        // 255.
        channels[i] = RoundChannel(ParseFloatWithExponent(parts[static_cast<std::size_t>(i)]).value_or(1.0f));
    }
    return platform::Color32{channels[0], channels[1], channels[2], channels[3]};
}

// Dividing by 255 maps 0 to 0 and 255 to 1, and ToBytes turns the result back into the same bytes.
platform::Color ZilValueText::FromBytes(const platform::Color32& aBytes)
{
    return {aBytes.r / 255.0f, aBytes.g / 255.0f, aBytes.b / 255.0f, aBytes.a / 255.0f};
}

// The parts are views into aText and stay valid only as long as that text does. Neighboring
// separators give an empty part, so "1  2" yields "1", "" and "2", and empty text yields one empty
// part.
std::vector<std::string_view> ZilValueText::Split(std::string_view aText, char aSeparator)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true)
    {
        const std::size_t next = aText.find(aSeparator, start);
        if (next == std::string_view::npos)
        {
            parts.push_back(aText.substr(start));
            return parts;
        }
        parts.push_back(aText.substr(start, next - start));
        // Steps over the separator. When it was the last character, start equals the size, which
        // substr allows, and the final part is empty.
        start = next + 1;
    }
}
