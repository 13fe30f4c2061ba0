/*
 * Holds text helpers for blank tests, hexadecimal colours, display names, numbers and paths,
 * together with a small evaluator for dotted member paths. Eval walks from a given object through
 * its properties and fields, or, without an object, looks up a type in a registry filled by
 * RegisterType and asks it for a static member. That registry is shared by the whole process, so a
 * type must be registered before a path naming it is evaluated. Evaluation failures are returned
 * as false and reported through Fail if logging is wanted.
 */
#include "framework/StringExtension.h"

#include "TextScan.h"

#include <charconv>
#include <map>
#include <stdexcept>
#include <vector>

namespace
{

bool IsSpace(char aChar)
{
    return aChar == ' ' || aChar == '\t' || aChar == '\n' || aChar == '\r' || aChar == '\v' || aChar == '\f';
}

bool IsUpper(char aChar)
{
    return aChar >= 'A' && aChar <= 'Z';
}

bool IsDigit(char aChar)
{
    return aChar >= '0' && aChar <= '9';
}

char ToUpper(char aChar)
{
    return aChar >= 'a' && aChar <= 'z' ? static_cast<char>(aChar - 'a' + 'A') : aChar;
}

// Built on first use, so types can be registered even while other static objects are being
// initialised. The transparent comparator allows a lookup by string_view without building a
// string.
std::map<std::string, ZilStaticMembers, std::less<>>& Types()
{
    static std::map<std::string, ZilStaticMembers, std::less<>> types;
    return types;
}


} // namespace

bool StringExtension::IsNullOrEmpty(const char* aStr, bool aTrimSpaces)
{
    // The null test must come first, because a string_view cannot be built from a null pointer.
    return aStr == nullptr || IsNullOrEmpty(std::string_view(aStr), aTrimSpaces);
}

bool StringExtension::IsNullOrEmpty(std::string_view aStr, bool aTrimSpaces)
{
    if (aTrimSpaces)
    {
        // Trimming the front is enough: a text of nothing but white space is used up from there.
        while (!aStr.empty() && IsSpace(aStr.front()))
            aStr.remove_prefix(1);
    }
    return aStr.empty();
}

int StringExtension::HexToInt(char aHexValue)
{
    const int value = text_scan::HexDigitValue(aHexValue);
    if (value >= 0)
        return value;
    throw std::invalid_argument(std::string("Not a hexadecimal digit: '") + aHexValue + "'");
}

platform::Color StringExtension::HexToColor(std::string_view aHex)
{
    if (!aHex.empty() && aHex.front() == '#')
        aHex.remove_prefix(1);
    // Checks the length on each access, so a text with fewer than three digits throws instead of
    // reading past the end. Positions count after the '#' has been removed.
    auto digit = [&](std::size_t aAt) {
        if (aAt >= aHex.size())
            throw std::invalid_argument("Colour text is too short: \"" + std::string(aHex) + "\"");
        return HexToInt(aHex[aAt]);
    };
    platform::Color color;
    // Six or more characters are read as pairs, fewer as the short form with one digit per
    // channel.
    if (aHex.size() > 5)
    {
        color.r = static_cast<float>(digit(0) * 16 + digit(1)) / 255.0f;
        color.g = static_cast<float>(digit(2) * 16 + digit(3)) / 255.0f;
        color.b = static_cast<float>(digit(4) * 16 + digit(5)) / 255.0f;
        color.a = aHex.size() == 8 ? static_cast<float>(digit(6) * 16 + digit(7)) / 255.0f : 1.0f;
    }
    else
    {
        // Multiplying by 17 doubles the digit: 'F' gives 255 and '8' gives 136, the same as "FF"
        // and "88".
        color.r = static_cast<float>(digit(0) * 17) / 255.0f;
        color.g = static_cast<float>(digit(1) * 17) / 255.0f;
        color.b = static_cast<float>(digit(2) * 17) / 255.0f;
        color.a = aHex.size() == 4 ? static_cast<float>(digit(3) * 17) / 255.0f : 1.0f;
    }
    return color;
}

// Turns an identifier into a label by starting words at capitals, digit runs and underscores:
// "myValue2_x" becomes "My Value 2 x". Capitals in a row are each split off, so "ABTest" becomes
// "A B Test".
std::string StringExtension::Nicify(std::string_view aStr)
{
    // One buffer serves all calls, so calls must not overlap; the caller receives a copy.
    static std::string builder;
    if (aStr.empty())
    {
        return "";
    }
    builder.clear();
    builder += ToUpper(aStr[0]);
    for (std::size_t i = 1; i < aStr.size(); ++i)
    {
        const char c = aStr[i];
        const char p = aStr[i - 1];
        if (c == ' ')
        {
            builder += c;
            continue;
        }
        if (c == '_')
        {
            builder += ' ';
            continue;
        }
        // After an underscore or space the gap is already there, so "m_Name" gives "M Name" with a
        // single space.
        if (IsUpper(c) && p != '_' && p != ' ')
            builder += ' ';
        else if (IsDigit(c) && p != ' ' && p != '_' && !IsDigit(p))
            builder += ' ';
        builder += c;
    }
    return builder;
}

// Only an empty text gives aDefaultValue. Anything else that is not plain digits with at most one
// point gives 0, including signs, exponents and spaces.
float StringExtension::ToFloat(std::string_view aStr, float aDefaultValue)
{
    if (aStr.empty())
    {
        return aDefaultValue;
    }
    int digits = 0;
    int points = 0;
    for (char c : aStr)
    {
        if (IsDigit(c))
            ++digits;
        else if (c == '.')
            ++points;
        else
            return 0.0f;
    }
    if (digits == 0 || points > 1)
    {
        return 0.0f;
    }
    float value = 0.0f;
    // The scan above left only digits and one point, so the end pointer needs no check. A value
    // out of range gives 0.
    const auto result = std::from_chars(aStr.data(), aStr.data() + aStr.size(), value, std::chars_format::fixed);
    return result.ec == std::errc() ? value : 0.0f;
}

int StringExtension::LastIndexOfAnySlash(std::string_view aStr)
{
    std::size_t at = aStr.rfind('/');
    // Backslashes count only when there is no forward slash at all: "a/b\c" gives 1.
    if (at == std::string_view::npos)
        at = aStr.rfind('\\');
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// Without a trailing separator the result has none, and with one it keeps one: "a/b/c" gives
// "a/b", while "a/b/" gives "a/".
std::string StringExtension::Parent(std::string_view aDir)
{
    if (aDir.size() <= 1)
        return std::string(aDir);
    const char separator = aDir.find('/') != std::string_view::npos ? '/' : '\\';
    const std::size_t last = aDir.rfind(separator);
    if (last == std::string_view::npos)
        return std::string(aDir);
    if (last != aDir.size() - 1)
        return std::string(aDir.substr(0, last));
    // last is at least 1 here, because the text has two or more characters and ends in the
    // separator, so last - 1 cannot wrap.
    const std::size_t before = aDir.rfind(separator, last - 1);
    if (before == std::string_view::npos)
        return std::string(aDir);
    return std::string(aDir.substr(0, before + 1));
}

std::string StringExtension::FileOrDirectoryName(std::string_view aPath)
{
    if (aPath.size() < 2)
        return std::string(aPath);
    int slash = LastIndexOfAnySlash(aPath);
    const std::size_t dot = aPath.rfind('.');
    // A dot counts as an extension only after the last slash, so "a.b/c" gives "c". The cut lies
    // behind the slash, which keeps its index valid.
    if (dot != std::string_view::npos && static_cast<int>(dot) > slash)
        aPath = aPath.substr(0, dot);
    // A trailing slash is dropped and the search repeated: "dir/sub/" gives "sub".
    if (slash >= 0 && static_cast<std::size_t>(slash) == aPath.size() - 1)
    {
        aPath = aPath.substr(0, static_cast<std::size_t>(slash));
        slash = LastIndexOfAnySlash(aPath);
    }
    return slash < 0 ? std::string(aPath) : std::string(aPath.substr(static_cast<std::size_t>(slash) + 1));
}

void StringExtension::RegisterType(std::string_view aFullName, ZilStaticMembers aMembers)
{
    // The first registration of a name wins; a later one is ignored until UnregisterType removes
    // the first.
    Types().try_emplace(std::string(aFullName), std::move(aMembers));
}

void StringExtension::UnregisterType(std::string_view aFullName)
{
    if (auto found = Types().find(aFullName); found != Types().end())
        Types().erase(found);
}

void StringExtension::Fail(std::string_view aStr, std::string_view aMessage, bool aLogErrors)
{
    if (!aLogErrors)
        return;
    // There is no stack trace to print; the path evaluated stands in its place.
    const std::string report = "EvalAsProperty error (" + std::string(aMessage) + ")\n  at EvalAsProperty(\"" +
                               std::string(aStr) + "\")";
    A::Error(report, "StringExtension");
}

// aOut is written only on success.
bool StringExtension::Eval(std::string_view aStr, const ZilPropertySource* aObj, bool aLogErrors, std::any& aOut)
{
    const std::vector<std::string_view> parts = text_scan::SplitAt(aStr, '.');
    if (aObj != nullptr)
    {
        const ZilPropertySource* current = aObj;
        for (std::size_t i = 0; i < parts.size(); ++i)
        {
            if (current == nullptr)
            {
                Fail(aStr, "Object reference not set to an instance of an object.", aLogErrors);
                return false;
            }
            std::any value;
            // A property hides a field of the same name.
            if (!current->TryGetProperty(parts[i], value) && !current->TryGetField(parts[i], value))
            {
                Fail(aStr, "No property or field '" + std::string(parts[i]) + "'", aLogErrors);
                return false;
            }
            if (i + 1 == parts.size())
            {
                aOut = std::move(value);
                return true;
            }
            // any_cast matches the exact type, so a nested object must be stored as const
            // ZilPropertySource*; a pointer to a derived class would count as having no members.
            const auto* next = std::any_cast<const ZilPropertySource*>(&value);
            if (next == nullptr && value.has_value())
            {
                Fail(aStr, "'" + std::string(parts[i]) + "' has no members", aLogErrors);
                return false;
            }
            // The pointer is copied out before value is destroyed, so the object itself must
            // outlive the walk. A null or empty value is reported in the next round.
            current = next != nullptr ? *next : nullptr;
        }
        return false;
    }
    std::string typeName;
    if (parts.size() == 1)
    {
        typeName = std::string(parts[0]);
    }
    else
    {
        // Everything before the last dot names the type: "Game.Config.Speed" asks type
        // "Game.Config" for "Speed". A text without a dot serves as both type and member name.
        typeName = std::string(aStr.substr(0, aStr.rfind('.')));
    }
    const auto type = Types().find(typeName);
    if (type == Types().end())
    {
        Fail(aStr, "Type " + typeName + " could not be found in any of the domain assemblies", aLogErrors);
        return false;
    }
    const std::string_view member = parts.back();
    std::any value;
    // Either accessor may be unset, so each is tested before its call.
    const bool found = (type->second.Property && type->second.Property(member, value)) ||
                       (type->second.Field && type->second.Field(member, value));
    if (!found)
    {
        Fail(aStr, "No static property or field '" + std::string(member) + "' on " + typeName, aLogErrors);
        return false;
    }
    aOut = std::move(value);
    return true;
}
