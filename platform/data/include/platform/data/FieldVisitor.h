// The editor-field visitor: one function per component type names its editor fields, and that one list
// serves loading from scene and template files, copying when a template is instantiated, and dumping.
//
// A component overrides `void VisitFields(FieldVisitor& aVisitor) override` and makes one call per
// editor field, in declaration order, always the same calls whatever the visitor is:
//
//     void Bee::VisitFields(FieldVisitor& aVisitor)
//     {
//         aVisitor.Field("speed", speed);             // float
//         aVisitor.Field("target", target);           // Ref<Transform>: a path in the file
//         aVisitor.Field("mode", mode, kModeNames);   // enum by name (a number is accepted too)
//         aVisitor.Mask("layers", layers.value);      // layer mask: names or a number in the file
//         aVisitor.Field("faces", faces);             // std::vector<EggFace>, EggFace has VisitFields
//         aVisitor.Field("onHit", onHit);             // CallbackList
//     }
//
// The visitor may read the field (dump, copy source) or overwrite it (load, copy target); a visitor that
// loads leaves a field untouched when the file does not mention it, so member initialisers are the
// defaults. VisitFields must only touch the named fields: no lifecycle work, no allocation of other
// objects, no logging. Field names are the keys used in files and dumps; they are unique per type.
//
// Field kinds:
//   bool; int (32-bit); std::uint32_t; std::int64_t; float; double; std::string;
//   enums: by a name table (EnumEntry<E>[]), or as plain numbers without a table;
//   Vector2, Vector3, Vector4, Vector2Int, Vector3Int, Quaternion (file: [x,y,z,w] or {"euler":[x,y,z]}),
//   Color ([r,g,b,a] in 0..1, or "#RRGGBB[AA]"), Color32;
//   layer masks through Mask() (the 32 bits);
//   records: any type with a member `void VisitFields(FieldVisitor&)` that is not a component, stored
//     as a nested object (animation curves are such a record: a list of keyframes);
//   std::vector of any of these (std::vector<bool> too);
//   Ref<GameObject>, Ref<T> to a component: paths inside the same file, remapped into a template's copy;
//   TemplateRef: a template file by path; AssetRef<T>: a preset or resource by path;
//   CallbackList: callbacks (object, component, method name, optional argument).
//
// Thread: main thread only, like every component access.
#pragma once

#include <platform/core/Math.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform
{

class GameObject;
class Component;
template <class T>
class Ref;
class TemplateRef;
class CallbackList;
class AssetSlot;

// One name of an enumeration, as written in files.
template <class E>
struct EnumEntry
{
    std::string_view name;
    E value;
};

// A type-erased view of an enum name table, so the visitor interface stays non-template.
class EnumTable
{
public:
    template <class E>
    explicit EnumTable(std::span<const EnumEntry<E>> aEntries)
        : _data(aEntries.data()), _count(aEntries.size()), _name(&NameAt<E>), _value(&ValueAt<E>)
    {
    }

    std::size_t Size() const { return _count; }
    std::string_view Name(std::size_t aIndex) const { return _name(_data, aIndex); }
    std::int64_t Value(std::size_t aIndex) const { return _value(_data, aIndex); }

    // The name of aValue, or empty when the table has none.
    std::string_view NameOf(std::int64_t aValue) const
    {
        for (std::size_t i = 0; i < _count; ++i)
            if (Value(i) == aValue)
                return Name(i);
        return {};
    }
    // Exact, case-sensitive lookup; false when aName is not in the table.
    bool ValueOf(std::string_view aName, std::int64_t& aValue) const
    {
        for (std::size_t i = 0; i < _count; ++i)
            if (Name(i) == aName)
            {
                aValue = Value(i);
                return true;
            }
        return false;
    }

private:
    template <class E>
    static std::string_view NameAt(const void* aData, std::size_t aIndex)
    {
        return static_cast<const EnumEntry<E>*>(aData)[aIndex].name;
    }
    template <class E>
    static std::int64_t ValueAt(const void* aData, std::size_t aIndex)
    {
        return static_cast<std::int64_t>(static_cast<const EnumEntry<E>*>(aData)[aIndex].value);
    }

    const void* _data;
    std::size_t _count;
    std::string_view (*_name)(const void*, std::size_t);
    std::int64_t (*_value)(const void*, std::size_t);
};

class FieldVisitor;

// Access to a list field's elements; built on the stack by Field(std::vector<T>&).
class ListAccess
{
public:
    virtual std::size_t Size() const = 0;
    // Loaders resize first, then visit every element; new elements are value-initialised.
    virtual void Resize(std::size_t aSize) = 0;
    // Visits element aIndex as one field with an empty name.
    virtual void VisitElement(std::size_t aIndex, FieldVisitor& aVisitor) = 0;

protected:
    ~ListAccess() = default;
};

// Access to a record field (a nested object of fields).
class RecordAccess
{
public:
    virtual void VisitFields(FieldVisitor& aVisitor) = 0;

protected:
    ~RecordAccess() = default;
};

// What a reference field may point at.
enum class ReferenceKind
{
    Object,    // Ref<GameObject>
    Component, // Ref<T>, T a component type (Transform included)
};

// Access to one reference field, type-erased over Ref<T>. Defined by ReferenceSlot.h's adapters.
class ReferenceSlot
{
public:
    virtual ReferenceKind Kind() const = 0;
    // The object referred to (for a component reference, the component's object); null when empty or
    // destroyed.
    virtual GameObject* Object() const = 0;
    // The component referred to; null for object references.
    virtual Component* Target() const = 0;
    // Points the field at aObject (object references) or at the first component of the field's type on
    // aObject (component references). Null clears. Returns false when aObject has no such component.
    virtual bool SetObject(GameObject* aObject) = 0;
    // Points a component reference at aComponent. Returns false when it is not of the field's type.
    virtual bool SetTarget(Component* aComponent) = 0;

protected:
    ~ReferenceSlot() = default;
};

template <class T>
class RefSlotAdapter; // defined in ReferenceSlot.h, which includes core's Ref.h

template <class T>
concept FieldRecord = requires(T& aRecord, FieldVisitor& aVisitor) { aRecord.VisitFields(aVisitor); } &&
                      !std::is_base_of_v<Component, T>;

class FieldVisitor
{
public:
    virtual ~FieldVisitor() = default;

    virtual void Field(std::string_view aName, bool& aValue) = 0;
    virtual void Field(std::string_view aName, int& aValue) = 0;
    virtual void Field(std::string_view aName, std::uint32_t& aValue) = 0;
    virtual void Field(std::string_view aName, std::int64_t& aValue) = 0;
    virtual void Field(std::string_view aName, float& aValue) = 0;
    virtual void Field(std::string_view aName, double& aValue) = 0;
    virtual void Field(std::string_view aName, std::string& aValue) = 0;
    virtual void Field(std::string_view aName, Vector2& aValue) = 0;
    virtual void Field(std::string_view aName, Vector3& aValue) = 0;
    virtual void Field(std::string_view aName, Vector4& aValue) = 0;
    virtual void Field(std::string_view aName, Vector2Int& aValue) = 0;
    virtual void Field(std::string_view aName, Vector3Int& aValue) = 0;
    virtual void Field(std::string_view aName, Quaternion& aValue) = 0;
    virtual void Field(std::string_view aName, Color& aValue) = 0;
    virtual void Field(std::string_view aName, Color32& aValue) = 0;
    virtual void Field(std::string_view aName, TemplateRef& aValue) = 0;
    virtual void Field(std::string_view aName, CallbackList& aValue) = 0;

    // A layer mask: bit i set means layer i. Files write a list of layer names or a number.
    virtual void Mask(std::string_view aName, std::uint32_t& aBits) = 0;
    void Mask(std::string_view aName, int& aBits)
    {
        std::uint32_t bits = static_cast<std::uint32_t>(aBits);
        Mask(aName, bits);
        aBits = static_cast<int>(bits);
    }
    // An enumeration stored as its name from aNames (files may also give the number).
    virtual void Enum(std::string_view aName, std::int64_t& aValue, const EnumTable& aNames) = 0;
    virtual void List(std::string_view aName, ListAccess& aList) = 0;
    virtual void Record(std::string_view aName, RecordAccess& aRecord) = 0;
    virtual void Reference(std::string_view aName, ReferenceSlot& aSlot) = 0;
    // A preset or resource by path (AssetRef<T>, see Resources.h).
    virtual void Asset(std::string_view aName, AssetSlot& aSlot) = 0;

    // Enumerations by name.
    template <class E, std::size_t N>
        requires std::is_enum_v<E>
    void Field(std::string_view aName, E& aValue, const EnumEntry<E> (&aNames)[N])
    {
        Field(aName, aValue, std::span<const EnumEntry<E>>(aNames, N));
    }
    template <class E>
        requires std::is_enum_v<E>
    void Field(std::string_view aName, E& aValue, std::span<const EnumEntry<E>> aNames)
    {
        std::int64_t value = static_cast<std::int64_t>(aValue);
        Enum(aName, value, EnumTable(aNames));
        aValue = static_cast<E>(value);
    }
    // Enumerations without a name table are stored as numbers.
    template <class E>
        requires std::is_enum_v<E>
    void Field(std::string_view aName, E& aValue)
    {
        std::int64_t value = static_cast<std::int64_t>(aValue);
        Field(aName, value);
        aValue = static_cast<E>(value);
    }

    template <FieldRecord T>
    void Field(std::string_view aName, T& aValue)
    {
        struct Access final : RecordAccess
        {
            T& value;
            explicit Access(T& aV) : value(aV) {}
            void VisitFields(FieldVisitor& aVisitor) override { value.VisitFields(aVisitor); }
        } access(aValue);
        Record(aName, access);
    }

    template <class T>
    void Field(std::string_view aName, std::vector<T>& aValue)
    {
        struct Access final : ListAccess
        {
            std::vector<T>& list;
            explicit Access(std::vector<T>& aList) : list(aList) {}
            std::size_t Size() const override { return list.size(); }
            void Resize(std::size_t aSize) override { list.resize(aSize); }
            void VisitElement(std::size_t aIndex, FieldVisitor& aVisitor) override
            {
                if constexpr (std::is_same_v<T, bool>)
                {
                    bool element = list[aIndex];
                    aVisitor.Field(std::string_view{}, element);
                    list[aIndex] = element;
                }
                else
                {
                    aVisitor.Field(std::string_view{}, list[aIndex]);
                }
            }
        } access(aValue);
        List(aName, access);
    }

    // Ref<GameObject> and Ref<T> for component types; needs ReferenceSlot.h at the call site.
    template <class T>
    void Field(std::string_view aName, Ref<T>& aValue)
    {
        RefSlotAdapter<T> slot(aValue);
        Reference(aName, slot);
    }

    // AssetRef<T>; needs Resources.h at the call site.
    template <class R>
        requires requires(R& aRef) { aRef.Slot(); }
    void Field(std::string_view aName, R& aValue)
    {
        auto slot = aValue.Slot();
        Asset(aName, slot);
    }
};

} // namespace platform

// Ref<T> fields need core's handles and objects; pulled in here so a component's VisitFields needs one
// include.
#if __has_include(<platform/core/GameObject.h>)
#include <platform/data/ReferenceSlot.h>
#endif
