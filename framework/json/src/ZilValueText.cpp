/*
 * Converts numbers, booleans, vectors, quaternions and colours to and from text. Floating-point
 * reading is lenient and falls back to 0, while integer reading is strict and returns nothing on
 * bad input. Vectors and quaternions are written as numbers joined by single spaces, and reading
 * splits on the space and runs each part through ParseFloat. Colour work is mostly handed to
 * ColorExtension. The number code compares characters directly and uses from_chars and to_chars,
 * so the locale has no effect.
 */
#include "framework/ZilValueText.h"

#include "framework/ColorExtension.h"

#include "TextScan.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace
{

bool IsNumberSpace(char aC)
{
    return aC == ' ' || (aC >= '\t' && aC <= '\r');
}

// Returns a view into the caller's text, so that text must outlive the result.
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

// Folds only A to Z; other bytes must match exactly.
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

// Expects trimmed text. An empty result means "not a special word", and the caller goes on to read
// digits.
template <class T> std::optional<T> SpecialFloat(std::string_view aTrimmed)
{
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
    // The fixed format doesn't take an exponent, so reading would stop at the "e" and the end
    // check below would refuse the text.
    const auto format = aExponent ? std::chars_format::general : std::chars_format::fixed;
    const auto result = std::from_chars(aClean.data(), aClean.data() + aClean.size(), value, format);
    if (result.ec == std::errc::result_out_of_range)
    {
        // Overflow does not read; underflow reads as zero. Both end in 0 for the caller.
        return T{0};
    }
    // The whole text has to be used up; a number followed by leftovers doesn't count.
    if (result.ec != std::errc() || result.ptr != aClean.data() + aClean.size())
    {
        return std::nullopt;
    }
    return value;
}

// The lenient form: leading or trailing sign, one currency sign, decimal point, no exponent.
template <class T> std::optional<T> ParseLenient(std::string_view aText)
{
    // A copy is needed because commas are rewritten as points. The trimmed view looks into this
    // copy, so it must stay alive and unchanged until parsing ends. "1,5" reads as 1.5, but
    // "1,234.5" gets two points and is refused.
    std::string text(aText);
    std::replace(text.begin(), text.end(), ',', '.');
    const std::string_view trimmed = TrimNumberSpace(text);
    if (const auto special = SpecialFloat<T>(trimmed))
    {
        return special;
    }
    std::size_t i = 0;
    char sign = 0;
    bool currency = false;
    // One sign and one currency mark each, before or after the digits.
    const auto takeMark = [&sign, &currency](char c)
    {
        if ((c == '-' || c == '+') && sign == 0)
        {
            sign = c;
            return true;
        }
        if (c == '$' && !currency)
        {
            currency = true;
            return true;
        }
        return false;
    };
    // Marks may come in either order, so "-$5" and "$-5" both give -5.
    while (i < trimmed.size() && takeMark(trimmed[i]))
    {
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
    // Text such as "." or "-" stops here. Past this point clean holds at least one character,
    // which the front() call below relies on.
    if (!digits)
    {
        return std::nullopt;
    }
    // Only marks not used earlier may follow the digits: "5-" gives -5, while "-5-" is refused
    // because the sign is already taken.
    for (; i < trimmed.size(); ++i)
    {
        if (!takeMark(trimmed[i]))
        {
            return std::nullopt;
        }
    }
    if (clean.front() == '.')
    {
        clean.insert(clean.begin(), '0');
    }
    // Only a minus is put back, since from_chars doesn't accept a leading plus.
    if (sign == '-')
    {
        clean.insert(clean.begin(), '-');
    }
    return ConvertClean<T>(clean, false);
}

// Accepts an optional leading sign followed by nothing but digits, with white space allowed around
// the whole. Points, currency marks and values outside the range of T give an empty result.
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
    if (i == trimmed.size())
    {
        return std::nullopt;
    }
    using U = std::make_unsigned_t<T>;
    // The negative side reaches one further than the positive: for 32 bits the limit is 2147483648
    // with a minus and 2147483647 without.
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
        // Tests before multiplying, so magnitude can't wrap around. At the last digit of
        // "2147483648" magnitude is 214748364 and (2147483647 - 8) / 10 is 214748363, so it is
        // refused. With a minus the right side is 214748364 and the digit is accepted.
        if (magnitude > (limit - digit) / 10U)
        {
            return std::nullopt;
        }
        magnitude = static_cast<U>(magnitude * 10U + digit);
    }
    if (negative)
    {
        // Negating in the unsigned type avoids signed overflow for the lowest value, whose
        // magnitude doesn't fit in T.
        return static_cast<T>(static_cast<U>(0U - magnitude));
    }
    return static_cast<T>(magnitude);
}

// aPrecision counts significant digits, not decimals, and the general format drops trailing zeros.
// NaN and infinities are handled first so that they get the spellings SpecialFloat reads.
template <class T> std::string GeneralText(T aValue, int aPrecision)
{
    if (std::isnan(aValue))
    {
        return "NaN";
    }
    if (std::isinf(aValue))
    {
        return aValue > 0 ? "Infinity" : "-Infinity";
    }
    // Ample for the 7 and 15 digits used below; a much larger precision would need a larger
    // buffer.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), aValue, std::chars_format::general, aPrecision);
    std::string text(buffer, result.ptr);
    for (char& c : text)
    {
        // Exponents are written with a capital letter, as in "1E+10".
        if (c == 'e')
        {
            c = 'E';
        }
    }
    return text;
}

} // namespace

std::string ZilValueText::FloatToText(float aValue)
{
    // Seven digits hide the rounding noise of a float: 0.1f gives "0.1" and 1234.56789f gives
    // "1234.568".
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

// Unreadable text gives 0, so the caller can't tell it from a real zero. ParseInt keeps the two
// apart.
float ZilValueText::ParseFloat(std::string_view aText)
{
    return ParseLenient<float>(aText).value_or(0.0f);
}

double ZilValueText::ParseDouble(std::string_view aText)
{
    return ParseLenient<double>(aText).value_or(0.0);
}

std::optional<std::int32_t> ZilValueText::ParseInt(std::string_view aText)
{
    return ParseInteger<std::int32_t>(aText);
}

std::optional<std::int64_t> ZilValueText::ParseInt64(std::string_view aText)
{
    return ParseInteger<std::int64_t>(aText);
}

// Only the word "true", in any case and with white space around it, counts; "1" and "yes" give
// false.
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

// Fewer than two parts give the zero vector and parts after the second are ignored. A part that
// can't be read becomes 0 on its own, so "1 x" gives (1, 0).
platform::Vector2 ZilValueText::StrToVec2(std::string_view aText)
{
    const auto parts = Split(aText, ' ');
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

// Starts from the identity rotation and replaces it only when at least four parts are present. The
// order is x, y, z, w, matching QuatToStr.
platform::Quaternion ZilValueText::StrToQuat(std::string_view aText)
{
    platform::Quaternion result;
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
    return {ColorExtension::ToByte(aColor.r), ColorExtension::ToByte(aColor.g), ColorExtension::ToByte(aColor.b),
            ColorExtension::ToByte(aColor.a)};
}

std::string ZilValueText::ColorToHex(const platform::Color& aColor, bool aIncludeAlpha)
{
    return ColorExtension::ToHex(aColor, aIncludeAlpha);
}

// Turns the invalid_argument exception into an empty result; other exceptions still reach the
// caller.
std::optional<platform::Color32> ZilValueText::HexToColor32(std::string_view aText)
{
    try
    {
        return ColorExtension::ToColor(aText);
    }
    catch (const std::invalid_argument&)
    {
        return std::nullopt;
    }
}

platform::Color ZilValueText::FromBytes(const platform::Color32& aBytes)
{
    // The float divisor keeps this from being integer division: 255 gives 1, 51 gives 0.2 and 0
    // gives 0.
    return {aBytes.r / 255.0f, aBytes.g / 255.0f, aBytes.b / 255.0f, aBytes.a / 255.0f};
}

// The parts are views, not copies, so the text must outlive them.
std::vector<std::string_view> ZilValueText::Split(std::string_view aText, char aSeparator)
{
    return text_scan::SplitAt(aText, aSeparator);
}
