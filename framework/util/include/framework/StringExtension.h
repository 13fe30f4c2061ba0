// Text helpers: emptiness, colour and number texts, display names of identifiers, path pieces, and reading
// a value by a dotted member path.
//
// HexToColor and HexToInt throw std::invalid_argument for a character that is not a hexadecimal digit or a
// text too short for its form. Nicify shares one builder: main thread only.
#pragma once

#include "framework/A.h"

#include "platform/core/Math.h"

#include <any>
#include <functional>
#include <string>
#include <string_view>

// An object whose public properties and fields EvalAsProperty can read by name. C++ has no reflection,
// so a type lists what it exposes; a value that leads further along a path is a const
// ZilPropertySource* (null is "none").
class ZilPropertySource
{
public:
    virtual ~ZilPropertySource() = default;
    // True when the object has a property of that name; aOut receives its value.
    virtual bool TryGetProperty(std::string_view aName, std::any& aOut) const = 0;
    virtual bool TryGetField(std::string_view, std::any&) const { return false; }
};

// The static members of one type, registered by full name for paths without an object.
struct ZilStaticMembers
{
    std::function<bool(std::string_view aName, std::any& aOut)> Property;
    std::function<bool(std::string_view aName, std::any& aOut)> Field;
};

class StringExtension
{
public:
    StringExtension() = delete;

    // True when aStr is null or empty (white space at both ends trimmed first when aTrimSpaces).
    static bool IsNullOrEmpty(const char* aStr, bool aTrimSpaces = false);
    static bool IsNullOrEmpty(std::string_view aStr, bool aTrimSpaces = false);

    // "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA" ("#" optional) to a colour; alpha 1 unless given.
    static platform::Color HexToColor(std::string_view aHex);
    static int HexToInt(char aHexValue);

    // A display form of an identifier: myValue_x2 gives "My Value x 2", ABC gives "A B C".
    static std::string Nicify(std::string_view aStr);

    // aDefaultValue for an empty text; else digits with at most one decimal point ("C" format, no sign,
    // no white space); any other text gives 0.
    static float ToFloat(std::string_view aStr, float aDefaultValue);

    // The last "/", else the last "\", else -1.
    static int LastIndexOfAnySlash(std::string_view aStr);
    // a/b/c gives a/b; a/b/c/ gives a/b/ (a trailing separator is kept).
    static std::string Parent(std::string_view aDir);
    // a/b/c.txt gives c; a/b/ gives b.
    static std::string FileOrDirectoryName(std::string_view aPath);

    // Reads a value along a dotted path. With aObj, each part is a property (else a field) of the current
    // value. Without, all parts but the last name a registered type and the last its static property (else
    // field); a one-part path names both. Any failure gives T's default and, when aLogErrors, one A::Error
    // with sender "StringExtension"; a final value of none gives the default silently.
    template <class T>
    static T EvalAsProperty(std::string_view aStr, const ZilPropertySource* aObj, bool aLogErrors = true)
    {
        std::any value;
        if (!Eval(aStr, aObj, aLogErrors, value) || !value.has_value())
        {
            return T{};
        }
        if (const T* typed = std::any_cast<T>(&value))
        {
            return *typed;
        }
        if (const auto* source = std::any_cast<const ZilPropertySource*>(&value); source && *source == nullptr)
        {
            return T{};
        }
        Fail(aStr, "Specified cast is not valid.", aLogErrors);
        return T{};
    }

    // Makes a type's static members reachable by its full name; the first registration of a name wins.
    static void RegisterType(std::string_view aFullName, ZilStaticMembers aMembers);
    static void UnregisterType(std::string_view aFullName);

private:
    static bool Eval(std::string_view aStr, const ZilPropertySource* aObj, bool aLogErrors, std::any& aOut);
    static void Fail(std::string_view aStr, std::string_view aMessage, bool aLogErrors);
};
