/*
 * Copies field values from one component to another through memory, and lists a component's fields
 * by name and kind, in both cases by handing a visitor to VisitFields. FieldTape::Record appends
 * the visited values to a vector without their names; FieldTape::Play visits the target and hands
 * them back in sequence, sending object and component references through a ReferenceMap. Record
 * has to run before Play, and source and target have to visit the same types in the same order,
 * since position and type are all that tie a value to its field. DescribeFields works without a
 * tape.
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
// FieldTape

namespace
{

// Flattens a component into _values in visit order. An int field holding 5 followed by a float
// field holding 1.5 leaves exactly those two entries, so adding an entry here needs a matching
// read in TapePlayer.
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
    // The enum's number is stored as a plain int64, the same entry an int64 field makes; the name
    // table plays no part.
    void Enum(std::string_view, std::int64_t& aValue, const EnumTable&) override { _values.emplace_back(aValue); }
    void List(std::string_view, ListAccess& aList) override
    {
        // The element count goes on the tape ahead of the elements, so the player knows how far to
        // read. A list of ints 4 and 7 becomes the entries 2, 4, 7, with the 2 stored as
        // std::size_t.
        const std::size_t count = aList.Size();
        _values.emplace_back(count);
        for (std::size_t i = 0; i < count; ++i)
            aList.VisitElement(i, *this);
    }
    // A record leaves no marker of its own: its fields land inline, as if they belonged to the
    // enclosing component.
    void Record(std::string_view, RecordAccess& aRecord) override { aRecord.VisitFields(*this); }
    void Reference(std::string_view, ReferenceSlot& aSlot) override
    {
        // Both the object and the target are stored whatever the slot's kind; the player picks one
        // of them by the kind of the slot it fills.
        _values.emplace_back(FieldTape::RefValue{aSlot.Object(), aSlot.Target()});
    }
    void Asset(std::string_view, AssetSlot& aSlot) override { _values.emplace_back(aSlot.Get()); }
    using FieldVisitor::Field;
    using FieldVisitor::Mask;

private:
    std::vector<FieldTape::Value>& _values;
};

// Reads the entries back with a cursor that moves forward one entry per successful read. The first
// mismatch stops all further reads, so fields filled before it keep their new values and later
// ones get nothing from the tape.
class TapePlayer final : public FieldVisitor
{
public:
    // Both arguments are held by reference and must outlive the player; Play meets this by keeping
    // the player on its own stack.
    TapePlayer(std::vector<FieldTape::Value>& aValues, const ReferenceMap& aMap) : _values(aValues), _map(aMap) {}
    bool Ok() const { return _ok; }

    // Returns a pointer into the tape, or null on failure. The pointer stays valid through nested
    // visits because the player never adds or removes entries.
    template <class T>
    T* Next()
    {
        // Testing _ok first makes a failure permanent, so a later field whose type happens to
        // match cannot pick up a value meant for another.
        if (!_ok || _index >= _values.size())
        {
            _ok = false;
            return nullptr;
        }
        // The type must match exactly, with no conversion: if the tape holds an int and the target
        // asks for a float, get_if yields null and the playback fails.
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
        // Moving avoids copying strings and callback lists but empties their entries, so a tape
        // gives its full contents to one playback only.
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
            // The callbacks came from the source and still point at its objects, so each target is
            // swapped for whatever the map gives for it.
            c.target = _map.MapObject(c.target.Get());
            // An object argument needs the same mapping as the target; the other argument kinds
            // are plain values and stay as they were.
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
        // The list takes the recorded length before the visit, so that an element exists at each
        // index about to be filled.
        aList.Resize(*count);
        // Testing _ok ends the loop at the first failed element instead of walking through the
        // rest of a long list.
        for (std::size_t i = 0; i < *count && _ok; ++i)
            aList.VisitElement(i, *this);
    }
    void Record(std::string_view, RecordAccess& aRecord) override { aRecord.VisitFields(*this); }
    void Reference(std::string_view, ReferenceSlot& aSlot) override
    {
        const FieldTape::RefValue* v = Next<FieldTape::RefValue>();
        if (!v)
            return;
        // The kind comes from the target's slot, not from the tape, and decides which half of the
        // recorded pair is mapped.
        if (aSlot.Kind() == ReferenceKind::Object)
            aSlot.SetObject(_map.MapObject(v->object));
        else
            aSlot.SetTarget(_map.MapComponent(v->component));
    }
    void Asset(std::string_view, AssetSlot& aSlot) override
    {
        // The shared_ptr is copied, not moved or mapped, so the slot is given the same preset the
        // source refers to.
        if (auto* v = Next<std::shared_ptr<Preset>>())
            aSlot.Set(*v);
    }
    using FieldVisitor::Field;
    using FieldVisitor::Mask;

private:
    std::vector<FieldTape::Value>& _values;
    const ReferenceMap& _map;
    std::size_t _index = 0;
    // Starts true and, once false, is never set back; it is the result that Play returns.
    bool _ok = true;
};

// Collects name and kind without reading or writing the field values. It does not descend into
// lists or records, so each gives one entry and the fields inside it are not listed.
class Describer final : public FieldVisitor
{
public:
    std::vector<FieldInfo> fields;
    void Add(std::string_view aName, const char* aKind)
    {
        // Unnamed fields are left out, since an entry without a name could not be told apart from
        // others.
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

// Entries are added after those already on the tape, while Play reads from the first one.
void FieldTape::Record(Component& aSource)
{
    TapeRecorder recorder(_values);
    aSource.VisitFields(recorder);
}

// Returns false if the target asked for a type that was not next or read past the end. True means
// that each request was met, not that the whole tape was used up.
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
    // The move is needed: fields is a member of a local object, not a local itself, so a plain
    // return would copy the vector.
    return std::move(describer.fields);
}

} // namespace platform::data
