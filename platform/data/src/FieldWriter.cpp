/*
 * Turns a component's fields into JSON, with one overload for each kind of field and Put as the
 * single place where a value enters the output. Scalars are stored directly, vectors and colors
 * become arrays, and references to objects become paths supplied by _env. Lists and records are
 * built by a nested writer one level deeper, whose result is then put into the outer one.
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

// ---------------------------------------------------------------------------------------------------------
// JsonFieldWriter

void JsonFieldWriter::Put(std::string_view aName, Json aValue)
{
    // Unnamed values in a list are appended in visit order; everything else is stored under its
    // name, where a repeated name replaces the earlier value.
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
    // An empty reference is written as null, which keeps the key present and differs from an empty
    // path.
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
        // No argument key is written here, so a callback without an argument differs from one that
        // passes false, 0 or an empty string.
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
            // The wrapping object separates an object argument from a string one: the string A is
            // written as "A", an object whose path is A as {"object": "A"}.
            entry["argument"] = Json{{"object", _env.PathOf(c.argument.objectValue.Get())}};
            break;
        }
        list.push_back(std::move(entry));
    }
    Put(aName, std::move(list));
}
void JsonFieldWriter::Mask(std::string_view aName, std::uint32_t& aBits)
{
    // The bits are written as one number, so a mask with bits 0 and 2 set becomes 5.
    Put(aName, aBits);
}
void JsonFieldWriter::Enum(std::string_view aName, std::int64_t& aValue, const EnumTable& aNames)
{
    // A value with no name in the table is written as its number, so it is not lost: an unnamed 7
    // is stored as 7.
    const std::string_view name = aNames.NameOf(aValue);
    Put(aName, name.empty() ? Json(aValue) : Json(std::string(name)));
}
void JsonFieldWriter::List(std::string_view aName, ListAccess& aList)
{
    JsonFieldWriter inner(_env, _depth + 1);
    // Starting from an array makes an empty list come out as [] and gives Put something to append
    // to.
    inner._out = Json::array();
    inner._inList = true;
    // The depth limit ends the recursion for data that nests too deeply or contains itself; at the
    // limit the elements are skipped and the array stays empty.
    if (_depth < kMaxFieldDepth)
        for (std::size_t i = 0; i < aList.Size(); ++i)
            aList.VisitElement(i, inner);
    Put(aName, inner.Take());
}
void JsonFieldWriter::Record(std::string_view aName, RecordAccess& aRecord)
{
    // The nested writer is not put in list mode, so a record's fields are keyed by name even when
    // the record is itself a list element.
    JsonFieldWriter inner(_env, _depth + 1);
    if (_depth < kMaxFieldDepth)
        aRecord.VisitFields(inner);
    Put(aName, inner.Take());
}
void JsonFieldWriter::Reference(std::string_view aName, ReferenceSlot& aSlot)
{
    // Object and component slots are written alike, as the path of the slot's object; the slot's
    // kind and target are not consulted.
    Put(aName, _env.PathOf(aSlot.Object()));
}
void JsonFieldWriter::Asset(std::string_view aName, AssetSlot& aSlot)
{
    auto asset = aSlot.Get();
    // Only the path is stored, not the asset's contents, so an asset without a path is written as
    // null, just like an empty slot. The pointer is tested first because Path is called through
    // it.
    Put(aName, asset && !asset->Path().empty() ? Json(asset->Path()) : Json());
}

} // namespace platform::data
