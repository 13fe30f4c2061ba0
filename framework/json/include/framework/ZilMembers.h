// Member lists: the compile-time stand-in for field reflection.
//
// A record that travels through JSON (ZilJSON::Serialize / Deserialize) or the preference store
// (ZilPlayerPrefs) declares one static member list. It names each marked field once, in declaration
// order, with the mark that carries the field's key:
//
//     struct LevelData
//     {
//         int LevelIndex = 0;
//         LevelModeId LevelMode = LevelModeId::Close;
//
//         template <class TSelf, class TVisitor> static void VisitMembers(TSelf& aSelf, TVisitor& aVisitor)
//         {
//             aVisitor.Field(JsonFieldAttribute{"LevelIndex"}, aSelf.LevelIndex);
//             aVisitor.Field(JsonFieldAttribute{"LevelMode"}, aSelf.LevelMode);
//         }
//     };
//
// TSelf is the record or const record, so one list serves reading and writing. Each mapping visits
// only the fields with its own mark (JSON: JsonFieldAttribute, store: PlayerPrefsAttribute) and picks
// the codec from the field's static type. A field marked for both is listed once per mark. Fields
// of a base record are visited by calling the base's list from the derived one (usually first).
//
// A field type that no mapping stores fails to compile unless ZilSkippedMember<T> says it is skipped
// on purpose (the date-time is, as the save record's firstLaunchDate needs).
//
// Enumerations carry a name table through ZilEnumNames<E>; names are the texts written and read
// (exact and case-sensitive; names spelled with a Cyrillic capital Es keep it).
#pragma once

#include <array>
#include <chrono>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <platform/core/Math.h>

// The JSON key of a field (the mark ZilJSON::Serialize and ZilJSON::Deserialize look for).
struct JsonFieldAttribute
{
    std::string_view Key;
};

// The preference key of a field (the mark ZilPlayerPrefs looks for).
struct PlayerPrefsAttribute
{
    std::string_view Key;
};

template <class E> struct ZilEnumName
{
    E Value;
    std::string_view Name;
};

// Specialise for every enumeration a record stores:
//     template <> struct ZilEnumNames<LevelModeId>
//     {
//         static constexpr ZilEnumName<LevelModeId> Table[] = {{LevelModeId::Close, "Close"}, ...};
//     };
template <class E> struct ZilEnumNames;

template <class E>
concept ZilNamedEnum = std::is_enum_v<E> && requires { ZilEnumNames<E>::Table; };

// Name of a value; a value outside the table is written as its decimal number, which the reader
// accepts too.
template <ZilNamedEnum E> std::string ZilEnumToText(E aValue)
{
    for (const auto& entry : ZilEnumNames<E>::Table)
    {
        if (entry.Value == aValue)
        {
            return std::string(entry.Name);
        }
    }
    return std::to_string(static_cast<long long>(static_cast<std::underlying_type_t<E>>(aValue)));
}

namespace ZilMembersDetail
{
// Decimal number with an optional sign, nothing else, within [aMin, aMax].
inline std::optional<long long> ParseEnumNumber(std::string_view aText, long long aMin, unsigned long long aMax)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < aText.size() && (aText[i] == '-' || aText[i] == '+'))
    {
        negative = aText[i] == '-';
        ++i;
    }
    if (i == aText.size())
    {
        return std::nullopt;
    }
    unsigned long long magnitude = 0;
    for (; i < aText.size(); ++i)
    {
        const char c = aText[i];
        if (c < '0' || c > '9')
        {
            return std::nullopt;
        }
        if (magnitude > (std::numeric_limits<unsigned long long>::max() - 9) / 10)
        {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + static_cast<unsigned long long>(c - '0');
    }
    if (negative)
    {
        const unsigned long long limit = aMin < 0 ? 0ULL - static_cast<unsigned long long>(aMin) : 0ULL;
        if (magnitude > limit)
        {
            return std::nullopt;
        }
        return magnitude == 0 ? 0LL : static_cast<long long>(0ULL - magnitude);
    }
    if (magnitude > aMax || magnitude > static_cast<unsigned long long>(std::numeric_limits<long long>::max()))
    {
        return std::nullopt;
    }
    return static_cast<long long>(magnitude);
}
} // namespace ZilMembersDetail

// Exact, case-sensitive name, or a decimal number; nullopt when neither.
template <ZilNamedEnum E> std::optional<E> ZilEnumFromText(std::string_view aText)
{
    for (const auto& entry : ZilEnumNames<E>::Table)
    {
        if (entry.Name == aText)
        {
            return entry.Value;
        }
    }
    using U = std::underlying_type_t<E>;
    const auto number = ZilMembersDetail::ParseEnumNumber(
        aText, static_cast<long long>(std::numeric_limits<U>::min()),
        static_cast<unsigned long long>(std::numeric_limits<U>::max()));
    if (!number)
    {
        return std::nullopt;
    }
    return static_cast<E>(static_cast<U>(*number));
}

// Field types that are declared in a member list but stored by neither mapping.
template <class T> struct ZilSkippedMember : std::false_type
{
};
template <class TClock, class TDuration>
struct ZilSkippedMember<std::chrono::time_point<TClock, TDuration>> : std::true_type
{
};

// A physics layer mask (platform::LayerMask, or any type shaped like it: a 32-bit `value` and the
// layer-name lookups), written in JSON as the names of its set layers through ZilLayerMask.
template <class T>
concept ZilLayerMaskField = requires(T& aMask) {
    { aMask.value } -> std::convertible_to<std::uint32_t>;
    { T::NameToLayer(std::string_view()) } -> std::convertible_to<int>;
};

namespace ZilMembersDetail
{
template <class T> inline constexpr bool IsJsonKind =
    std::is_same_v<T, std::string> || std::is_same_v<T, std::int32_t> || std::is_same_v<T, float> ||
    std::is_same_v<T, bool> || std::is_same_v<T, platform::Vector2> || std::is_same_v<T, platform::Vector3> ||
    std::is_same_v<T, platform::Quaternion> || std::is_same_v<T, platform::Color> || ZilNamedEnum<T> ||
    ZilLayerMaskField<T> || std::is_same_v<T, std::vector<float>> ||
    std::is_same_v<T, std::vector<std::int32_t>>;

template <class T> inline constexpr bool IsPrefsKind =
    std::is_same_v<T, std::string> || std::is_same_v<T, std::int32_t> || std::is_same_v<T, float> ||
    std::is_same_v<T, std::int64_t> || std::is_same_v<T, bool> || std::is_same_v<T, platform::Vector2> ||
    std::is_same_v<T, platform::Vector3> || std::is_same_v<T, platform::Quaternion> ||
    std::is_same_v<T, platform::Color> || ZilNamedEnum<T> || std::is_same_v<T, std::vector<std::string>> ||
    std::is_same_v<T, std::vector<float>> || std::is_same_v<T, std::vector<std::int32_t>>;

// Every field of a member list must be of a kind some mapping knows, or be declared skipped.
template <class T> inline constexpr bool IsKnownKind = IsJsonKind<T> || IsPrefsKind<T> || ZilSkippedMember<T>::value;
} // namespace ZilMembersDetail
