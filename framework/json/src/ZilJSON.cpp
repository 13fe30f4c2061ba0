/*
 * Keeps a tree of values in memory and writes it as compact text, indented text or tagged binary.
 * A leaf stores just text: the typed accessors convert it through ZilValueText on each call, and
 * its spelling alone decides whether it is written bare, quoted or as a binary number. Objects
 * hold their entries in insertion order, with a key index built only for larger ones, while arrays
 * hold a plain list. Both refuse null nodes on the way in, so the writers call their children
 * without a check. An object lookup that finds nothing returns a placeholder tied to the object,
 * not null.
 */
#include "framework/ZilJSON.h"

#include "ZilJSONText.h"

#include <array>
#include <random>

// The nodes: the base node's defaults, leaves, objects and arrays. The placeholder, the text parser and
// the binary form have files of their own (ZilJSONPlaceholder, ZilJSONParse, ZilJSONBinary).

using zil_json_text::AppendEscaped;
using zil_json_text::AppendQuoted;
using zil_json_text::WriteWholeFile;

namespace
{

// Objects up to this size look keys up by scanning; records are far below it.
constexpr std::size_t kLinearKeys = 8;

// Makes a random version 4 GUID, which ZilJSONObject::Add uses as the key of a node that arrives
// without one.
std::string NewGuidText()
{
    // One generator for each thread, so no lock is needed; it is seeded once, on the thread's
    // first call, from two draws joined into 64 bits.
    thread_local std::mt19937_64 generator{[]
                                           {
                                               std::random_device device;
                                               return (static_cast<std::uint64_t>(device()) << 32) ^ device();
                                           }()};
    std::array<std::uint8_t, 16> bytes;
    const std::uint64_t high = generator();
    const std::uint64_t low = generator();
    for (int i = 0; i < 8; ++i)
    {
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(high >> (8 * i));
        bytes[static_cast<std::size_t>(8 + i)] = static_cast<std::uint8_t>(low >> (8 * i));
    }
    // Fixes the version and variant bits: the high half of byte 6 becomes 4 (0xA7 turns into 0x47)
    // and the top two bits of byte 8 become binary 10 (0xFF turns into 0xBF).
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i)
    {
        if (i == 4 || i == 6 || i == 8 || i == 10)
        {
            text.push_back('-');
        }
        text.push_back(kDigits[bytes[i] >> 4]);
        text.push_back(kDigits[bytes[i] & 0xF]);
    }
    return text;
}

} // namespace

// ---- base node ----

void ZilJSONItem::Add(ZilJSONNode aItem)
{
    // The empty key means "no name": an object then makes up a key, an array just appends.
    Add(std::string_view(), std::move(aItem));
}

void ZilJSONItem::Add(std::string_view aKey, std::string_view aText)
{
    Add(aKey, std::make_shared<ZilJSONData>(aText));
}

// This default and its neighbours suit a node without children: a node passed in is dropped and a
// lookup gives null.
void ZilJSONItem::Add(std::string_view, ZilJSONNode) {}

ZilJSONNode ZilJSONItem::Remove(std::string_view)
{
    return nullptr;
}

ZilJSONNode ZilJSONItem::Remove(int)
{
    return nullptr;
}

ZilJSONNode ZilJSONItem::Remove(const ZilJSONNode&)
{
    return nullptr;
}

ZilJSONNode ZilJSONItem::Item(std::string_view)
{
    return nullptr;
}

void ZilJSONItem::Item(std::string_view, ZilJSONNode) {}

ZilJSONNode ZilJSONItem::Item(int)
{
    return nullptr;
}

void ZilJSONItem::Item(int, ZilJSONNode) {}

std::vector<ZilJSONNode> ZilJSONItem::Children() const
{
    return {};
}

// Walks down the tree along a dotted path. A part that reads as an integer is a position, even in
// an object, so "items.2.name" calls Item("items"), Item(2) and Item("name"), and a member with
// the key "2" is not found by that name. An empty path is one empty part, so it looks up the empty
// key and does not return this node.
ZilJSONNode ZilJSONItem::Query(std::string_view aPath)
{
    ZilJSONNode node;
    ZilJSONItem* current = this;
    for (const std::string_view part : ZilValueText::Split(aPath, '.'))
    {
        if (const auto index = ZilValueText::ParseInt(part))
        {
            node = current->Item(*index);
        }
        else
        {
            node = current->Item(part);
        }
        if (IsNull(node))
        {
            return nullptr;
        }
        // node keeps alive what current points at. In the next round Item() has returned before
        // the assignment lets go of the old node, so current stays valid during the call.
        current = node.get();
    }
    return node;
}

bool ZilJSONItem::QueryCheck(std::string_view aPath)
{
    return Query(aPath) != nullptr;
}

std::string ZilJSONItem::Export(const std::string& aPrefix) const
{
    std::string text;
    WriteIndented(text, aPrefix);
    return text;
}

void ZilJSONItem::WriteIndented(std::string& aOut, const std::string&) const
{
    aOut += "ZilJSONItem";
}

std::string ZilJSONItem::Value()
{
    return _value;
}

void ZilJSONItem::Value(std::string aValue)
{
    _value = std::move(aValue);
}

// A text that does not read gives 0, just like a stored "0". The typed pairs that follow work the
// same way: the getter parses Value(), the setter replaces the whole text.
std::int32_t ZilJSONItem::AsInt()
{
    return ZilValueText::ParseInt(Value()).value_or(0);
}

void ZilJSONItem::AsInt(std::int32_t aValue)
{
    Value(ZilValueText::IntToText(aValue));
}

float ZilJSONItem::AsFloat()
{
    return ZilValueText::ParseFloat(Value());
}

void ZilJSONItem::AsFloat(float aValue)
{
    Value(ZilValueText::FloatToText(aValue));
}

double ZilJSONItem::AsDouble()
{
    return ZilValueText::ParseDouble(Value());
}

void ZilJSONItem::AsDouble(double aValue)
{
    Value(ZilValueText::DoubleToText(aValue));
}

bool ZilJSONItem::AsBool()
{
    return ZilValueText::ParseBool(Value());
}

void ZilJSONItem::AsBool(bool aValue)
{
    Value(ZilValueText::BoolToText(aValue));
}

platform::Vector2 ZilJSONItem::AsVector2()
{
    return ZilValueText::StrToVec2(Value());
}

void ZilJSONItem::AsVector2(const platform::Vector2& aValue)
{
    Value(ZilValueText::Vec2ToStr(aValue));
}

platform::Vector3 ZilJSONItem::AsVector3()
{
    return ZilValueText::StrToVec3(Value());
}

void ZilJSONItem::AsVector3(const platform::Vector3& aValue)
{
    Value(ZilValueText::Vec3ToStr(aValue));
}

platform::Quaternion ZilJSONItem::AsQuaternion()
{
    return ZilValueText::StrToQuat(Value());
}

void ZilJSONItem::AsQuaternion(const platform::Quaternion& aValue)
{
    Value(ZilValueText::QuatToStr(aValue));
}

platform::Color ZilJSONItem::AsColor()
{
    const auto bytes = ZilValueText::HexToColor32(Value());
    return bytes ? ZilValueText::FromBytes(*bytes) : platform::Color::clear();
}

void ZilJSONItem::AsColor(const platform::Color& aValue)
{
    // Alpha is included, so the text has exactly eight digits, which HexToColor32 recognises
    // without a prefix; opaque red becomes FF0000FF. Channels are clamped and rounded to bytes, so
    // a colour may come back slightly changed.
    Value(ZilValueText::ColorToHex(aValue, true));
}

std::shared_ptr<ZilJSONObject> ZilJSONItem::AsObject()
{
    if (dynamic_cast<ZilJSONObject*>(this) == nullptr)
    {
        return nullptr;
    }
    // The type test above makes this cast valid. Self() can be empty, and then the result is null
    // even for an object.
    return std::static_pointer_cast<ZilJSONObject>(Self());
}

std::shared_ptr<ZilJSONArray> ZilJSONItem::AsArray()
{
    if (dynamic_cast<ZilJSONArray*>(this) == nullptr)
    {
        return nullptr;
    }
    return std::static_pointer_cast<ZilJSONArray>(Self());
}

void ZilJSONItem::Serialize(ZilJSONBinaryWriter& aWriter) const
{
    // An abstract node has nothing of its own to write; it stands as an empty leaf.
    aWriter.WriteByte(static_cast<std::uint8_t>(ZilJSONBinaryTag::Value));
    aWriter.WriteString("");
}

std::string ZilJSONItem::ToString() const
{
    std::string text;
    WriteCompact(text);
    return text;
}

void ZilJSONItem::WriteCompact(std::string& aOut) const
{
    aOut += "ZilJSONItem";
}

void ZilJSONItem::SaveToFileAsText(const std::string& aFileName) const
{
    WriteWholeFile(aFileName, Export(""));
}

std::string ZilJSONItem::Escape(std::string_view aText)
{
    std::string text;
    text.reserve(aText.size());
    AppendEscaped(text, aText);
    return text;
}

// ---- leaf ----

bool ZilJSONData::IsCanonicalInt() const
{
    // Canonical means that parsing and writing give back the very same text, so the number can
    // replace it without loss: "42" and "-7" pass, "007" and "+7" do not. The longest 32-bit
    // value, "-2147483648", has 11 characters, so anything longer is refused unparsed. A text that
    // does not read becomes 0, and "0" differs from it.
    if (_value.empty() || _value.size() > 11)
    {
        return false;
    }
    return ZilValueText::IntToText(ZilValueText::ParseInt(_value).value_or(0)) == _value;
}

bool ZilJSONData::IsCanonicalFloat() const
{
    // "0.5" passes. "1,5" reads as 1.5 but is written "1.5", and "0.123456789" is cut to seven
    // digits, so both fail.
    return ZilValueText::FloatToText(ZilValueText::ParseFloat(_value)) == _value;
}

bool ZilJSONData::IsCanonicalDouble() const
{
    return ZilValueText::DoubleToText(ZilValueText::ParseDouble(_value)) == _value;
}

bool ZilJSONData::IsCanonicalBool() const
{
    // Only "True" and "False" pass; "true" would come back as "True".
    return ZilValueText::BoolToText(ZilValueText::ParseBool(_value)) == _value;
}

void ZilJSONData::WriteIndented(std::string& aOut, const std::string&) const
{
    WriteCompact(aOut);
}

void ZilJSONData::Serialize(ZilJSONBinaryWriter& aWriter) const
{
    // The first form that gives the text back unchanged wins: "12" goes as an int, "0.5" as a
    // float, "0.123456789" as a double, "True" as a bool and "1.50" as text. The order matters,
    // because "12" would pass the float test as well.
    if (IsCanonicalInt())
    {
        aWriter.WriteByte(static_cast<std::uint8_t>(ZilJSONBinaryTag::IntValue));
        aWriter.WriteInt32(ZilValueText::ParseInt(_value).value_or(0));
    }
    else if (IsCanonicalFloat())
    {
        aWriter.WriteByte(static_cast<std::uint8_t>(ZilJSONBinaryTag::FloatValue));
        aWriter.WriteFloat(ZilValueText::ParseFloat(_value));
    }
    else if (IsCanonicalDouble())
    {
        aWriter.WriteByte(static_cast<std::uint8_t>(ZilJSONBinaryTag::DoubleValue));
        aWriter.WriteDouble(ZilValueText::ParseDouble(_value));
    }
    else if (IsCanonicalBool())
    {
        aWriter.WriteByte(static_cast<std::uint8_t>(ZilJSONBinaryTag::BoolValue));
        aWriter.WriteBool(ZilValueText::ParseBool(_value));
    }
    else
    {
        aWriter.WriteByte(static_cast<std::uint8_t>(ZilJSONBinaryTag::Value));
        aWriter.WriteString(_value);
    }
}

void ZilJSONData::WriteCompact(std::string& aOut) const
{
    // Only an integer may stand without quotes, because ZilJSON::Parse keeps nothing but digits
    // and "-" outside them; "0.5" or "True" would not survive bare.
    if (IsCanonicalInt())
    {
        aOut += _value;
    }
    else
    {
        AppendQuoted(aOut, _value);
    }
}

// ---- object ----

std::ptrdiff_t ZilJSONObject::Find(std::string_view aKey) const
{
    // Larger objects use _index, which is built at the first lookup that needs it. This happens
    // inside a const method, so lookups in one object from several threads need a lock outside.
    if (_entries.size() <= kLinearKeys)
    {
        for (std::size_t i = 0; i < _entries.size(); ++i)
        {
            if (_entries[i].key == aKey)
            {
                return static_cast<std::ptrdiff_t>(i);
            }
        }
        return -1;
    }
    if (!_indexed)
    {
        RebuildIndex();
    }
    const auto found = _index.find(aKey);
    return found == _index.end() ? -1 : static_cast<std::ptrdiff_t>(found->second);
}

void ZilJSONObject::RebuildIndex() const
{
    _index.clear();
    _index.reserve(_entries.size());
    for (std::size_t i = 0; i < _entries.size(); ++i)
    {
        _index.emplace(_entries[i].key, i);
    }
    _indexed = true;
}

void ZilJSONObject::Put(std::string aKey, ZilJSONNode aItem)
{
    // A known key keeps its place in the order and only gets a new node; a new key goes to the
    // end.
    const std::ptrdiff_t at = Find(aKey);
    if (at >= 0)
    {
        _entries[static_cast<std::size_t>(at)].node = std::move(aItem);
        return;
    }
    if (_indexed)
    {
        // The new entry's position is the size before the push, and the key is needed here before
        // the push moves it away. An index not yet built is left alone, since RebuildIndex will
        // see the entry.
        _index.emplace(aKey, _entries.size());
    }
    _entries.push_back({std::move(aKey), std::move(aItem)});
}

void ZilJSONObject::Add(std::string_view aKey, ZilJSONNode aItem)
{
    if (!aItem)
    {
        return;
    }
    // A fresh key for each nameless node keeps them from replacing one another. Item(key, node)
    // differs: it stores under an empty key as given.
    std::string key = aKey.empty() ? NewGuidText() : std::string(aKey);
    aItem->Key(key);
    Put(std::move(key), std::move(aItem));
}

ZilJSONNode ZilJSONObject::Remove(std::string_view aKey)
{
    const std::ptrdiff_t at = Find(aKey);
    if (at < 0)
    {
        return nullptr;
    }
    ZilJSONNode node = std::move(_entries[static_cast<std::size_t>(at)].node);
    _entries.erase(_entries.begin() + at);
    // The entries behind the erased one have moved down by one, so the indexed positions no longer
    // hold; a later lookup rebuilds them if the object is still large.
    _indexed = false;
    _index.clear();
    return node;
}

ZilJSONNode ZilJSONObject::Item(std::string_view aKey)
{
    const std::ptrdiff_t at = Find(aKey);
    if (at >= 0)
    {
        return _entries[static_cast<std::size_t>(at)].node;
    }
    // The placeholder gets this object and the wanted key. Without a shared pointer from Self() it
    // gets a plain one, which does not keep the object alive, so the object must then outlive it.
    if (auto self = Self())
    {
        return std::make_shared<ZilJSONFactory>(std::move(self), std::string(aKey));
    }
    return std::make_shared<ZilJSONFactory>(this, std::string(aKey));
}

void ZilJSONObject::Item(std::string_view aKey, ZilJSONNode aItem)
{
    if (!aItem)
    {
        return;
    }
    aItem->Key(std::string(aKey));
    Put(std::string(aKey), std::move(aItem));
}

ZilJSONNode ZilJSONObject::Item(int aIndex)
{
    if (aIndex >= 0 && static_cast<std::size_t>(aIndex) < _entries.size())
    {
        return _entries[static_cast<std::size_t>(aIndex)].node;
    }
    if (auto self = Self())
    {
        return std::make_shared<ZilJSONFactory>(std::move(self), std::nullopt);
    }
    return std::make_shared<ZilJSONFactory>(this, std::nullopt);
}

void ZilJSONObject::Item(int aIndex, ZilJSONNode aItem)
{
    // A position outside the object is ignored, as there is no key to store the node under; the
    // array version appends instead.
    if (!aItem || aIndex < 0 || static_cast<std::size_t>(aIndex) >= _entries.size())
    {
        return;
    }
    Entry& entry = _entries[static_cast<std::size_t>(aIndex)];
    // The node takes over the key of the entry it replaces, so the entry's place and _index stay
    // right.
    aItem->Key(entry.key);
    entry.node = std::move(aItem);
}

std::vector<ZilJSONNode> ZilJSONObject::Children() const
{
    std::vector<ZilJSONNode> children;
    children.reserve(_entries.size());
    for (const auto& entry : _entries)
    {
        children.push_back(entry.node);
    }
    return children;
}

void ZilJSONObject::WriteIndented(std::string& aOut, const std::string& aPrefix) const
{
    const std::string inner = aPrefix + "   ";
    // Each member goes on its own line, three spaces deeper than the braces, and hands its deeper
    // prefix to its children. An object without members still gets a line break between the
    // braces.
    aOut += "{";
    bool first = true;
    for (const auto& entry : _entries)
    {
        if (!first)
        {
            aOut += ", ";
        }
        first = false;
        aOut += "\n";
        aOut += inner;
        AppendQuoted(aOut, entry.key);
        aOut += ": ";
        entry.node->WriteIndented(aOut, inner);
    }
    aOut += "\n";
    aOut += aPrefix;
    aOut += "}";
}

void ZilJSONObject::Serialize(ZilJSONBinaryWriter& aWriter) const
{
    aWriter.WriteByte(static_cast<std::uint8_t>(ZilJSONBinaryTag::Object));
    // There is no end mark, so this count has to equal the number of key and node pairs that
    // follow.
    aWriter.WriteInt32(static_cast<std::int32_t>(_entries.size()));
    for (const auto& entry : _entries)
    {
        aWriter.WriteString(entry.key);
        entry.node->Serialize(aWriter);
    }
}

void ZilJSONObject::WriteCompact(std::string& aOut) const
{
    aOut += "{ ";
    bool first = true;
    for (const auto& entry : _entries)
    {
        if (!first)
        {
            aOut += ", ";
        }
        first = false;
        AppendQuoted(aOut, entry.key);
        aOut += ": ";
        entry.node->WriteCompact(aOut);
    }
    aOut += " }";
}

// ---- array ----

void ZilJSONArray::Add(std::string_view, ZilJSONNode aItem)
{
    // The key is ignored and the node's own Key() stays as it was, which is what Remove(key) later
    // compares.
    if (aItem)
    {
        _items.push_back(std::move(aItem));
    }
}

ZilJSONNode ZilJSONArray::Remove(std::string_view aKey)
{
    for (auto it = _items.begin(); it != _items.end(); ++it)
    {
        if ((*it)->Key() == aKey)
        {
            ZilJSONNode node = std::move(*it);
            _items.erase(it);
            return node;
        }
    }
    return nullptr;
}

ZilJSONNode ZilJSONArray::Remove(int aIndex)
{
    if (aIndex < 0 || static_cast<std::size_t>(aIndex) >= _items.size())
    {
        return nullptr;
    }
    ZilJSONNode node = std::move(_items[static_cast<std::size_t>(aIndex)]);
    _items.erase(_items.begin() + aIndex);
    return node;
}

ZilJSONNode ZilJSONArray::Remove(const ZilJSONNode& aItem)
{
    for (auto it = _items.begin(); it != _items.end(); ++it)
    {
        // Compares pointers, so only this very node is removed, not another with equal content.
        if (*it == aItem)
        {
            ZilJSONNode node = std::move(*it);
            _items.erase(it);
            return node;
        }
    }
    return nullptr;
}

ZilJSONNode ZilJSONArray::Item(std::string_view aKey)
{
    // Arrays are not searched by name, so even the key of an item they hold gives a placeholder.
    if (auto self = Self())
    {
        return std::make_shared<ZilJSONFactory>(std::move(self), std::string(aKey));
    }
    return std::make_shared<ZilJSONFactory>(this, std::string(aKey));
}

void ZilJSONArray::Item(std::string_view, ZilJSONNode aItem)
{
    Add(std::move(aItem));
}

ZilJSONNode ZilJSONArray::Item(int aIndex)
{
    if (aIndex >= 0 && static_cast<std::size_t>(aIndex) < _items.size())
    {
        return _items[static_cast<std::size_t>(aIndex)];
    }
    if (auto self = Self())
    {
        return std::make_shared<ZilJSONFactory>(std::move(self), std::nullopt);
    }
    return std::make_shared<ZilJSONFactory>(this, std::nullopt);
}

void ZilJSONArray::Item(int aIndex, ZilJSONNode aItem)
{
    if (!aItem)
    {
        return;
    }
    // A position in range replaces; any other, negative ones included, appends, so Item(9, node)
    // on three items stores it at position 3.
    if (aIndex >= 0 && static_cast<std::size_t>(aIndex) < _items.size())
    {
        _items[static_cast<std::size_t>(aIndex)] = std::move(aItem);
    }
    else
    {
        _items.push_back(std::move(aItem));
    }
}

void ZilJSONArray::WriteIndented(std::string& aOut, const std::string& aPrefix) const
{
    const std::string inner = aPrefix + "   ";
    aOut += "[";
    bool first = true;
    for (const auto& item : _items)
    {
        if (!first)
        {
            aOut += ", ";
        }
        first = false;
        aOut += "\n";
        aOut += inner;
        item->WriteIndented(aOut, inner);
    }
    aOut += "\n";
    aOut += aPrefix;
    aOut += "]";
}

void ZilJSONArray::Serialize(ZilJSONBinaryWriter& aWriter) const
{
    aWriter.WriteByte(static_cast<std::uint8_t>(ZilJSONBinaryTag::Array));
    aWriter.WriteInt32(static_cast<std::int32_t>(_items.size()));
    for (const auto& item : _items)
    {
        item->Serialize(aWriter);
    }
}

void ZilJSONArray::WriteCompact(std::string& aOut) const
{
    aOut += "[ ";
    bool first = true;
    for (const auto& item : _items)
    {
        if (!first)
        {
            aOut += ", ";
        }
        first = false;
        // Children continue on the same line: the leaves 1 and x come out as [ 1, "x" ].
        item->WriteCompact(aOut);
    }
    aOut += " ]";
}
