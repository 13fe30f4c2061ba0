// Enumeration functions over the name tables of ZilMembers.h (ZilEnumNames<T>::Table, declaration order).
#pragma once

#include "framework/ZilMembers.h"
#include "framework/ZilRandom.h"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// An enumeration as a value: its names and values in declaration order.
struct ZilEnumType
{
    std::vector<std::string_view> Names;
    std::vector<std::int64_t> Values;
};

class ZilEnum
{
public:
    ZilEnum() = delete;

    template <ZilNamedEnum T> static std::span<const ZilEnumName<T>> Entries()
    {
        return std::span<const ZilEnumName<T>>(ZilEnumNames<T>::Table);
    }

    template <ZilNamedEnum T> static ZilEnumType TypeOf()
    {
        ZilEnumType type;
        for (const auto& entry : Entries<T>())
        {
            type.Names.push_back(entry.Name);
            type.Values.push_back(static_cast<std::int64_t>(entry.Value));
        }
        return type;
    }

    template <ZilNamedEnum T> static std::vector<T> GetValues()
    {
        std::vector<T> values;
        for (const auto& entry : Entries<T>())
        {
            values.push_back(entry.Value);
        }
        return values;
    }

    // The names of all values, in declaration order.
    template <ZilNamedEnum T> static std::vector<std::string> GetStringValues()
    {
        return GetStringValues(TypeOf<T>());
    }
    static std::vector<std::string> GetStringValues(const ZilEnumType& aType)
    {
        return std::vector<std::string>(aType.Names.begin(), aType.Names.end());
    }

    // The value at index ZilRandom::Range(0, count - 1).
    template <ZilNamedEnum T> static T GetRandomValue()
    {
        const auto entries = Entries<T>();
        return entries[static_cast<std::size_t>(ZilRandom::Range(0, static_cast<int>(entries.size()) - 1))].Value;
    }

    // The value named by aValue (exact name, or a decimal number); aDefaultValue when it names none.
    template <ZilNamedEnum T> static T Parse(std::string_view aValue, T aDefaultValue)
    {
        const auto parsed = ZilEnumFromText<T>(aValue);
        return parsed ? *parsed : aDefaultValue;
    }
    // Throws std::invalid_argument when the text names no value (a programming error at the call site).
    template <ZilNamedEnum T> static T Parse(std::string_view aValue)
    {
        const auto parsed = ZilEnumFromText<T>(aValue);
        if (!parsed)
        {
            throw std::invalid_argument("Requested value '" + std::string(aValue) + "' was not found.");
        }
        return *parsed;
    }
};
