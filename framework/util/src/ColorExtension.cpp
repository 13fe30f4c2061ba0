/*
 * Converts colours between float channels, bytes, hexadecimal text and HSV. Text is read in one of
 * two forms: hexadecimal pairs, where a bad pair throws, or four floats split at spaces, where bad
 * input falls back to a default. Float channels become bytes through ToByte, which clamps first,
 * so out-of-range numbers cannot wrap. Brightness and saturation changes share one helper that
 * goes to HSV, scales a single component and comes back. Nothing is kept between calls.
 */
#include "framework/ColorExtension.h"

#include "TextScan.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace
{

constexpr char kHexDigits[] = "0123456789ABCDEF";

bool IsHexDigit(char aChar)
{
    return text_scan::HexDigitValue(aChar) >= 0;
}

bool IsSpace(char aChar)
{
    return aChar == ' ' || aChar == '\t' || aChar == '\n' || aChar == '\r' || aChar == '\v' || aChar == '\f';
}

void AppendByte(std::string& aOut, unsigned char aByte)
{
    // The high four bits go first: 200 is 0xC8, so 'C' is appended and then '8'.
    aOut += kHexDigits[aByte >> 4];
    aOut += kHexDigits[aByte & 0x0F];
}

// One pair of characters as a hexadecimal number, white space allowed around it.
unsigned char ReadPair(std::string_view aText, std::size_t aAt)
{
    // substr throws when aAt lies past the end; ToColor checks the length before it asks for a
    // pair.
    std::string_view pair = aText.substr(aAt, 2);
    while (!pair.empty() && IsSpace(pair.front()))
        pair.remove_prefix(1);
    while (!pair.empty() && IsSpace(pair.back()))
        pair.remove_suffix(1);
    // The emptiness test is needed because all_of is true for an empty range, so a pair of blanks
    // would otherwise read as 0.
    if (pair.empty() || !std::all_of(pair.begin(), pair.end(), IsHexDigit))
    {
        throw std::invalid_argument("Colour text has a pair that is not hexadecimal: \"" + std::string(aText) + "\"");
    }
    // At most two digits are left, so the result fits a byte. A lone digit counts as the low one:
    // "A " gives 10.
    int value = 0;
    for (char c : pair)
        value = value * 16 + text_scan::HexDigitValue(c);
    return static_cast<unsigned char>(value);
}

// Copies aText without the occurrences of aWhat, matching case exactly. aWhat must not be empty,
// since an empty match would never move the position forward.
std::string RemoveAll(std::string_view aText, std::string_view aWhat)
{
    std::string out;
    out.reserve(aText.size());
    std::size_t at = 0;
    while (at < aText.size())
    {
        if (aText.substr(at, aWhat.size()) == aWhat)
        {
            at += aWhat.size();
            continue;
        }
        out += aText[at++];
    }
    return out;
}

// A float with a decimal point or a decimal comma (texts written with a device's own number format use
// the comma); nullopt when the whole part does not read.
std::optional<float> ReadFloat(std::string_view aPart)
{
    std::string text(aPart);
    // from_chars ignores the locale and knows only the point, so a comma has to be replaced first.
    std::replace(text.begin(), text.end(), ',', '.');
    std::string_view view = text;
    while (!view.empty() && IsSpace(view.front()))
        view.remove_prefix(1);
    while (!view.empty() && IsSpace(view.back()))
        view.remove_suffix(1);
    // from_chars accepts a leading minus but no plus, so the plus is dropped by hand.
    if (!view.empty() && view.front() == '+')
        view.remove_prefix(1);
    float value = 0.0f;
    const auto result = std::from_chars(view.data(), view.data() + view.size(), value);
    // The end pointer must reach the end of the text, otherwise "0.5x" would pass as 0.5. A number
    // too large for a float fails through ec.
    if (view.empty() || result.ec != std::errc() || result.ptr != view.data() + view.size() || std::isnan(value))
    {
        return std::nullopt;
    }
    return value;
}

} // namespace

unsigned char ColorExtension::ToByte(float aChannel)
{
    // Written so that NaN reads as 0 rather than reaching the integer conversion.
    const float clamped = !(aChannel > 0.0f) ? 0.0f : (aChannel > 1.0f ? 1.0f : aChannel);
    // Rounds to nearest with ties to even under the default mode: 0.5 becomes 127.5 and then 128.
    return static_cast<unsigned char>(std::nearbyint(clamped * 255.0f));
}

std::string ColorExtension::ToHex(platform::Color32 aColor, bool aIncludeAlpha)
{
    std::string out;
    out.reserve(8);
    AppendByte(out, aColor.r);
    AppendByte(out, aColor.g);
    AppendByte(out, aColor.b);
    if (aIncludeAlpha)
    {
        AppendByte(out, aColor.a);
    }
    return out;
}

std::string ColorExtension::ToHex(const platform::Color& aColor, bool aIncludeAlpha)
{
    return ToHex(platform::Color32{ToByte(aColor.r), ToByte(aColor.g), ToByte(aColor.b), ToByte(aColor.a)},
                 aIncludeAlpha);
}

// Six or eight bare hexadecimal digits, or any text with a '#', take the pair form; everything
// else is read as floats. "#FF8000" gives 255, 128, 0 and alpha 255.
platform::Color32 ColorExtension::ToColor(std::string_view aHex)
{
    const bool plainHex =
        (aHex.size() == 6 || aHex.size() == 8) && std::all_of(aHex.begin(), aHex.end(), IsHexDigit);
    if (plainHex || aHex.find('#') != std::string_view::npos)
    {
        // The inner result is a temporary that lives until the end of this statement, so the outer
        // call can read it through a view.
        const std::string digits = RemoveAll(RemoveAll(aHex, "0x"), "#");
        if (digits.size() < 6)
        {
            throw std::invalid_argument("Colour text is too short: \"" + std::string(aHex) + "\"");
        }
        platform::Color32 color;
        color.r = ReadPair(digits, 0);
        color.g = ReadPair(digits, 2);
        color.b = ReadPair(digits, 4);
        // Alpha is read only at exactly eight characters; with any other length it is opaque and
        // the characters after the sixth are ignored.
        color.a = digits.size() == 8 ? ReadPair(digits, 6) : 255;
        return color;
    }
    const std::vector<std::string_view> parts = text_scan::SplitAt(aHex, ' ');
    // Two spaces in a row produce an empty part that counts here. Too few parts give transparent
    // black instead of an exception.
    if (parts.size() < 4)
    {
        return platform::Color32{0, 0, 0, 0};
    }
    unsigned char channels[4];
    for (int i = 0; i < 4; ++i)
    {
        // A part that does not read counts as 1 and so becomes 255; parts after the fourth are
        // ignored.
        channels[i] = ToByte(ReadFloat(parts[static_cast<std::size_t>(i)]).value_or(1.0f));
    }
    return platform::Color32{channels[0], channels[1], channels[2], channels[3]};
}

void ColorExtension::RGBToHSV(const platform::Color& aColor, float& aHue, float& aSaturation, float& aValue)
{
    const float maxChannel = std::max({aColor.r, aColor.g, aColor.b});
    const float minChannel = std::min({aColor.r, aColor.g, aColor.b});
    const float delta = maxChannel - minChannel;
    aValue = maxChannel;
    // The test avoids dividing by zero for black.
    aSaturation = maxChannel > 0.0f ? delta / maxChannel : 0.0f;
    // Greys have no hue, and the divisions below need a delta above zero, so they leave here with
    // hue 0.
    if (delta <= 0.0f)
    {
        aHue = 0.0f;
        return;
    }
    float hue;
    if (maxChannel == aColor.r)
        hue = (aColor.g - aColor.b) / delta;
    else if (maxChannel == aColor.g)
        hue = 2.0f + (aColor.b - aColor.r) / delta;
    else
        hue = 4.0f + (aColor.r - aColor.g) / delta;
    hue /= 6.0f;
    // Only the red branch can go negative. For (1, 0, 0.5) it gives -0.5, then about -0.083, which
    // wraps to about 0.917.
    if (hue < 0.0f)
        hue += 1.0f;
    aHue = hue;
}

platform::Color ColorExtension::HSVToRGB(float aHue, float aSaturation, float aValue)
{
    if (aSaturation <= 0.0f)
    {
        return {aValue, aValue, aValue, 1.0f};
    }
    // Only the fraction of the hue counts, so 1.25 and -0.75 both act as 0.25.
    const float h = (aHue - std::floor(aHue)) * 6.0f;
    // For a tiny negative hue the fraction can round up to 1 and h to 6; the remainder brings that
    // back to sector 0.
    const int sector = static_cast<int>(std::floor(h)) % 6;
    const float f = h - std::floor(h);
    const float p = aValue * (1.0f - aSaturation);
    const float q = aValue * (1.0f - aSaturation * f);
    const float t = aValue * (1.0f - aSaturation * (1.0f - f));
    switch (sector)
    {
    case 0:
        return {aValue, t, p, 1.0f};
    case 1:
        return {q, aValue, p, 1.0f};
    case 2:
        return {p, aValue, t, 1.0f};
    case 3:
        return {p, q, aValue, 1.0f};
    case 4:
        return {t, p, aValue, 1.0f};
    // Sector 5, from magenta back to red. Hue 0.917 with full saturation and value has f near 0.5,
    // which gives about (1, 0, 0.5).
    default:
        return {aValue, p, q, 1.0f};
    }
}

namespace
{
enum class HsvChannel
{
    Saturation,
    Value,
};

// One of saturation or value times aFactor, clamped to [0, 1]; the alpha is aAlpha when given, else 1.
platform::Color ScaleHsvChannel(const platform::Color& aColor, HsvChannel aChannel, float aFactor,
                                std::optional<float> aAlpha)
{
    float h, s, v;
    ColorExtension::RGBToHSV(aColor, h, s, v);
    // A reference, so the clamped product lands directly in s or v before the conversion back. A
    // grey has saturation 0 and stays grey whatever the factor.
    float& channel = aChannel == HsvChannel::Saturation ? s : v;
    channel = std::clamp(channel * aFactor, 0.0f, 1.0f);
    platform::Color result = ColorExtension::HSVToRGB(h, s, v);
    result.a = aAlpha.value_or(1.0f);
    return result;
}
} // namespace

platform::Color ColorExtension::ChangeBrightness(const platform::Color& aColor, float aBrightnessFactor,
                                                 std::optional<float> aAlpha)
{
    return ScaleHsvChannel(aColor, HsvChannel::Value, aBrightnessFactor, aAlpha);
}

platform::Color ColorExtension::ChangeSaturation(const platform::Color& aColor, float aSaturationFactor,
                                                 std::optional<float> aAlpha)
{
    return ScaleHsvChannel(aColor, HsvChannel::Saturation, aSaturationFactor, aAlpha);
}
