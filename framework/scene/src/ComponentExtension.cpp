/*
 * Copies a component's listed fields in two passes over the same visiting interface. Recorder
 * walks the source and writes each value to a tape; Player then walks the target and takes the
 * values back in the same order. Entries are matched by position and type, with field names used
 * only to report a mismatch, so the order inside VisitFields is what ties the two passes together.
 * AddComponentLike supplies a fresh target of the source's run-time type when CopyTo needs one.
 */
#include "framework/ComponentExtension.h"

#include "framework/A.h"

#include <platform/data/AssetRef.h>
#include <platform/data/CallbackList.h>
#include <platform/data/ComponentRegistry.h>
#include <platform/data/FieldVisitor.h>
#include <platform/data/TemplateRef.h>

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace
{

using platform::FieldVisitor;

// Wraps the bits so that a mask and a plain std::uint32_t field are different alternatives on the
// tape, and one can't be read as the other.
struct MaskValue
{
    std::uint32_t bits;
};
// Sets an enum apart from a plain std::int64_t field, as MaskValue does for masks.
struct EnumValue
{
    std::int64_t value;
};
// Holds only the length; the elements follow as entries of their own. A list of three ints takes
// four entries: ListValue{3}, then the ints.
struct ListValue
{
    std::size_t size;
};
// Marks where a nested record begins and carries no data. Its fields follow, so a record can't be
// mistaken for the same fields listed directly.
struct RecordValue
{
};
// The pointers are copied as they are, so a reference to something on the source's own object
// still points there in the copy.
struct ReferenceValue
{
    platform::ReferenceKind kind;
    platform::GameObject* object;
    platform::Component* target;
};
struct AssetValue
{
    // The copy shares the asset with the source; the tape's share keeps it alive until it is
    // played.
    std::shared_ptr<platform::Preset> asset;
};

using TapeValue = std::variant<bool, int, std::uint32_t, std::int64_t, float, double, std::string, platform::Vector2,
                               platform::Vector3, platform::Vector4, platform::Vector2Int, platform::Vector3Int,
                               platform::Quaternion, platform::Color, platform::Color32, platform::TemplateRef,
                               platform::CallbackList, MaskValue, EnumValue, ListValue, RecordValue, ReferenceValue,
                               AssetValue>;

// Writes down every field a component's list names, nested records and list elements in visiting order.
class Recorder final : public FieldVisitor
{
public:
    // Order is the whole format: no names are kept, and nested content is flattened in place.
    std::vector<TapeValue> tape;

    // The argument's type picks the TapeValue alternative. A new kind of field therefore needs an
    // alternative there, an override here and a matching one in Player.
    void Field(std::string_view, bool& aValue) override { tape.emplace_back(aValue); }
    void Field(std::string_view, int& aValue) override { tape.emplace_back(aValue); }
    void Field(std::string_view, std::uint32_t& aValue) override { tape.emplace_back(aValue); }
    void Field(std::string_view, std::int64_t& aValue) override { tape.emplace_back(aValue); }
    void Field(std::string_view, float& aValue) override { tape.emplace_back(aValue); }
    void Field(std::string_view, double& aValue) override { tape.emplace_back(aValue); }
    void Field(std::string_view, std::string& aValue) override { tape.emplace_back(aValue); }
    void Field(std::string_view, platform::Vector2& aValue) override { tape.emplace_back(aValue); }
    void Field(std::string_view, platform::Vector3& aValue) override { tape.emplace_back(aValue); }
    void Field(std::string_view, platform::Vector4& aValue) override { tape.emplace_back(aValue); }
    void Field(std::string_view, platform::Vector2Int& aValue) override { tape.emplace_back(aValue); }
    void Field(std::string_view, platform::Vector3Int& aValue) override { tape.emplace_back(aValue); }
    void Field(std::string_view, platform::Quaternion& aValue) override { tape.emplace_back(aValue); }
    void Field(std::string_view, platform::Color& aValue) override { tape.emplace_back(aValue); }
    void Field(std::string_view, platform::Color32& aValue) override { tape.emplace_back(aValue); }
    void Field(std::string_view, platform::TemplateRef& aValue) override { tape.emplace_back(aValue); }
    void Field(std::string_view, platform::CallbackList& aValue) override { tape.emplace_back(aValue); }
    void Mask(std::string_view, std::uint32_t& aBits) override { tape.emplace_back(MaskValue{aBits}); }
    void Enum(std::string_view, std::int64_t& aValue, const platform::EnumTable&) override
    {
        tape.emplace_back(EnumValue{aValue});
    }
    void List(std::string_view, platform::ListAccess& aList) override
    {
        // Read once, so the recorded length and the number of elements visited agree.
        const std::size_t size = aList.Size();
        tape.emplace_back(ListValue{size});
        for (std::size_t i = 0; i < size; ++i)
        {
            // The element calls back into this recorder, so lists of records or of lists nest to
            // any depth.
            aList.VisitElement(i, *this);
        }
    }
    void Record(std::string_view, platform::RecordAccess& aRecord) override
    {
        tape.emplace_back(RecordValue{});
        aRecord.VisitFields(*this);
    }
    void Reference(std::string_view, platform::ReferenceSlot& aSlot) override
    {
        tape.emplace_back(ReferenceValue{aSlot.Kind(), aSlot.Object(), aSlot.Target()});
    }
    void Asset(std::string_view, platform::AssetSlot& aSlot) override { tape.emplace_back(AssetValue{aSlot.Get()}); }
};

// Plays a tape back into a component of the same shape; stops at the first field of another kind.
class Player final : public FieldVisitor
{
public:
    // Keeps a reference to the tape, which has to outlive the player.
    explicit Player(const std::vector<TapeValue>& aTape) : _tape(aTape) {}

    bool Failed() const { return _failed; }
    // A view into the player's own string, valid only while the player lives.
    std::string_view FailedField() const { return _failedField; }

    void Field(std::string_view aName, bool& aValue) override { Take(aName, aValue); }
    void Field(std::string_view aName, int& aValue) override { Take(aName, aValue); }
    void Field(std::string_view aName, std::uint32_t& aValue) override { Take(aName, aValue); }
    void Field(std::string_view aName, std::int64_t& aValue) override { Take(aName, aValue); }
    void Field(std::string_view aName, float& aValue) override { Take(aName, aValue); }
    void Field(std::string_view aName, double& aValue) override { Take(aName, aValue); }
    void Field(std::string_view aName, std::string& aValue) override { Take(aName, aValue); }
    void Field(std::string_view aName, platform::Vector2& aValue) override { Take(aName, aValue); }
    void Field(std::string_view aName, platform::Vector3& aValue) override { Take(aName, aValue); }
    void Field(std::string_view aName, platform::Vector4& aValue) override { Take(aName, aValue); }
    void Field(std::string_view aName, platform::Vector2Int& aValue) override { Take(aName, aValue); }
    void Field(std::string_view aName, platform::Vector3Int& aValue) override { Take(aName, aValue); }
    void Field(std::string_view aName, platform::Quaternion& aValue) override { Take(aName, aValue); }
    void Field(std::string_view aName, platform::Color& aValue) override { Take(aName, aValue); }
    void Field(std::string_view aName, platform::Color32& aValue) override { Take(aName, aValue); }
    void Field(std::string_view aName, platform::TemplateRef& aValue) override { Take(aName, aValue); }
    void Field(std::string_view aName, platform::CallbackList& aValue) override { Take(aName, aValue); }
    void Mask(std::string_view aName, std::uint32_t& aBits) override
    {
        if (const auto* value = Next<MaskValue>(aName))
        {
            aBits = value->bits;
        }
    }
    void Enum(std::string_view aName, std::int64_t& aValue, const platform::EnumTable&) override
    {
        if (const auto* value = Next<EnumValue>(aName))
        {
            aValue = value->value;
        }
    }
    void List(std::string_view aName, platform::ListAccess& aList) override
    {
        const auto* value = Next<ListValue>(aName);
        if (value == nullptr)
        {
            return;
        }
        // The target list takes the source's length before its elements are visited: a longer one
        // is cut, and an empty source empties it.
        aList.Resize(value->size);
        // Stops at the first mismatch; the list keeps its new length, and the elements from there
        // on don't get the source's values.
        for (std::size_t i = 0; i < value->size && !_failed; ++i)
        {
            aList.VisitElement(i, *this);
        }
    }
    void Record(std::string_view aName, platform::RecordAccess& aRecord) override
    {
        if (Next<RecordValue>(aName) != nullptr)
        {
            aRecord.VisitFields(*this);
        }
    }
    void Reference(std::string_view aName, platform::ReferenceSlot& aSlot) override
    {
        const auto* value = Next<ReferenceValue>(aName);
        if (value == nullptr)
        {
            return;
        }
        // The kind recorded from the source decides which of the two pointers is written; the
        // other is ignored.
        if (value->kind == platform::ReferenceKind::Object)
        {
            aSlot.SetObject(value->object);
        }
        else
        {
            aSlot.SetTarget(value->target);
        }
    }
    void Asset(std::string_view aName, platform::AssetSlot& aSlot) override
    {
        if (const auto* value = Next<AssetValue>(aName))
        {
            aSlot.Set(value->asset);
        }
    }

private:
    // Every read of the tape passes through here. It returns the next entry if it holds exactly a
    // V, otherwise null, and marks the copy failed. With a tape of int 3 and float 0.5 and a
    // target listing an int and a bool, the int becomes 3, then the bool fails and stays as it
    // was.
    template <class V> const V* Next(std::string_view aName)
    {
        // The target's VisitFields goes on calling after a mismatch. This turns those calls into
        // no-ops and keeps the name of the first field that failed.
        if (_failed)
        {
            return nullptr;
        }
        // Running off the end counts as a mismatch, so a target with more fields than the tape
        // fails at the first extra one.
        const V* value = _at < _tape.size() ? std::get_if<V>(&_tape[_at]) : nullptr;
        if (value == nullptr)
        {
            _failed = true;
            _failedField = std::string(aName);
            return nullptr;
        }
        ++_at;
        return value;
    }
    // For fields stored under their own type. There is no conversion: an int entry does not fill a
    // float or std::int64_t field.
    template <class V> void Take(std::string_view aName, V& aValue)
    {
        if (const V* value = Next<V>(aName))
        {
            aValue = *value;
        }
    }

    const std::vector<TapeValue>& _tape;
    // The next unread entry; it moves only on a match, so after a failure it stays at the entry
    // that did not fit.
    std::size_t _at = 0;
    bool _failed = false;
    std::string _failedField;
};

} // namespace

platform::Component* ComponentExtension::AddComponentLike(const platform::Component& aOriginal, platform::GameObject& aTo)
{
    const platform::ComponentRegistry* registry = platform::ComponentRegistry::Current();
    // Looked up by the object rather than by a static type, so a derived component passed as its
    // base is still copied as the derived one. No current registry and an unknown type end in the
    // same error.
    const platform::ComponentType* type = registry != nullptr ? registry->Find(aOriginal) : nullptr;
    if (type == nullptr)
    {
        A::Error("Can't copy `" + std::string(aOriginal.TypeName()) + "`: the type is not registered",
                 "ComponentExtension", &aTo);
        return nullptr;
    }
    platform::Component* copy = aTo.AddComponent(type->create(), type->hooks);
    // The registry can't be null here, since a type was found in it. The name comes from that
    // registry entry, not from aOriginal.
    copy->SetTypeName(registry->StableName(*type));
    return copy;
}

bool ComponentExtension::CopyFields(platform::Component& aFrom, platform::Component& aTo)
{
    // CopyTo gets here with one component on both sides when AddIfMissing finds aOriginal itself
    // on aTo.
    if (&aFrom == &aTo)
    {
        return true;
    }
    Recorder recorder;
    // The source is read in full before the target is touched.
    aFrom.VisitFields(recorder);
    Player player(recorder.tape);
    aTo.VisitFields(player);
    // Fields before the mismatch keep their copied values; nothing is rolled back. This can arise
    // with AddIfMissing, when the T already on the object is of another derived type than the
    // source.
    if (player.Failed())
    {
        A::Warning("Copying `" + std::string(aFrom.TypeName()) + "` into `" + std::string(aTo.TypeName()) +
                       "` stopped at field `" + std::string(player.FailedField()) + "`: the field lists differ",
                   "ComponentExtension", &aTo);
        return false;
    }
    return true;
}
