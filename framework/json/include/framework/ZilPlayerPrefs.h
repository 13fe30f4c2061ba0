// Records in the preference store: every PlayerPrefsAttribute field of a record's member list
// (ZilMembers.h) is one store entry under the mark's key, in member-list order.
//
// Value forms: text, 32-bit integer and float use the store's own entries; bool is the integer 1 or 0
// (read back true when greater than 0); everything else is a text: 64-bit integers in decimal,
// vectors and quaternions as float texts separated by single spaces (x y z w), colours as RRGGBB
// (alpha is not stored and reads back opaque), enumerations by name, text arrays joined by "|",
// number arrays joined by " ". Date-times and other skipped kinds are neither written nor read.
//
// Serialize never saves the store; the caller does. Deserialize passes the field's current value
// (in stored form) as the default, so an absent key leaves the field as it was. Nothing is reported:
// a value that does not read becomes 0 (numbers, components, elements), the zero vector or identity
// (too few parts), or leaves the field unchanged (an unknown enumeration name, a hexadecimal colour
// text that does not read).
//
// Header-only over platform::PlayerPrefs (the current store): a target that includes it links
// platform_prefs. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <framework/ZilMembers.h>
#include <framework/ZilValueText.h>
#include <platform/prefs/PlayerPrefs.h>

class ZilPlayerPrefs
{
public:
    ZilPlayerPrefs() = delete;

    template <class T> static void Serialize(const T& aObject);
    template <class T> static void Deserialize(T& aObject);

    static std::string Vec2ToStr(const platform::Vector2& aValue) { return ZilValueText::Vec2ToStr(aValue); }
    static std::string Vec3ToStr(const platform::Vector3& aValue) { return ZilValueText::Vec3ToStr(aValue); }
    static std::string QuatToStr(const platform::Quaternion& aValue) { return ZilValueText::QuatToStr(aValue); }
    static platform::Vector2 StrToVec2(std::string_view aText) { return ZilValueText::StrToVec2(aText); }
    static platform::Vector3 StrToVec3(std::string_view aText) { return ZilValueText::StrToVec3(aText); }
    static platform::Quaternion StrToQuat(std::string_view aText) { return ZilValueText::StrToQuat(aText); }
    static float ParseFloat(std::string_view aText) { return ZilValueText::ParseFloat(aText); }
    static double ParseDouble(std::string_view aText) { return ZilValueText::ParseDouble(aText); }

    // The stored text of a text array, a float array and an integer array.
    static std::string JoinTexts(const std::vector<std::string>& aValues);
    static std::string JoinFloats(const std::vector<float>& aValues);
    static std::string JoinInts(const std::vector<std::int32_t>& aValues);
    static std::vector<std::string> SplitTexts(std::string_view aText);
    static std::vector<float> SplitFloats(std::string_view aText);
    static std::vector<std::int32_t> SplitInts(std::string_view aText);

private:
    // The values' texts with aSeparator between them.
    template <class T, class F>
    static std::string Join(const std::vector<T>& aValues, char aSeparator, F aToText);
    // Space-separated numbers, each read with aParse; an empty text holds none.
    template <class T, class F> static std::vector<T> SplitNumbers(std::string_view aText, F aParse);

    struct Writer
    {
        template <class T> void Field(JsonFieldAttribute, const T&) {}
        template <class T> void Field(PlayerPrefsAttribute aMark, const T& aValue);
    };
    struct Reader
    {
        template <class T> void Field(JsonFieldAttribute, T&) {}
        template <class T> void Field(PlayerPrefsAttribute aMark, T& aValue);
    };
};

template <class T> void ZilPlayerPrefs::Serialize(const T& aObject)
{
    Writer writer;
    T::VisitMembers(aObject, writer);
}

template <class T> void ZilPlayerPrefs::Deserialize(T& aObject)
{
    Reader reader;
    T::VisitMembers(aObject, reader);
}

template <class T> void ZilPlayerPrefs::Writer::Field(PlayerPrefsAttribute aMark, const T& aValue)
{
    static_assert(ZilMembersDetail::IsKnownKind<T>,
                  "member type is stored by no mapping: declare ZilSkippedMember<T> to skip it");
    using platform::PlayerPrefs;
    const std::string_view key = aMark.Key;
    if constexpr (std::is_same_v<T, std::string>)
    {
        PlayerPrefs::SetString(key, aValue);
    }
    else if constexpr (std::is_same_v<T, std::int32_t>)
    {
        PlayerPrefs::SetInt(key, aValue);
    }
    else if constexpr (std::is_same_v<T, float>)
    {
        PlayerPrefs::SetFloat(key, aValue);
    }
    else if constexpr (std::is_same_v<T, std::int64_t>)
    {
        PlayerPrefs::SetString(key, ZilValueText::IntToText(aValue));
    }
    else if constexpr (std::is_same_v<T, bool>)
    {
        PlayerPrefs::SetInt(key, aValue ? 1 : 0);
    }
    else if constexpr (std::is_same_v<T, platform::Vector2>)
    {
        PlayerPrefs::SetString(key, Vec2ToStr(aValue));
    }
    else if constexpr (std::is_same_v<T, platform::Vector3>)
    {
        PlayerPrefs::SetString(key, Vec3ToStr(aValue));
    }
    else if constexpr (std::is_same_v<T, platform::Quaternion>)
    {
        PlayerPrefs::SetString(key, QuatToStr(aValue));
    }
    else if constexpr (std::is_same_v<T, platform::Color>)
    {
        PlayerPrefs::SetString(key, ZilValueText::ColorToHex(aValue, false));
    }
    else if constexpr (ZilNamedEnum<T>)
    {
        PlayerPrefs::SetString(key, ZilEnumToText(aValue));
    }
    else if constexpr (std::is_same_v<T, std::vector<std::string>>)
    {
        PlayerPrefs::SetString(key, JoinTexts(aValue));
    }
    else if constexpr (std::is_same_v<T, std::vector<float>>)
    {
        PlayerPrefs::SetString(key, JoinFloats(aValue));
    }
    else if constexpr (std::is_same_v<T, std::vector<std::int32_t>>)
    {
        PlayerPrefs::SetString(key, JoinInts(aValue));
    }
    else
    {
        // Kinds the store mapping skips: date-times and layer masks.
    }
}

template <class T> void ZilPlayerPrefs::Reader::Field(PlayerPrefsAttribute aMark, T& aValue)
{
    static_assert(ZilMembersDetail::IsKnownKind<T>,
                  "member type is stored by no mapping: declare ZilSkippedMember<T> to skip it");
    using platform::PlayerPrefs;
    const std::string_view key = aMark.Key;
    if constexpr (std::is_same_v<T, std::string>)
    {
        aValue = PlayerPrefs::GetString(key, aValue);
    }
    else if constexpr (std::is_same_v<T, std::int32_t>)
    {
        aValue = PlayerPrefs::GetInt(key, aValue);
    }
    else if constexpr (std::is_same_v<T, float>)
    {
        aValue = PlayerPrefs::GetFloat(key, aValue);
    }
    else if constexpr (std::is_same_v<T, std::int64_t>)
    {
        aValue = ZilValueText::ParseInt64(PlayerPrefs::GetString(key, ZilValueText::IntToText(aValue))).value_or(0);
    }
    else if constexpr (std::is_same_v<T, bool>)
    {
        aValue = PlayerPrefs::GetInt(key, aValue ? 1 : 0) > 0;
    }
    else if constexpr (std::is_same_v<T, platform::Vector2>)
    {
        aValue = StrToVec2(PlayerPrefs::GetString(key, Vec2ToStr(aValue)));
    }
    else if constexpr (std::is_same_v<T, platform::Vector3>)
    {
        aValue = StrToVec3(PlayerPrefs::GetString(key, Vec3ToStr(aValue)));
    }
    else if constexpr (std::is_same_v<T, platform::Quaternion>)
    {
        aValue = StrToQuat(PlayerPrefs::GetString(key, QuatToStr(aValue)));
    }
    else if constexpr (std::is_same_v<T, platform::Color>)
    {
        const auto bytes = ZilValueText::HexToColor32(PlayerPrefs::GetString(key, ZilValueText::ColorToHex(aValue, false)));
        if (bytes)
        {
            aValue = ZilValueText::FromBytes(*bytes);
        }
    }
    else if constexpr (ZilNamedEnum<T>)
    {
        if (const auto parsed = ZilEnumFromText<T>(PlayerPrefs::GetString(key, ZilEnumToText(aValue))))
        {
            aValue = *parsed;
        }
    }
    else if constexpr (std::is_same_v<T, std::vector<std::string>>)
    {
        aValue = SplitTexts(PlayerPrefs::GetString(key, JoinTexts(aValue)));
    }
    else if constexpr (std::is_same_v<T, std::vector<float>>)
    {
        aValue = SplitFloats(PlayerPrefs::GetString(key, JoinFloats(aValue)));
    }
    else if constexpr (std::is_same_v<T, std::vector<std::int32_t>>)
    {
        aValue = SplitInts(PlayerPrefs::GetString(key, JoinInts(aValue)));
    }
    else
    {
        // Kinds the store mapping skips: date-times and layer masks.
    }
}

template <class T, class F>
std::string ZilPlayerPrefs::Join(const std::vector<T>& aValues, char aSeparator, F aToText)
{
    std::string text;
    for (std::size_t i = 0; i < aValues.size(); ++i)
    {
        if (i > 0)
        {
            text += aSeparator;
        }
        text += aToText(aValues[i]);
    }
    return text;
}

inline std::string ZilPlayerPrefs::JoinTexts(const std::vector<std::string>& aValues)
{
    return Join(aValues, '|', [](const std::string& aText) -> const std::string& { return aText; });
}

inline std::string ZilPlayerPrefs::JoinFloats(const std::vector<float>& aValues)
{
    return Join(aValues, ' ', [](float aValue) { return ZilValueText::FloatToText(aValue); });
}

inline std::string ZilPlayerPrefs::JoinInts(const std::vector<std::int32_t>& aValues)
{
    return Join(aValues, ' ', [](std::int32_t aValue) { return ZilValueText::IntToText(aValue); });
}

inline std::vector<std::string> ZilPlayerPrefs::SplitTexts(std::string_view aText)
{
    std::vector<std::string> values;
    for (const auto part : ZilValueText::Split(aText, '|'))
    {
        values.emplace_back(part);
    }
    return values;
}

template <class T, class F> std::vector<T> ZilPlayerPrefs::SplitNumbers(std::string_view aText, F aParse)
{
    std::vector<T> values;
    if (aText.empty())
    {
        return values;
    }
    for (const auto part : ZilValueText::Split(aText, ' '))
    {
        values.push_back(aParse(part));
    }
    return values;
}

inline std::vector<float> ZilPlayerPrefs::SplitFloats(std::string_view aText)
{
    return SplitNumbers<float>(aText, [](std::string_view aPart) { return ZilValueText::ParseFloat(aPart); });
}

inline std::vector<std::int32_t> ZilPlayerPrefs::SplitInts(std::string_view aText)
{
    return SplitNumbers<std::int32_t>(
        aText, [](std::string_view aPart) { return ZilValueText::ParseInt(aPart).value_or(0); });
}
