// Text forms of values, shared by the JSON leaves (ZilJSON) and the preference mapping (ZilPlayerPrefs).
//
// Writing always uses the "C" number format (decimal point, "-" for minus), whatever the process
// locale, so a record written on one device reads back on any other. Reading keeps accepting a
// decimal comma, because older saves were written with the device's own number format.
// All functions are pure and thread-safe; none throws.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <platform/core/Math.h>

class ZilValueText
{
public:
    // General format with at most 7 significant digits (float) or 15 (double): 0.5, -12.25, 1E-05,
    // 1E+07; NaN, Infinity and -Infinity for the special values.
    static std::string FloatToText(float aValue);
    static std::string DoubleToText(double aValue);
    static std::string IntToText(std::int64_t aValue);

    // Every "," becomes "."; then optional white space, a leading or trailing sign, one "$",
    // digits with at most one decimal point, white space; no exponent. 0 when it does not read
    // (an overflowing value does not read either). NaN and Infinity read as written.
    static float ParseFloat(std::string_view aText);
    static double ParseDouble(std::string_view aText);

    // White space, an optional leading sign, decimal digits, white space; nullopt when the text does
    // not read or the value is out of range.
    static std::optional<std::int32_t> ParseInt(std::string_view aText);
    static std::optional<std::int64_t> ParseInt64(std::string_view aText);

    // True only for "true" in any letter case, white space around it allowed.
    static bool ParseBool(std::string_view aText);
    static std::string BoolToText(bool aValue) { return aValue ? "True" : "False"; }

    // "x y", "x y z" and "x y z w" with float texts; reading splits at every single space and needs
    // at least 2 (3, 4) parts, else the zero vector (identity quaternion).
    static std::string Vec2ToStr(const platform::Vector2& aValue);
    static std::string Vec3ToStr(const platform::Vector3& aValue);
    static std::string QuatToStr(const platform::Quaternion& aValue);
    static platform::Vector2 StrToVec2(std::string_view aText);
    static platform::Vector3 StrToVec3(std::string_view aText);
    static platform::Quaternion StrToQuat(std::string_view aText);

    // The colour text forms of ColorExtension, here so both mappings reach them in one place.
    // Colour bytes: each channel clamped to [0, 1], times 255, rounded half to even.
    static platform::Color32 ToBytes(const platform::Color& aColor);
    // RRGGBB or RRGGBBAA in upper-case hexadecimal, no prefix.
    static std::string ColorToHex(const platform::Color& aColor, bool aIncludeAlpha);
    // A text holding "#" or exactly six or eight hexadecimal digits is hexadecimal ("0x" and "#"
    // removed; alpha 255 unless exactly eight digits remain); any other text is four floats
    // separated by single spaces (a part that does not read counts as 1; fewer than four parts give
    // transparent black). nullopt for a hexadecimal text too short or with a pair that does not read.
    static std::optional<platform::Color32> HexToColor32(std::string_view aText);
    static platform::Color FromBytes(const platform::Color32& aBytes);

    // Split at every occurrence of aSeparator, empty parts kept ("" gives one empty part).
    static std::vector<std::string_view> Split(std::string_view aText, char aSeparator);
};
