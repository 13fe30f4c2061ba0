// ZilJSON::Serialize and ZilJSON::Deserialize: a record's JsonFieldAttribute fields (ZilMembers.h) to and
// from an object node, field by field in member-list order. Included by ZilJSON.h.
#pragma once

#include <framework/ZilJSON.h>

namespace ZilJSONDetail
{
// Writes a record's JSON-marked fields into an object node and reads them back, choosing the
// conversion for each field at compile time from its static type. Serialize creates the node and
// hands this visitor to the record's VisitMembers, whose Field calls fill it. Deserialize runs the
// same member list with DeserializeVisitor, which overwrites a field in place only when its key
// has an entry. Both sides must therefore handle a type in matching forms, or a written value will
// not read back.
struct SerializeVisitor
{
    ZilJSONObject& object;

    // Takes the store-marked entries of a shared member list, so the list compiles for this
    // visitor too. A field listed under both marks arrives twice and is written once.
    template <class T> void Field(PlayerPrefsAttribute, const T&) {}

    template <class T> void Field(JsonFieldAttribute aMark, const T& aValue)
    {
        // Passes for kinds that only the preference store handles, such as std::int64_t; those
        // reach the empty last branch and get no JSON entry.
        static_assert(ZilMembersDetail::IsKnownKind<T>,
                      "member type is stored by no mapping: declare ZilSkippedMember<T> to skip it");
        const std::string_view key = aMark.Key;
        if constexpr (std::is_same_v<T, std::string>)
        {
            object.Item(key)->Value(aValue);
        }
        else if constexpr (std::is_same_v<T, std::int32_t>)
        {
            object.Item(key)->AsInt(aValue);
        }
        else if constexpr (std::is_same_v<T, float>)
        {
            object.Item(key)->AsFloat(aValue);
        }
        else if constexpr (std::is_same_v<T, bool>)
        {
            object.Item(key)->AsBool(aValue);
        }
        else if constexpr (std::is_same_v<T, platform::Vector2>)
        {
            object.Item(key)->AsVector2(aValue);
        }
        else if constexpr (std::is_same_v<T, platform::Vector3>)
        {
            object.Item(key)->AsVector3(aValue);
        }
        else if constexpr (std::is_same_v<T, platform::Quaternion>)
        {
            object.Item(key)->AsQuaternion(aValue);
        }
        else if constexpr (std::is_same_v<T, platform::Color>)
        {
            object.Item(key)->AsColor(aValue);
        }
        else if constexpr (ZilNamedEnum<T>)
        {
            // A value missing from the name table is written as its number, so 7 without a name
            // becomes "7", which ZilEnumFromText accepts on reading.
            object.Item(key)->Value(ZilEnumToText(aValue));
        }
        else if constexpr (ZilLayerMaskField<T>)
        {
            auto array = std::make_shared<ZilJSONArray>();
            // The cast keeps the bit pattern of an unsigned mask: layer 31 alone, 0x80000000, is
            // passed as -2147483648.
            for (auto& name : ZilLayerMask::MaskToNames(static_cast<std::int32_t>(aValue.value)))
            {
                array->Add(std::make_shared<ZilJSONData>(std::move(name)));
            }
            object.Item(key, array);
        }
        else if constexpr (std::is_same_v<T, std::vector<float>> || std::is_same_v<T, std::vector<std::int32_t>>)
        {
            auto array = std::make_shared<ZilJSONArray>();
            for (const auto element : aValue)
            {
                array->Add(std::make_shared<ZilJSONData>(element));
            }
            // Runs for an empty vector as well, attaching an array without elements instead of
            // leaving the key out.
            object.Item(key, array);
        }
        else
        {
            // Kinds the JSON mapping does not store (64-bit integers, text arrays, date-times).
        }
    }
};

struct DeserializeVisitor
{
    // Borrowed from the node given to Deserialize, which has to outlive the visit.
    ZilJSONItem& data;

    template <class T> void Field(PlayerPrefsAttribute, T&) {}

    template <class T> void Field(JsonFieldAttribute aMark, T& aValue)
    {
        static_assert(ZilMembersDetail::IsKnownKind<T>,
                      "member type is stored by no mapping: declare ZilSkippedMember<T> to skip it");
        // Kinds without a JSON form skip even the lookup and keep their current value, matching
        // the empty branch in SerializeVisitor.
        if constexpr (ZilMembersDetail::IsJsonKind<T>)
        {
            const ZilJSONNode entry = data.Item(aMark.Key);
            // A missing entry keeps what the field already held, so defaults set before
            // Deserialize survive.
            if (!entry)
            {
                return;
            }
            if constexpr (std::is_same_v<T, std::string>)
            {
                aValue = entry->Value();
            }
            else if constexpr (std::is_same_v<T, std::int32_t>)
            {
                aValue = entry->AsInt();
            }
            else if constexpr (std::is_same_v<T, float>)
            {
                aValue = entry->AsFloat();
            }
            else if constexpr (std::is_same_v<T, bool>)
            {
                aValue = entry->AsBool();
            }
            else if constexpr (std::is_same_v<T, platform::Vector2>)
            {
                aValue = entry->AsVector2();
            }
            else if constexpr (std::is_same_v<T, platform::Vector3>)
            {
                aValue = entry->AsVector3();
            }
            else if constexpr (std::is_same_v<T, platform::Quaternion>)
            {
                aValue = entry->AsQuaternion();
            }
            else if constexpr (std::is_same_v<T, platform::Color>)
            {
                aValue = entry->AsColor();
            }
            else if constexpr (ZilNamedEnum<T>)
            {
                // Text that is neither a listed name nor a number within the underlying type's
                // range leaves the field unchanged. Names match by case: with only "Close" listed,
                // "close" is rejected.
                if (const auto parsed = ZilEnumFromText<T>(entry->Value()))
                {
                    aValue = *parsed;
                }
            }
            else if constexpr (ZilLayerMaskField<T>)
            {
                std::vector<std::string> names;
                if (const auto array = entry->AsArray())
                {
                    for (const auto& element : array->Items())
                    {
                        names.push_back(element->Value());
                    }
                }
                // Assigned even if no array was found; the mask is then the one NamesToMask gives
                // for an empty list, not the previous value.
                aValue.value = static_cast<decltype(aValue.value)>(ZilLayerMask::NamesToMask(names));
            }
            else if constexpr (std::is_same_v<T, std::vector<float>>)
            {
                // Clearing first makes the entry replace the default instead of extending it: {1,
                // 2} read from [3] ends as {3}. An entry that yields no array leaves the vector
                // empty, unlike an absent key.
                aValue.clear();
                if (const auto array = entry->AsArray())
                {
                    for (const auto& element : array->Items())
                    {
                        aValue.push_back(element->AsFloat());
                    }
                }
            }
            else if constexpr (std::is_same_v<T, std::vector<std::int32_t>>)
            {
                // Same replacement rule as for floats, with each element read through AsInt.
                aValue.clear();
                if (const auto array = entry->AsArray())
                {
                    for (const auto& element : array->Items())
                    {
                        aValue.push_back(element->AsInt());
                    }
                }
            }
        }
    }
};
} // namespace ZilJSONDetail

template <class T> std::shared_ptr<ZilJSONObject> ZilJSON::Serialize(const T& aObject)
{
    auto object = std::make_shared<ZilJSONObject>();
    ZilJSONDetail::SerializeVisitor visitor{*object};
    // The visitor is a named variable because VisitMembers takes it by non-const reference; T
    // deduces as const in the list, so the record cannot be altered here.
    T::VisitMembers(aObject, visitor);
    return object;
}

template <class T> T& ZilJSON::Deserialize(const ZilJSONNode& aData, T& aObject)
{
    // Must precede the dereference below; a null node returns the record untouched.
    if (!aData)
    {
        return aObject;
    }
    ZilJSONDetail::DeserializeVisitor visitor{*aData};
    T::VisitMembers(aObject, visitor);
    return aObject;
}
