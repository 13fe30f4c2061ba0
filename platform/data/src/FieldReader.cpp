/*
 * Fills the editor fields of a component or record from parsed JSON, with the component's
 * VisitFields driving the reader through one call per field. The same object is read in two
 * passes, Values and then References, and Lookup decides whether a field takes part in the current
 * one. Lists and records take part in both, each opening a nested reader that carries a longer
 * path prefix and a greater depth, and whose error count is added to its parent's. Names asked for
 * in the Values pass are remembered, so ReportUnknownKeys has to run after the fields were
 * visited.
 */
#include "FieldIO.h"

#include <platform/core/Component.h>
#include <platform/core/GameObject.h>
#include <platform/core/Log.h>
#include <platform/core/Math.h>
#include <platform/data/ComponentRegistry.h>
#include <platform/data/Template.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace platform::data
{

namespace
{

// Gives the wording for "expected X, got Y" errors. The three numeric storage types share one
// phrase, because the distinction means nothing to someone editing the file.
std::string_view KindName(const Json& aValue)
{
    switch (aValue.type())
    {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return "a bool";
    case Json::value_t::string:
        return "a string";
    case Json::value_t::array:
        return "an array";
    case Json::value_t::object:
        return "an object";
    case Json::value_t::number_float:
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return "a number";
    default:
        return "an unsupported value";
    }
}

// Returns 0 to 15, or -1 for any other character, which callers must test before combining digits.
int HexDigit(char aChar)
{
    if (aChar >= '0' && aChar <= '9')
        return aChar - '0';
    if (aChar >= 'a' && aChar <= 'f')
        return aChar - 'a' + 10;
    if (aChar >= 'A' && aChar <= 'F')
        return aChar - 'A' + 10;
    return -1;
}

// "#RRGGBB" or "#RRGGBBAA".
bool ParseHexColor(std::string_view aText, Color32& aOut)
{
    if ((aText.size() != 7 && aText.size() != 9) || aText[0] != '#')
        return false;
    // Alpha starts at 255, so the six-digit form is opaque.
    unsigned char bytes[4] = {0, 0, 0, 255};
    // Here i counts digits after the '#', two per byte. "#FF8000" runs with i = 0, 2, 4 and gives
    // 255, 128, 0 with alpha 255; the nine-character form adds i = 6 for alpha. aOut is assigned
    // only after all digits passed.
    for (std::size_t i = 0; i + 1 < aText.size(); i += 2)
    {
        const int hi = HexDigit(aText[i + 1]);
        const int lo = HexDigit(aText[i + 2]);
        if (hi < 0 || lo < 0)
            return false;
        bytes[i / 2] = static_cast<unsigned char>(hi * 16 + lo);
    }
    aOut = {bytes[0], bytes[1], bytes[2], bytes[3]};
    return true;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// JsonFieldReader

JsonFieldReader::JsonFieldReader(const Json& aFields, ReadPass aPass, ReadEnvironment& aEnv,
                                 const FieldSite& aSite, std::string aPrefix, int aDepth)
    : _fields(aFields), _pass(aPass), _env(aEnv), _site(aSite), _prefix(std::move(aPrefix)), _depth(aDepth)
{
}

// Finds the JSON value for a field, or null when the key is absent or belongs to the other pass,
// which callers treat as "leave the field alone". A key holding JSON null is present and does
// return a pointer. The pointer refers into the parsed document, so that must outlive the reader.
const Json* JsonFieldReader::Lookup(std::string_view aName, bool aThisPass)
{
    // A list element is visited under an empty name, and its value is the element itself, not a
    // member of _fields. It is not recorded as seen, since it is no key.
    if (_element && aName.empty())
        return aThisPass ? _element : nullptr;
    // The name is recorded before the pass is tested. A reference field is thus known in the
    // Values pass although it is read later, and is not reported as unknown.
    if (_pass == ReadPass::Values)
        _seen.emplace_back(aName);
    if (!aThisPass || !_fields.is_object())
        return nullptr;
    auto it = _fields.find(aName);
    return it == _fields.end() ? nullptr : &*it;
}

// Builds paths such as "stages[2].speed": a list element appends its index without a dot, and a
// named field gets a dot only when something precedes it.
std::string JsonFieldReader::FieldPath(std::string_view aName) const
{
    std::string path = _prefix;
    if (_element && aName.empty())
        path += _elementName;
    else
    {
        if (!path.empty())
            path += '.';
        path += aName;
    }
    return path;
}

bool JsonFieldReader::WithinDepth(std::string_view aName)
{
    // Readers at depth 0 to 31 may open another level, and one at depth 32 may not. The limit
    // bounds the recursion through List and Record. Both passes stop at the same place, but only
    // the first logs it.
    if (_depth < kMaxFieldDepth)
        return true;
    if (_pass == ReadPass::Values)
        Error(aName, "nested too deep");
    return false;
}

template <class T>
void JsonFieldReader::ReadThroughEnvironment(std::string_view aName, ReadPass aPass,
                                             bool (ReadEnvironment::*aRead)(const Json&, T&, std::string&),
                                             T& aOut)
{
    // The key is looked up even in the wrong pass, because the lookup also marks it as seen. The
    // value comes back null then and the environment is not called.
    const Json* v = Lookup(aName, _pass == aPass);
    if (!v)
        return;
    std::string error;
    if (!(_env.*aRead)(*v, aOut, error))
        Error(aName, error);
}

// Counts and logs one problem, for example: object 'Root/Door', field 'Hinge.limits.min': number
// out of range. Without a component name in the site, the field path stands alone. Nested readers
// share the site, so their lines name the same object and component.
void JsonFieldReader::Error(std::string_view aName, std::string_view aMessage)
{
    ++_errors;
    const std::string field = FieldPath(aName);
    std::string message;
    message.reserve(96);
    message += "object '";
    message += _site.objectPath;
    message += "'";
    if (!_site.component.empty())
    {
        message += ", field '";
        message += _site.component;
        message += '.';
        message += field;
        message += "'";
    }
    else
    {
        message += ", field '";
        message += field;
        message += "'";
    }
    message += ": ";
    message += aMessage;
    LogError(_site.file, message);
}

void JsonFieldReader::ReportUnknownKeys()
{
    // In the References pass nothing is recorded in _seen, so without this test every key would be
    // reported as unknown.
    if (_pass != ReadPass::Values || !_fields.is_object())
        return;
    for (auto it = _fields.begin(); it != _fields.end(); ++it)
        if (std::find(_seen.begin(), _seen.end(), it.key()) == _seen.end())
            Error(it.key(), "unknown field, skipped");
}

// Stores a JSON number in T only if it fits exactly, and otherwise logs an error and leaves aOut
// alone. Callers need not log again when it returns false.
template <class T>
bool JsonFieldReader::Integer(std::string_view aName, const Json& aValue, T& aOut)
{
    if (aValue.is_number_integer() || aValue.is_number_unsigned())
    {
        // Unsigned values are compared as 64-bit unsigned, since a value above the signed 64-bit
        // maximum would turn negative if fetched as signed.
        if (aValue.is_number_unsigned())
        {
            const auto v = aValue.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
            {
                Error(aName, "number out of range");
                return false;
            }
            aOut = static_cast<T>(v);
            return true;
        }
        const auto v = aValue.get<std::int64_t>();
        // The lower bound is compared as signed and the upper as unsigned. Testing v > 0 first
        // keeps a negative number from being cast into a huge unsigned one. With T =
        // std::uint32_t, -1 fails the first comparison.
        if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
            (v > 0 && static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(std::numeric_limits<T>::max())))
        {
            Error(aName, "number out of range");
            return false;
        }
        aOut = static_cast<T>(v);
        return true;
    }
    if (aValue.is_number_float())
    {
        const double d = aValue.get<double>();
        // The upper end is exclusive: T's max as a double may round up to 2^digits, which does not fit.
        const double upper = std::ldexp(1.0, std::numeric_limits<T>::digits);
        // Whole numbers written with a fraction are accepted, so 3.0 reads as 3 while 3.5 is
        // refused. For int, digits is 31 and the bound is 2147483648.0, so 2147483647.0 still
        // fits. Range is tested before the cast because converting an out-of-range double to an
        // integer is undefined.
        if (std::isfinite(d) && d == std::floor(d) && d >= static_cast<double>(std::numeric_limits<T>::min()) &&
            d < upper)
        {
            aOut = static_cast<T>(d);
            return true;
        }
        Error(aName, "expected a whole number");
        return false;
    }
    Error(aName, std::string("expected a whole number, got ") + std::string(KindName(aValue)));
    return false;
}

template <class V>
bool JsonFieldReader::Floats(std::string_view aName, const Json& aValue, V& aOut, int aCount)
{
    if (!aValue.is_array() || static_cast<int>(aValue.size()) != aCount)
    {
        Error(aName, "expected an array of " + std::to_string(aCount) + " numbers");
        return false;
    }
    // Components collect in a copy, so a bad third number does not leave the first two changed in
    // the caller's vector.
    V out = aOut;
    for (int i = 0; i < aCount; ++i)
    {
        float f = 0.0f;
        if (!ReadFloat(aValue[i], f))
        {
            Error(aName, "expected an array of " + std::to_string(aCount) + " finite numbers");
            return false;
        }
        out[i] = f;
    }
    aOut = out;
    return true;
}

void JsonFieldReader::Field(std::string_view aName, bool& aValue)
{
    const Json* v = Lookup(aName, _pass == ReadPass::Values);
    if (!v)
        return;
    if (v->is_boolean())
        aValue = v->get<bool>();
    else
        Error(aName, std::string("expected a bool, got ") + std::string(KindName(*v)));
}

void JsonFieldReader::Field(std::string_view aName, int& aValue)
{
    if (const Json* v = Lookup(aName, _pass == ReadPass::Values))
        Integer(aName, *v, aValue);
}

void JsonFieldReader::Field(std::string_view aName, std::uint32_t& aValue)
{
    if (const Json* v = Lookup(aName, _pass == ReadPass::Values))
        Integer(aName, *v, aValue);
}

void JsonFieldReader::Field(std::string_view aName, std::int64_t& aValue)
{
    if (const Json* v = Lookup(aName, _pass == ReadPass::Values))
        Integer(aName, *v, aValue);
}

void JsonFieldReader::Field(std::string_view aName, float& aValue)
{
    const Json* v = Lookup(aName, _pass == ReadPass::Values);
    if (!v)
        return;
    float f = 0.0f;
    // ReadFloat refuses both non-numbers and numbers beyond float's range; the second test tells
    // them apart for the message. 1e39 is a number but too large for a float.
    if (ReadFloat(*v, f))
        aValue = f;
    else if (v->is_number())
        Error(aName, "number out of range");
    else
        Error(aName, std::string("expected a number, got ") + std::string(KindName(*v)));
}

void JsonFieldReader::Field(std::string_view aName, double& aValue)
{
    const Json* v = Lookup(aName, _pass == ReadPass::Values);
    if (!v)
        return;
    if (v->is_number() && std::isfinite(v->get<double>()))
        aValue = v->get<double>();
    else if (v->is_number())
        Error(aName, "number out of range");
    else
        Error(aName, std::string("expected a number, got ") + std::string(KindName(*v)));
}

void JsonFieldReader::Field(std::string_view aName, std::string& aValue)
{
    const Json* v = Lookup(aName, _pass == ReadPass::Values);
    if (!v)
        return;
    if (v->is_string())
        aValue = v->get<std::string>();
    else
        Error(aName, std::string("expected a string, got ") + std::string(KindName(*v)));
}

void JsonFieldReader::Field(std::string_view aName, Vector2& aValue)
{
    if (const Json* v = Lookup(aName, _pass == ReadPass::Values))
        Floats(aName, *v, aValue, 2);
}

void JsonFieldReader::Field(std::string_view aName, Vector3& aValue)
{
    if (const Json* v = Lookup(aName, _pass == ReadPass::Values))
        Floats(aName, *v, aValue, 3);
}

void JsonFieldReader::Field(std::string_view aName, Vector4& aValue)
{
    if (const Json* v = Lookup(aName, _pass == ReadPass::Values))
        Floats(aName, *v, aValue, 4);
}

void JsonFieldReader::Field(std::string_view aName, Vector2Int& aValue)
{
    const Json* v = Lookup(aName, _pass == ReadPass::Values);
    if (!v)
        return;
    if (!v->is_array() || v->size() != 2)
    {
        Error(aName, "expected an array of 2 whole numbers");
        return;
    }
    Vector2Int out;
    // The && chain stops at the first bad component, so one field logs one error, and aValue
    // changes only when both components were read.
    if (Integer(aName, (*v)[0], out.x) && Integer(aName, (*v)[1], out.y))
        aValue = out;
}

void JsonFieldReader::Field(std::string_view aName, Vector3Int& aValue)
{
    const Json* v = Lookup(aName, _pass == ReadPass::Values);
    if (!v)
        return;
    if (!v->is_array() || v->size() != 3)
    {
        Error(aName, "expected an array of 3 whole numbers");
        return;
    }
    Vector3Int out;
    if (Integer(aName, (*v)[0], out.x) && Integer(aName, (*v)[1], out.y) && Integer(aName, (*v)[2], out.z))
        aValue = out;
}

void JsonFieldReader::Field(std::string_view aName, Quaternion& aValue)
{
    const Json* v = Lookup(aName, _pass == ReadPass::Values);
    if (!v)
        return;
    // ReadRotation assigns its output only on success, so the field can be passed in directly. It
    // also normalises four-number input that is visibly off unit length.
    if (!ReadRotation(*v, aValue))
        Error(aName, "expected [x, y, z] Euler degrees or a non-zero [x, y, z, w] quaternion");
}

void JsonFieldReader::Field(std::string_view aName, Color& aValue)
{
    const Json* v = Lookup(aName, _pass == ReadPass::Values);
    if (!v)
        return;
    if (v->is_string())
    {
        Color32 c;
        if (!ParseHexColor(v->get_ref<const std::string&>(), c))
        {
            Error(aName, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
            return;
        }
        // Hex bytes map from 0..255 to 0..1, so 255 becomes 1.0 and 128 about 0.502.
        aValue = {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
        return;
    }
    if (!v->is_array() || (v->size() != 3 && v->size() != 4))
    {
        Error(aName, "expected [r, g, b] or [r, g, b, a]");
        return;
    }
    // A three-number colour keeps the alpha of 1 set here. Components are not clamped, so values
    // above 1 pass through as long as they fit a float.
    float parts[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < v->size(); ++i)
    {
        if (!(*v)[i].is_number())
        {
            Error(aName, "expected [r, g, b] or [r, g, b, a]");
            return;
        }
        if (!ReadFloat((*v)[i], parts[i]))
        {
            Error(aName, "colour component out of range");
            return;
        }
    }
    aValue = {parts[0], parts[1], parts[2], parts[3]};
}

void JsonFieldReader::Field(std::string_view aName, Color32& aValue)
{
    const Json* v = Lookup(aName, _pass == ReadPass::Values);
    if (!v)
        return;
    if (v->is_string())
    {
        // The field itself can be the output, because ParseHexColor writes it only when the whole
        // text is valid.
        if (!ParseHexColor(v->get_ref<const std::string&>(), aValue))
            Error(aName, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        return;
    }
    if (!v->is_array() || (v->size() != 3 && v->size() != 4))
    {
        Error(aName, "expected [r, g, b] or [r, g, b, a] in 0..255");
        return;
    }
    unsigned char parts[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < v->size(); ++i)
    {
        unsigned char c = 0;
        // Reading through an unsigned char makes Integer enforce 0..255, so 256 and -1 are both
        // refused. It has already logged the error, hence the bare return.
        if (!Integer(aName, (*v)[i], c))
            return;
        parts[i] = c;
    }
    aValue = {parts[0], parts[1], parts[2], parts[3]};
}

void JsonFieldReader::Field(std::string_view aName, TemplateRef& aValue)
{
    ReadThroughEnvironment(aName, ReadPass::Values, &ReadEnvironment::ReadTemplate, aValue);
}

// Callbacks name objects elsewhere in the file, so they wait for the References pass, when those
// objects exist. The list is built aside and replaces the old one as a whole at the end; it is not
// appended to.
void JsonFieldReader::Field(std::string_view aName, CallbackList& aValue)
{
    const Json* v = Lookup(aName, _pass == ReadPass::References);
    if (!v)
        return;
    if (!v->is_array())
    {
        Error(aName, "expected an array of callbacks");
        return;
    }
    CallbackList out;
    for (const Json& entry : *v)
    {
        // A non-object entry abandons the whole field and keeps the existing list. Later problems
        // inside an entry drop just that entry and go on with the next.
        if (!entry.is_object())
        {
            Error(aName, "expected a callback object {\"target\", \"component\", \"method\"}");
            return;
        }
        Callback callback;
        auto target = entry.find("target");
        auto component = entry.find("component");
        auto method = entry.find("method");
        if (method == entry.end() || !method->is_string() || method->get_ref<const std::string&>().empty())
        {
            Error(aName, "callback without a method name, skipped");
            continue;
        }
        callback.method = method->get<std::string>();
        if (component != entry.end())
        {
            if (!component->is_string())
            {
                Error(aName, "callback component must be a type name, skipped");
                continue;
            }
            callback.component = component->get<std::string>();
        }
        // The target is optional; without the key, callback.target keeps its default value. A
        // target that is given but cannot be resolved drops the entry.
        if (target != entry.end())
        {
            std::string error;
            if (!_env.ReadObject(*target, callback.target, error))
            {
                Error(aName, error + ", callback skipped");
                continue;
            }
        }
        auto argument = entry.find("argument");
        if (argument != entry.end())
        {
            // The JSON type picks the argument kind, so the spelling matters: 3 gives an Int
            // argument and 3.0 a Float. The order of these branches matters little, since each
            // tests a distinct JSON type.
            CallbackArgument& a = callback.argument;
            if (argument->is_boolean())
            {
                a.kind = CallbackArgument::Kind::Bool;
                a.boolValue = argument->get<bool>();
            }
            else if (argument->is_number_integer() || argument->is_number_unsigned())
            {
                int value = 0;
                // Integer has logged the range error already, so the entry is dropped here without
                // another message.
                if (!Integer(aName, *argument, value))
                    continue;
                a.kind = CallbackArgument::Kind::Int;
                a.intValue = value;
            }
            else if (argument->is_number_float())
            {
                if (!ReadFloat(*argument, a.floatValue))
                {
                    Error(aName, "argument out of range");
                    continue;
                }
                a.kind = CallbackArgument::Kind::Float;
            }
            else if (argument->is_string())
            {
                a.kind = CallbackArgument::Kind::String;
                a.stringValue = argument->get<std::string>();
            }
            else if (argument->is_object() && argument->contains("object"))
            {
                std::string error;
                if (!_env.ReadObject((*argument)["object"], a.objectValue, error))
                {
                    Error(aName, error + ", callback skipped");
                    continue;
                }
                a.kind = CallbackArgument::Kind::Object;
            }
            else if (!argument->is_null())
            {
                Error(aName, "callback argument must be a bool, number, string or {\"object\": path}, skipped");
                continue;
            }
        }
        out.callbacks.push_back(std::move(callback));
    }
    aValue = std::move(out);
}

void JsonFieldReader::Mask(std::string_view aName, std::uint32_t& aBits)
{
    const Json* v = Lookup(aName, _pass == ReadPass::Values);
    if (!v)
        return;
    if (v->is_number())
    {
        // Masks are often written as signed (-1 for everything).
        std::int64_t bits = 0;
        if (Integer(aName, *v, bits))
        {
            // Reading into 64 bits first lets both usual spellings of a full mask through: -1 and
            // 4294967295 each end as 32 set bits after the cast. Smaller than the signed 32-bit
            // minimum or larger than the unsigned maximum is refused.
            if (bits < std::numeric_limits<std::int32_t>::min() || bits > std::numeric_limits<std::uint32_t>::max())
                Error(aName, "layer mask out of range");
            else
                aBits = static_cast<std::uint32_t>(bits);
        }
        return;
    }
    if (!v->is_array())
    {
        Error(aName, "expected a layer mask: a number or a list of layer names");
        return;
    }
    // Names and indices may be mixed in one list, and each sets one bit: [0, 3] gives 1 | 8 = 9.
    // An empty list gives 0. One unknown entry rejects the whole list, so aBits does not receive a
    // partial mask.
    std::uint32_t bits = 0;
    for (const Json& name : *v)
    {
        int layer = -1;
        if (name.is_string() && _env.LayerByName(name.get_ref<const std::string&>(), layer))
            bits |= 1u << layer;
        else if (name.is_number_integer() && name.get<std::int64_t>() >= 0 && name.get<std::int64_t>() < 32)
            bits |= 1u << name.get<int>();
        else
        {
            Error(aName, "unknown layer " + name.dump());
            return;
        }
    }
    aBits = bits;
}

void JsonFieldReader::Enum(std::string_view aName, std::int64_t& aValue, const EnumTable& aNames)
{
    const Json* v = Lookup(aName, _pass == ReadPass::Values);
    if (!v)
        return;
    if (v->is_string())
    {
        const std::string& name = v->get_ref<const std::string&>();
        if (!aNames.ValueOf(name, aValue))
        {
            std::string known;
            // The hint stops after twelve names to keep the log line readable for large
            // enumerations.
            for (std::size_t i = 0; i < aNames.Size() && i < 12; ++i)
            {
                known += i ? ", " : "";
                known += aNames.Name(i);
            }
            Error(aName, "unknown value \"" + name + "\" (known: " + known + ")");
        }
        return;
    }
    std::int64_t number = 0;
    if (!Integer(aName, *v, number))
        return;
    // A number must be one of the table's values: code indexes by them.
    if (aNames.NameOf(number).empty())
    {
        Error(aName, "no value " + std::to_string(number) + " in the enumeration");
        return;
    }
    aValue = number;
}

void JsonFieldReader::List(std::string_view aName, ListAccess& aList)
{
    // Lists are opened in both passes, because their elements may hold plain values, references or
    // both. The type error below is therefore logged in the Values pass alone, or it would appear
    // twice.
    const Json* v = Lookup(aName, true);
    if (!v)
        return;
    if (!v->is_array())
    {
        if (_pass == ReadPass::Values)
            Error(aName, std::string("expected an array, got ") + std::string(KindName(*v)));
        return;
    }
    if (!WithinDepth(aName))
        return;
    // Only the Values pass sizes the list. The References pass visits the elements already there,
    // so it has to run second for references inside new elements to have a place to go.
    if (_pass == ReadPass::Values)
        aList.Resize(v->size());
    // A failed Values pass may have left fewer elements than the file has.
    const std::size_t count = std::min(v->size(), aList.Size());
    const std::string base = FieldPath(aName);
    for (std::size_t i = 0; i < count; ++i)
    {
        // The element reader gets the parent's _fields, but visits with an empty name resolve to
        // _element instead. Its prefix is the list's own path, so element 2 of "stages" reports as
        // "stages[2]", and a list within a list as "stages[2][0]".
        JsonFieldReader element(_fields, _pass, _env, _site, base, _depth + 1);
        element._element = &(*v)[i];
        element._elementName = "[" + std::to_string(i) + "]";
        aList.VisitElement(i, element);
        // Errors live in each reader separately; without adding them up, the top-level Errors()
        // would miss failures inside lists.
        _errors += element._errors;
    }
}

// Opened in both passes for the same reason as List. The nested reader works on the record's own
// object, so its seen names are separate from the parent's and equal keys on two levels do not
// hide each other.
void JsonFieldReader::Record(std::string_view aName, RecordAccess& aRecord)
{
    const Json* v = Lookup(aName, true);
    if (!v)
        return;
    if (!v->is_object())
    {
        if (_pass == ReadPass::Values)
            Error(aName, std::string("expected an object, got ") + std::string(KindName(*v)));
        return;
    }
    if (!WithinDepth(aName))
        return;
    JsonFieldReader inner(*v, _pass, _env, _site, FieldPath(aName), _depth + 1);
    aRecord.VisitFields(inner);
    // Must follow VisitFields, which fills the list of seen names. In the References pass the call
    // returns at once. The outermost reader does not do this by itself; whoever creates it makes
    // the call.
    inner.ReportUnknownKeys();
    _errors += inner._errors;
}

void JsonFieldReader::Reference(std::string_view aName, ReferenceSlot& aSlot)
{
    // References wait until the objects they may point to exist, whereas templates and assets are
    // resolved in the Values pass.
    ReadThroughEnvironment(aName, ReadPass::References, &ReadEnvironment::ReadReference, aSlot);
}

void JsonFieldReader::Asset(std::string_view aName, AssetSlot& aSlot)
{
    ReadThroughEnvironment(aName, ReadPass::Values, &ReadEnvironment::ReadAsset, aSlot);
}

} // namespace platform::data
