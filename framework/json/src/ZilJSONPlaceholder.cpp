/*
 * Stands in for a JSON node that doesn't exist yet, so that code can walk down a missing path and
 * write at its end. While _target is empty, Item hands out further placeholders linked to this
 * one. The first write or typed read builds a real leaf, object or array and passes it to
 * Materialise, which hooks it into the parent and stores it in _target. From then on calls are
 * forwarded to that node. Removing, listing children and writing out work without creating
 * anything.
 */
#include "framework/ZilJSON.h"

// ---- placeholder ----

void ZilJSONFactory::Materialise(ZilJSONNode aNode)
{
    // The owning link wins over the raw one. With neither set, the node is only kept in _target.
    ZilJSONItem* parent = _parent ? _parent.get() : _rawParent;
    if (parent != nullptr)
    {
        // A key means this placeholder came from a lookup by name; without one it came from a
        // lookup by index and the node is appended.
        if (_parentKey)
        {
            parent->Add(*_parentKey, aNode);
        }
        else
        {
            parent->Add(aNode);
        }
    }
    // The move has to follow the Add calls, which still need aNode.
    _target = std::move(aNode);
    // Dropping the links comes last, because _parent may be the only owner of the object that
    // parent points at. It also ends the dependence on the parent once the node is in place.
    _parent.reset();
    _rawParent = nullptr;
}

ZilJSONNode ZilJSONFactory::MaterialiseLeaf(std::string aText)
{
    auto leaf = std::make_shared<ZilJSONData>(std::move(aText));
    Materialise(leaf);
    return leaf;
}

// Adding without a key decides the type: an unfilled placeholder becomes an array with aItem as
// its first element.
void ZilJSONFactory::Add(ZilJSONNode aItem)
{
    if (_target)
    {
        _target->Add(std::move(aItem));
        return;
    }
    auto array = std::make_shared<ZilJSONArray>();
    array->Add(std::move(aItem));
    Materialise(array);
}

// Adding with a key makes an unfilled placeholder an object. The entry goes in before Materialise,
// so the parent receives a filled container.
void ZilJSONFactory::Add(std::string_view aKey, ZilJSONNode aItem)
{
    if (_target)
    {
        _target->Add(aKey, std::move(aItem));
        return;
    }
    auto object = std::make_shared<ZilJSONObject>();
    object->Add(aKey, std::move(aItem));
    Materialise(object);
}

// Looking up a key on an unfilled placeholder changes nothing in the tree; it returns a child that
// remembers the key and its parent.
ZilJSONNode ZilJSONFactory::Item(std::string_view aKey)
{
    if (_target)
    {
        return _target->Item(aKey);
    }
    // A shared link lets the child keep this placeholder alive, even when the caller holds just
    // the last step of a chained lookup.
    if (auto self = Self())
    {
        return std::make_shared<ZilJSONFactory>(std::move(self), std::string(aKey));
    }
    // Without shared ownership the child holds a plain pointer, so this object must outlive the
    // child or stay alive until the child materialises.
    return std::make_shared<ZilJSONFactory>(this, std::string(aKey));
}

void ZilJSONFactory::Item(std::string_view aKey, ZilJSONNode aItem)
{
    if (_target)
    {
        _target->Item(aKey, std::move(aItem));
        return;
    }
    auto object = std::make_shared<ZilJSONObject>();
    object->Item(aKey, std::move(aItem));
    Materialise(object);
}

// The child carries no key and the index isn't kept: once written, its node is appended to the
// parent. Item(3) on an unfilled placeholder followed by a write therefore gives an array with one
// element.
ZilJSONNode ZilJSONFactory::Item(int aIndex)
{
    if (_target)
    {
        return _target->Item(aIndex);
    }
    if (auto self = Self())
    {
        return std::make_shared<ZilJSONFactory>(std::move(self), std::nullopt);
    }
    return std::make_shared<ZilJSONFactory>(this, std::nullopt);
}

// On an unfilled placeholder the value becomes the first element of a new array, whatever aIndex
// is.
void ZilJSONFactory::Item(int aIndex, ZilJSONNode aItem)
{
    if (_target)
    {
        _target->Item(aIndex, std::move(aItem));
        return;
    }
    auto array = std::make_shared<ZilJSONArray>();
    array->Add(std::move(aItem));
    Materialise(array);
}

// Removing from an unfilled placeholder returns null and, unlike a typed read, leaves it unfilled.
ZilJSONNode ZilJSONFactory::Remove(std::string_view aKey)
{
    return _target ? _target->Remove(aKey) : nullptr;
}

ZilJSONNode ZilJSONFactory::Remove(int aIndex)
{
    return _target ? _target->Remove(aIndex) : nullptr;
}

ZilJSONNode ZilJSONFactory::Remove(const ZilJSONNode& aItem)
{
    return _target ? _target->Remove(aItem) : nullptr;
}

std::vector<ZilJSONNode> ZilJSONFactory::Children() const
{
    return _target ? _target->Children() : std::vector<ZilJSONNode>{};
}

void ZilJSONFactory::WriteIndented(std::string& aOut, const std::string& aPrefix) const
{
    if (_target)
    {
        _target->WriteIndented(aOut, aPrefix);
    }
}

// Reading counts as a write here: with no target, a leaf is created and attached to the parent, so
// a lookup followed by Value() changes the tree.
std::string ZilJSONFactory::Value()
{
    if (_target)
    {
        return _target->Value();
    }
    MaterialiseLeaf("");
    return "";
}

void ZilJSONFactory::Value(std::string aValue)
{
    if (_target)
    {
        _target->Value(std::move(aValue));
        return;
    }
    MaterialiseLeaf(std::move(aValue));
}

// Reads leave a leaf holding the empty value written through the same view ("0", "False", ...).
#define ZIL_JSON_FACTORY_VIEW(Name, Type, Param, Empty)                                                                  \
    Type ZilJSONFactory::Name()                                                                                     \
    {                                                                                                               \
        if (_target)                                                                                                \
        {                                                                                                           \
            return _target->Name();                                                                                 \
        }                                                                                                           \
        auto leaf = std::make_shared<ZilJSONData>();                                                                \
        const Type empty = Empty;                                                                                   \
        leaf->Name(empty);                                                                                          \
        Materialise(leaf);                                                                                          \
        return empty;                                                                                               \
    }                                                                                                               \
    void ZilJSONFactory::Name(Param aValue)                                                                         \
    {                                                                                                               \
        if (_target)                                                                                                \
        {                                                                                                           \
            _target->Name(aValue);                                                                                  \
            return;                                                                                                 \
        }                                                                                                           \
        auto leaf = std::make_shared<ZilJSONData>();                                                                \
        leaf->Name(aValue);                                                                                         \
        Materialise(leaf);                                                                                          \
    }

namespace
{
// Sets all four fields so the result doesn't hang on the default constructor, and gives the macro
// a single expression for its Empty argument.
platform::Quaternion IdentityQuaternion()
{
    platform::Quaternion q;
    q.x = 0.0f;
    q.y = 0.0f;
    q.z = 0.0f;
    q.w = 1.0f;
    return q;
}
} // namespace

// Each line defines a getter and a setter. Param differs from Type for the structs so that they
// are passed by reference, and the commas inside their constructor calls are shielded by the
// parentheses, so the macro still sees four arguments.
ZIL_JSON_FACTORY_VIEW(AsInt, std::int32_t, std::int32_t, 0)
ZIL_JSON_FACTORY_VIEW(AsFloat, float, float, 0.0f)
ZIL_JSON_FACTORY_VIEW(AsDouble, double, double, 0.0)
ZIL_JSON_FACTORY_VIEW(AsBool, bool, bool, false)
ZIL_JSON_FACTORY_VIEW(AsVector2, platform::Vector2, const platform::Vector2&, platform::Vector2(0.0f, 0.0f))
ZIL_JSON_FACTORY_VIEW(AsVector3, platform::Vector3, const platform::Vector3&, platform::Vector3(0.0f, 0.0f, 0.0f))
ZIL_JSON_FACTORY_VIEW(AsQuaternion, platform::Quaternion, const platform::Quaternion&, IdentityQuaternion())
ZIL_JSON_FACTORY_VIEW(AsColor, platform::Color, const platform::Color&, platform::Color::clear())

#undef ZIL_JSON_FACTORY_VIEW

std::shared_ptr<ZilJSONObject> ZilJSONFactory::AsObject()
{
    if (_target)
    {
        return _target->AsObject();
    }
    auto object = std::make_shared<ZilJSONObject>();
    Materialise(object);
    return object;
}

std::shared_ptr<ZilJSONArray> ZilJSONFactory::AsArray()
{
    if (_target)
    {
        return _target->AsArray();
    }
    auto array = std::make_shared<ZilJSONArray>();
    Materialise(array);
    return array;
}

void ZilJSONFactory::Serialize(ZilJSONBinaryWriter& aWriter) const
{
    if (_target)
    {
        _target->Serialize(aWriter);
        return;
    }
    // The qualified name runs the base class version directly, without coming back to this
    // override.
    ZilJSONItem::Serialize(aWriter);
}

void ZilJSONFactory::WriteCompact(std::string& aOut) const
{
    if (_target)
    {
        _target->WriteCompact(aOut);
        return;
    }
    // An unfilled placeholder shows up in compact text as this fixed word, whereas WriteIndented
    // appends nothing for it.
    aOut += "ZilJSONFactory";
}
