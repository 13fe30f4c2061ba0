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
    unsigned char bytes[4] = {0, 0, 0, 255};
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

std::string ShortError(std::string_view aMessage)
{
    constexpr std::size_t kLimit = 200;
    if (aMessage.size() <= kLimit)
        return std::string(aMessage);
    return std::string(aMessage.substr(0, kLimit)) + "...";
}

Quaternion EulerToQuaternion(const Vector3& aDegrees)
{
    const Vector3 r = glm::radians(aDegrees);
    const Quaternion qx = glm::angleAxis(r.x, Vector3(1, 0, 0));
    const Quaternion qy = glm::angleAxis(r.y, Vector3(0, 1, 0));
    const Quaternion qz = glm::angleAxis(r.z, Vector3(0, 0, 1));
    return qy * qx * qz;
}

Vector3 QuaternionToEuler(const Quaternion& aRotation)
{
    const glm::mat3 m = glm::mat3_cast(glm::normalize(aRotation));
    // m[col][row]; the rotation is Ry * Rx * Rz.
    const float m12 = m[2][1];
    const float sx = std::clamp(-m12, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y;
    float z;
    if (std::abs(sx) < 0.9999f)
    {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    }
    else
    {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Mathf::NormalizeAngle(glm::degrees(x)), Mathf::NormalizeAngle(glm::degrees(y)),
            Mathf::NormalizeAngle(glm::degrees(z))};
}

bool ReadVector3(const Json& aValue, Vector3& aOut)
{
    if (!aValue.is_array() || aValue.size() != 3)
        return false;
    for (int i = 0; i < 3; ++i)
        if (!aValue[i].is_number())
            return false;
    aOut = {aValue[0].get<float>(), aValue[1].get<float>(), aValue[2].get<float>()};
    return true;
}

bool ReadRotation(const Json& aValue, Quaternion& aOut)
{
    if (!aValue.is_array() || (aValue.size() != 3 && aValue.size() != 4))
        return false;
    for (const Json& v : aValue)
        if (!v.is_number())
            return false;
    if (aValue.size() == 3)
    {
        aOut = EulerToQuaternion({aValue[0].get<float>(), aValue[1].get<float>(), aValue[2].get<float>()});
        return true;
    }
    // glm's constructor takes w first.
    Quaternion q(aValue[3].get<float>(), aValue[0].get<float>(), aValue[1].get<float>(), aValue[2].get<float>());
    const float length = glm::length(q);
    if (!(length > 1e-6f) || !std::isfinite(length))
        return false;
    // Written quaternions read back bit-exact; only visibly unnormalised ones are fixed up.
    aOut = std::abs(length - 1.0f) > 1e-5f ? q / length : q;
    return true;
}

Json WriteVector3(const Vector3& aValue)
{
    return Json::array({aValue.x, aValue.y, aValue.z});
}

Json WriteQuaternion(const Quaternion& aValue)
{
    return Json::array({aValue.x, aValue.y, aValue.z, aValue.w});
}

// ---------------------------------------------------------------------------------------------------------
// JsonFieldReader

JsonFieldReader::JsonFieldReader(const Json& aFields, ReadPass aPass, ReadEnvironment& aEnv,
                                 const FieldSite& aSite, std::string aPrefix, int aDepth)
    : _fields(aFields), _pass(aPass), _env(aEnv), _site(aSite), _prefix(std::move(aPrefix)), _depth(aDepth)
{
}

const Json* JsonFieldReader::Lookup(std::string_view aName, bool aThisPass)
{
    if (_element && aName.empty())
        return aThisPass ? _element : nullptr;
    if (_pass == ReadPass::Values)
        _seen.emplace_back(aName);
    if (!aThisPass || !_fields.is_object())
        return nullptr;
    auto it = _fields.find(aName);
    return it == _fields.end() ? nullptr : &*it;
}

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
    const Json* v = Lookup(aName, _pass == aPass);
    if (!v)
        return;
    std::string error;
    if (!(_env.*aRead)(*v, aOut, error))
        Error(aName, error);
}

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
    if (_pass != ReadPass::Values || !_fields.is_object())
        return;
    for (auto it = _fields.begin(); it != _fields.end(); ++it)
        if (std::find(_seen.begin(), _seen.end(), it.key()) == _seen.end())
            Error(it.key(), "unknown field, skipped");
}

template <class T>
bool JsonFieldReader::Integer(std::string_view aName, const Json& aValue, T& aOut)
{
    if (aValue.is_number_integer() || aValue.is_number_unsigned())
    {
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
        if (std::isfinite(d) && d == std::floor(d) && d >= static_cast<double>(std::numeric_limits<T>::min()) &&
            d <= static_cast<double>(std::numeric_limits<T>::max()))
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
    V out = aOut;
    for (int i = 0; i < aCount; ++i)
    {
        if (!aValue[i].is_number() || !std::isfinite(aValue[i].get<double>()))
        {
            Error(aName, "expected an array of " + std::to_string(aCount) + " finite numbers");
            return false;
        }
        out[i] = aValue[i].get<typename V::value_type>();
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
    if (v->is_number() && std::isfinite(v->get<float>()))
        aValue = v->get<float>();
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
        aValue = {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
        return;
    }
    if (!v->is_array() || (v->size() != 3 && v->size() != 4))
    {
        Error(aName, "expected [r, g, b] or [r, g, b, a]");
        return;
    }
    float parts[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < v->size(); ++i)
    {
        if (!(*v)[i].is_number())
        {
            Error(aName, "expected [r, g, b] or [r, g, b, a]");
            return;
        }
        if (!std::isfinite((*v)[i].get<float>()))
        {
            Error(aName, "colour component out of range");
            return;
        }
        parts[i] = (*v)[i].get<float>();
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
            CallbackArgument& a = callback.argument;
            if (argument->is_boolean())
            {
                a.kind = CallbackArgument::Kind::Bool;
                a.boolValue = argument->get<bool>();
            }
            else if (argument->is_number_integer() || argument->is_number_unsigned())
            {
                int value = 0;
                if (!Integer(aName, *argument, value))
                    continue;
                a.kind = CallbackArgument::Kind::Int;
                a.intValue = value;
            }
            else if (argument->is_number_float())
            {
                a.kind = CallbackArgument::Kind::Float;
                a.floatValue = argument->get<float>();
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
    if (Integer(aName, *v, number))
        aValue = number;
}

void JsonFieldReader::List(std::string_view aName, ListAccess& aList)
{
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
    if (_pass == ReadPass::Values)
        aList.Resize(v->size());
    // A failed Values pass may have left fewer elements than the file has.
    const std::size_t count = std::min(v->size(), aList.Size());
    const std::string base = FieldPath(aName);
    for (std::size_t i = 0; i < count; ++i)
    {
        JsonFieldReader element(_fields, _pass, _env, _site, base, _depth + 1);
        element._element = &(*v)[i];
        element._elementName = "[" + std::to_string(i) + "]";
        aList.VisitElement(i, element);
        _errors += element._errors;
    }
}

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
    inner.ReportUnknownKeys();
    _errors += inner._errors;
}

void JsonFieldReader::Reference(std::string_view aName, ReferenceSlot& aSlot)
{
    ReadThroughEnvironment(aName, ReadPass::References, &ReadEnvironment::ReadReference, aSlot);
}

void JsonFieldReader::Asset(std::string_view aName, AssetSlot& aSlot)
{
    ReadThroughEnvironment(aName, ReadPass::Values, &ReadEnvironment::ReadAsset, aSlot);
}

// ---------------------------------------------------------------------------------------------------------
// JsonFieldWriter

void JsonFieldWriter::Put(std::string_view aName, Json aValue)
{
    if (_inList && aName.empty())
        _out.push_back(std::move(aValue));
    else
        _out[std::string(aName)] = std::move(aValue);
}

void JsonFieldWriter::Field(std::string_view aName, bool& aValue)
{
    Put(aName, aValue);
}
void JsonFieldWriter::Field(std::string_view aName, int& aValue)
{
    Put(aName, aValue);
}
void JsonFieldWriter::Field(std::string_view aName, std::uint32_t& aValue)
{
    Put(aName, aValue);
}
void JsonFieldWriter::Field(std::string_view aName, std::int64_t& aValue)
{
    Put(aName, aValue);
}
void JsonFieldWriter::Field(std::string_view aName, float& aValue)
{
    // Non-finite numbers have no JSON form; null reads back as an error, which is what they are.
    Put(aName, std::isfinite(aValue) ? Json(aValue) : Json());
}
void JsonFieldWriter::Field(std::string_view aName, double& aValue)
{
    Put(aName, std::isfinite(aValue) ? Json(aValue) : Json());
}
void JsonFieldWriter::Field(std::string_view aName, std::string& aValue)
{
    Put(aName, aValue);
}
void JsonFieldWriter::Field(std::string_view aName, Vector2& aValue)
{
    Put(aName, Json::array({aValue.x, aValue.y}));
}
void JsonFieldWriter::Field(std::string_view aName, Vector3& aValue)
{
    Put(aName, WriteVector3(aValue));
}
void JsonFieldWriter::Field(std::string_view aName, Vector4& aValue)
{
    Put(aName, Json::array({aValue.x, aValue.y, aValue.z, aValue.w}));
}
void JsonFieldWriter::Field(std::string_view aName, Vector2Int& aValue)
{
    Put(aName, Json::array({aValue.x, aValue.y}));
}
void JsonFieldWriter::Field(std::string_view aName, Vector3Int& aValue)
{
    Put(aName, Json::array({aValue.x, aValue.y, aValue.z}));
}
void JsonFieldWriter::Field(std::string_view aName, Quaternion& aValue)
{
    Put(aName, WriteQuaternion(aValue));
}
void JsonFieldWriter::Field(std::string_view aName, Color& aValue)
{
    Put(aName, Json::array({aValue.r, aValue.g, aValue.b, aValue.a}));
}
void JsonFieldWriter::Field(std::string_view aName, Color32& aValue)
{
    Put(aName, Json::array({aValue.r, aValue.g, aValue.b, aValue.a}));
}
void JsonFieldWriter::Field(std::string_view aName, TemplateRef& aValue)
{
    Put(aName, aValue ? Json(aValue.Path()) : Json());
}
void JsonFieldWriter::Field(std::string_view aName, CallbackList& aValue)
{
    Json list = Json::array();
    for (const Callback& c : aValue.callbacks)
    {
        Json entry = Json::object();
        entry["target"] = _env.PathOf(c.target.Get());
        entry["component"] = c.component;
        entry["method"] = c.method;
        switch (c.argument.kind)
        {
        case CallbackArgument::Kind::None:
            break;
        case CallbackArgument::Kind::Bool:
            entry["argument"] = c.argument.boolValue;
            break;
        case CallbackArgument::Kind::Int:
            entry["argument"] = c.argument.intValue;
            break;
        case CallbackArgument::Kind::Float:
            entry["argument"] = c.argument.floatValue;
            break;
        case CallbackArgument::Kind::String:
            entry["argument"] = c.argument.stringValue;
            break;
        case CallbackArgument::Kind::Object:
            entry["argument"] = Json{{"object", _env.PathOf(c.argument.objectValue.Get())}};
            break;
        }
        list.push_back(std::move(entry));
    }
    Put(aName, std::move(list));
}
void JsonFieldWriter::Mask(std::string_view aName, std::uint32_t& aBits)
{
    Put(aName, aBits);
}
void JsonFieldWriter::Enum(std::string_view aName, std::int64_t& aValue, const EnumTable& aNames)
{
    const std::string_view name = aNames.NameOf(aValue);
    Put(aName, name.empty() ? Json(aValue) : Json(std::string(name)));
}
void JsonFieldWriter::List(std::string_view aName, ListAccess& aList)
{
    JsonFieldWriter inner(_env, _depth + 1);
    inner._out = Json::array();
    inner._inList = true;
    if (_depth < kMaxFieldDepth)
        for (std::size_t i = 0; i < aList.Size(); ++i)
            aList.VisitElement(i, inner);
    Put(aName, inner.Take());
}
void JsonFieldWriter::Record(std::string_view aName, RecordAccess& aRecord)
{
    JsonFieldWriter inner(_env, _depth + 1);
    if (_depth < kMaxFieldDepth)
        aRecord.VisitFields(inner);
    Put(aName, inner.Take());
}
void JsonFieldWriter::Reference(std::string_view aName, ReferenceSlot& aSlot)
{
    Put(aName, _env.PathOf(aSlot.Object()));
}
void JsonFieldWriter::Asset(std::string_view aName, AssetSlot& aSlot)
{
    auto asset = aSlot.Get();
    Put(aName, asset && !asset->Path().empty() ? Json(asset->Path()) : Json());
}

// ---------------------------------------------------------------------------------------------------------
// FieldTape

namespace
{

class TapeRecorder final : public FieldVisitor
{
public:
    explicit TapeRecorder(std::vector<FieldTape::Value>& aValues) : _values(aValues) {}

    void Field(std::string_view, bool& aValue) override { _values.emplace_back(aValue); }
    void Field(std::string_view, int& aValue) override { _values.emplace_back(aValue); }
    void Field(std::string_view, std::uint32_t& aValue) override { _values.emplace_back(aValue); }
    void Field(std::string_view, std::int64_t& aValue) override { _values.emplace_back(aValue); }
    void Field(std::string_view, float& aValue) override { _values.emplace_back(aValue); }
    void Field(std::string_view, double& aValue) override { _values.emplace_back(aValue); }
    void Field(std::string_view, std::string& aValue) override { _values.emplace_back(aValue); }
    void Field(std::string_view, Vector2& aValue) override { _values.emplace_back(aValue); }
    void Field(std::string_view, Vector3& aValue) override { _values.emplace_back(aValue); }
    void Field(std::string_view, Vector4& aValue) override { _values.emplace_back(aValue); }
    void Field(std::string_view, Vector2Int& aValue) override { _values.emplace_back(aValue); }
    void Field(std::string_view, Vector3Int& aValue) override { _values.emplace_back(aValue); }
    void Field(std::string_view, Quaternion& aValue) override { _values.emplace_back(aValue); }
    void Field(std::string_view, Color& aValue) override { _values.emplace_back(aValue); }
    void Field(std::string_view, Color32& aValue) override { _values.emplace_back(aValue); }
    void Field(std::string_view, TemplateRef& aValue) override { _values.emplace_back(aValue); }
    void Field(std::string_view, CallbackList& aValue) override { _values.emplace_back(aValue); }
    void Mask(std::string_view, std::uint32_t& aBits) override { _values.emplace_back(aBits); }
    void Enum(std::string_view, std::int64_t& aValue, const EnumTable&) override { _values.emplace_back(aValue); }
    void List(std::string_view, ListAccess& aList) override
    {
        const std::size_t count = aList.Size();
        _values.emplace_back(count);
        for (std::size_t i = 0; i < count; ++i)
            aList.VisitElement(i, *this);
    }
    void Record(std::string_view, RecordAccess& aRecord) override { aRecord.VisitFields(*this); }
    void Reference(std::string_view, ReferenceSlot& aSlot) override
    {
        _values.emplace_back(FieldTape::RefValue{aSlot.Object(), aSlot.Target()});
    }
    void Asset(std::string_view, AssetSlot& aSlot) override { _values.emplace_back(aSlot.Get()); }
    using FieldVisitor::Field;
    using FieldVisitor::Mask;

private:
    std::vector<FieldTape::Value>& _values;
};

class TapePlayer final : public FieldVisitor
{
public:
    TapePlayer(std::vector<FieldTape::Value>& aValues, const ReferenceMap& aMap) : _values(aValues), _map(aMap) {}
    bool Ok() const { return _ok; }

    template <class T>
    T* Next()
    {
        if (!_ok || _index >= _values.size())
        {
            _ok = false;
            return nullptr;
        }
        T* value = std::get_if<T>(&_values[_index]);
        if (!value)
        {
            _ok = false;
            return nullptr;
        }
        ++_index;
        return value;
    }
    template <class T>
    void Take(T& aOut)
    {
        if (T* v = Next<T>())
            aOut = std::move(*v);
    }

    void Field(std::string_view, bool& aValue) override { Take(aValue); }
    void Field(std::string_view, int& aValue) override { Take(aValue); }
    void Field(std::string_view, std::uint32_t& aValue) override { Take(aValue); }
    void Field(std::string_view, std::int64_t& aValue) override { Take(aValue); }
    void Field(std::string_view, float& aValue) override { Take(aValue); }
    void Field(std::string_view, double& aValue) override { Take(aValue); }
    void Field(std::string_view, std::string& aValue) override { Take(aValue); }
    void Field(std::string_view, Vector2& aValue) override { Take(aValue); }
    void Field(std::string_view, Vector3& aValue) override { Take(aValue); }
    void Field(std::string_view, Vector4& aValue) override { Take(aValue); }
    void Field(std::string_view, Vector2Int& aValue) override { Take(aValue); }
    void Field(std::string_view, Vector3Int& aValue) override { Take(aValue); }
    void Field(std::string_view, Quaternion& aValue) override { Take(aValue); }
    void Field(std::string_view, Color& aValue) override { Take(aValue); }
    void Field(std::string_view, Color32& aValue) override { Take(aValue); }
    void Field(std::string_view, TemplateRef& aValue) override { Take(aValue); }
    void Field(std::string_view, CallbackList& aValue) override
    {
        Take(aValue);
        for (Callback& c : aValue.callbacks)
        {
            c.target = _map.MapObject(c.target.Get());
            if (c.argument.kind == CallbackArgument::Kind::Object)
                c.argument.objectValue = _map.MapObject(c.argument.objectValue.Get());
        }
    }
    void Mask(std::string_view, std::uint32_t& aBits) override { Take(aBits); }
    void Enum(std::string_view, std::int64_t& aValue, const EnumTable&) override { Take(aValue); }
    void List(std::string_view, ListAccess& aList) override
    {
        const std::size_t* count = Next<std::size_t>();
        if (!count)
            return;
        aList.Resize(*count);
        for (std::size_t i = 0; i < *count && _ok; ++i)
            aList.VisitElement(i, *this);
    }
    void Record(std::string_view, RecordAccess& aRecord) override { aRecord.VisitFields(*this); }
    void Reference(std::string_view, ReferenceSlot& aSlot) override
    {
        const FieldTape::RefValue* v = Next<FieldTape::RefValue>();
        if (!v)
            return;
        if (aSlot.Kind() == ReferenceKind::Object)
            aSlot.SetObject(_map.MapObject(v->object));
        else
            aSlot.SetTarget(_map.MapComponent(v->component));
    }
    void Asset(std::string_view, AssetSlot& aSlot) override
    {
        if (auto* v = Next<std::shared_ptr<Preset>>())
            aSlot.Set(*v);
    }
    using FieldVisitor::Field;
    using FieldVisitor::Mask;

private:
    std::vector<FieldTape::Value>& _values;
    const ReferenceMap& _map;
    std::size_t _index = 0;
    bool _ok = true;
};

class Describer final : public FieldVisitor
{
public:
    std::vector<FieldInfo> fields;
    void Add(std::string_view aName, const char* aKind)
    {
        if (!aName.empty())
            fields.push_back({std::string(aName), aKind});
    }
    void Field(std::string_view aName, bool&) override { Add(aName, "bool"); }
    void Field(std::string_view aName, int&) override { Add(aName, "int"); }
    void Field(std::string_view aName, std::uint32_t&) override { Add(aName, "uint"); }
    void Field(std::string_view aName, std::int64_t&) override { Add(aName, "int64"); }
    void Field(std::string_view aName, float&) override { Add(aName, "float"); }
    void Field(std::string_view aName, double&) override { Add(aName, "double"); }
    void Field(std::string_view aName, std::string&) override { Add(aName, "string"); }
    void Field(std::string_view aName, Vector2&) override { Add(aName, "vector2"); }
    void Field(std::string_view aName, Vector3&) override { Add(aName, "vector3"); }
    void Field(std::string_view aName, Vector4&) override { Add(aName, "vector4"); }
    void Field(std::string_view aName, Vector2Int&) override { Add(aName, "vector2int"); }
    void Field(std::string_view aName, Vector3Int&) override { Add(aName, "vector3int"); }
    void Field(std::string_view aName, Quaternion&) override { Add(aName, "quaternion"); }
    void Field(std::string_view aName, Color&) override { Add(aName, "color"); }
    void Field(std::string_view aName, Color32&) override { Add(aName, "color32"); }
    void Field(std::string_view aName, TemplateRef&) override { Add(aName, "template"); }
    void Field(std::string_view aName, CallbackList&) override { Add(aName, "callbacks"); }
    void Mask(std::string_view aName, std::uint32_t&) override { Add(aName, "mask"); }
    void Enum(std::string_view aName, std::int64_t&, const EnumTable&) override { Add(aName, "enum"); }
    void List(std::string_view aName, ListAccess&) override { Add(aName, "list"); }
    void Record(std::string_view aName, RecordAccess&) override { Add(aName, "record"); }
    void Reference(std::string_view aName, ReferenceSlot& aSlot) override
    {
        Add(aName, aSlot.Kind() == ReferenceKind::Object ? "object" : "component");
    }
    void Asset(std::string_view aName, AssetSlot&) override { Add(aName, "asset"); }
    using FieldVisitor::Field;
    using FieldVisitor::Mask;
};

} // namespace

void FieldTape::Record(Component& aSource)
{
    TapeRecorder recorder(_values);
    aSource.VisitFields(recorder);
}

bool FieldTape::Play(Component& aTarget, const ReferenceMap& aMap)
{
    TapePlayer player(_values, aMap);
    aTarget.VisitFields(player);
    return player.Ok();
}

std::vector<FieldInfo> DescribeFields(Component& aComponent)
{
    Describer describer;
    aComponent.VisitFields(describer);
    return std::move(describer.fields);
}

} // namespace platform::data
