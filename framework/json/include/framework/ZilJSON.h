// The framework's JSON document: a tree of nodes whose leaves keep their value as text.
//
// The reader is not a general JSON reader. It reads back what this file's writers produce, with
// fixed, lenient rules: line breaks are dropped everywhere, quoted texts keep their escapes resolved,
// outside quotes only digits and "-" survive (so 12.5 reads as 125 and bare true or null add
// nothing), any closing bracket closes the open container. See ZilJSON::Parse.
//
// Nodes are always held by ZilJSONNode (a shared pointer); create them with std::make_shared.
// Reading a missing key or index returns a placeholder (ZilJSONFactory) that compares null through
// ZilJSONItem::IsNull and turns into a real entry of its parent on first read or write.
//
// Limits: text and binary readers refuse nesting deeper than ZilJSON::MaxDepth containers with an
// error, so no input can exhaust the stack; every failure is a ZilJSONException with a message.
// Writers recurse over the tree, so trees built in code should stay within the same depth.
//
// Number texts are written in the "C" format (ZilValueText); readers accept a decimal comma.
// Main thread only: nodes are not guarded.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <framework/ZilLayerMask.h>
#include <framework/ZilMembers.h>
#include <framework/ZilValueText.h>
#include <platform/core/Math.h>

namespace platform
{
class Resources;
}

class ZilJSONItem;
class ZilJSONObject;
class ZilJSONArray;
using ZilJSONNode = std::shared_ptr<ZilJSONItem>;

// Parse, binary-read and file failures; what() is the message.
class ZilJSONException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// One byte in front of every node of the binary form.
enum class ZilJSONBinaryTag : std::uint8_t
{
    Array = 1,
    Object = 2,
    Value = 3,
    IntValue = 4,
    DoubleValue = 5,
    BoolValue = 6,
    FloatValue = 7,
};

// Appends little-endian values to a byte buffer.
class ZilJSONBinaryWriter
{
public:
    void WriteByte(std::uint8_t aValue) { _bytes.push_back(static_cast<char>(aValue)); }
    void WriteInt32(std::int32_t aValue);
    void WriteFloat(float aValue);
    void WriteDouble(double aValue);
    void WriteBool(bool aValue) { WriteByte(aValue ? 1 : 0); }
    // UTF-8 byte count as a 7-bit variable-length integer, then the bytes.
    void WriteString(std::string_view aValue);

    const std::string& Bytes() const { return _bytes; }
    std::string TakeBytes() { return std::move(_bytes); }

private:
    std::string _bytes;
};

// Reads what ZilJSONBinaryWriter wrote; running past the end throws ZilJSONException.
class ZilJSONBinaryReader
{
public:
    explicit ZilJSONBinaryReader(std::string_view aBytes) : _bytes(aBytes) {}

    std::uint8_t ReadByte();
    std::int32_t ReadInt32();
    float ReadFloat();
    double ReadDouble();
    bool ReadBool() { return ReadByte() != 0; }
    std::string ReadString();

    std::size_t Position() const { return _position; }

private:
    void Need(std::size_t aCount) const;

    std::string_view _bytes;
    std::size_t _position = 0;
};

// The abstract node. A leaf keeps its text in Value; containers override the child operations.
class ZilJSONItem : public std::enable_shared_from_this<ZilJSONItem>
{
public:
    virtual ~ZilJSONItem() = default;

    // Child operations: a leaf ignores adds, removes nothing, returns null for items.
    virtual void Add(ZilJSONNode aItem);
    virtual void Add(std::string_view aKey, std::string_view aText);
    virtual void Add(std::string_view aKey, ZilJSONNode aItem);
    virtual ZilJSONNode Remove(std::string_view aKey);
    virtual ZilJSONNode Remove(int aIndex);
    virtual ZilJSONNode Remove(const ZilJSONNode& aItem);
    virtual ZilJSONNode Item(std::string_view aKey);
    virtual void Item(std::string_view aKey, ZilJSONNode aItem);
    virtual ZilJSONNode Item(int aIndex);
    virtual void Item(int aIndex, ZilJSONNode aItem);
    virtual std::vector<ZilJSONNode> Children() const;
    // Walks a "."-separated path: a part that reads as a decimal integer is an index, any other a key.
    virtual bool QueryCheck(std::string_view aPath);
    // The node at the path, or null when a step finds nothing. Creates no entries.
    virtual ZilJSONNode Query(std::string_view aPath);
    // Indented text; every nesting level adds three blanks to aPrefix.
    std::string Export(const std::string& aPrefix) const;
    virtual void WriteIndented(std::string& aOut, const std::string& aPrefix) const;
    virtual const std::string& Key() const { return _key; }
    virtual void Key(std::string aKey) { _key = std::move(aKey); }
    virtual std::string Value();
    virtual void Value(std::string aValue);
    virtual bool HasChildren() const { return false; }
    virtual int NumChildren() const { return 0; }

    // Typed views of Value: reads never fail (0, false, zero vector, identity, transparent black).
    virtual std::int32_t AsInt();
    virtual void AsInt(std::int32_t aValue);
    virtual float AsFloat();
    virtual void AsFloat(float aValue);
    virtual double AsDouble();
    virtual void AsDouble(double aValue);
    virtual bool AsBool();
    virtual void AsBool(bool aValue);
    virtual platform::Vector2 AsVector2();
    virtual void AsVector2(const platform::Vector2& aValue);
    virtual platform::Vector3 AsVector3();
    virtual void AsVector3(const platform::Vector3& aValue);
    virtual platform::Quaternion AsQuaternion();
    virtual void AsQuaternion(const platform::Quaternion& aValue);
    virtual platform::Color AsColor();
    virtual void AsColor(const platform::Color& aValue);
    // This node when it is an object (array), else null; a placeholder creates one.
    virtual std::shared_ptr<ZilJSONObject> AsObject();
    virtual std::shared_ptr<ZilJSONArray> AsArray();

    // Binary form (little-endian, see ZilJSONBinaryTag).
    virtual void Serialize(ZilJSONBinaryWriter& aWriter) const;

    // Compact text.
    std::string ToString() const;
    virtual void WriteCompact(std::string& aOut) const;

    virtual bool IsPlaceholder() const { return false; }

    ZilJSONNode operator[](std::string_view aKey) { return Item(aKey); }
    ZilJSONNode operator[](int aIndex) { return Item(aIndex); }

    // Null pointers and placeholders are null; everything else compares by identity.
    static bool IsNull(const ZilJSONNode& aNode) { return !aNode || aNode->IsPlaceholder(); }

    void SaveToStream(std::ostream& aStream) const;
    // Both create the file's folder first; failures throw ZilJSONException.
    void SaveToFileAsStream(const std::string& aFileName) const;
    void SaveToFileAsText(const std::string& aFileName) const;
    std::string SaveToBase64() const;

    static ZilJSONNode LoadFromStream(std::istream& aStream);
    static ZilJSONNode LoadFromBase64(std::string_view aBase64);
    static ZilJSONNode Deserialize(ZilJSONBinaryReader& aReader);
    // Backslash before b, t, n, f, r, quote and backslash; everything else unchanged.
    static std::string Escape(std::string_view aText);

protected:
    ZilJSONItem() = default;
    ZilJSONNode Self() { return weak_from_this().lock(); }
    static ZilJSONNode DeserializeAt(ZilJSONBinaryReader& aReader, int aDepth);

    std::string _key;
    std::string _value;
};

// A leaf. Each constructor sets Value through the matching typed view.
class ZilJSONData : public ZilJSONItem
{
public:
    ZilJSONData() = default;
    explicit ZilJSONData(std::string aText) { _value = std::move(aText); }
    explicit ZilJSONData(std::string_view aText) { _value = std::string(aText); }
    explicit ZilJSONData(const char* aText) { _value = aText; }
    explicit ZilJSONData(std::int32_t aValue) { AsInt(aValue); }
    explicit ZilJSONData(float aValue) { AsFloat(aValue); }
    explicit ZilJSONData(double aValue) { AsDouble(aValue); }
    explicit ZilJSONData(bool aValue) { AsBool(aValue); }
    explicit ZilJSONData(const platform::Vector2& aValue) { AsVector2(aValue); }
    explicit ZilJSONData(const platform::Vector3& aValue) { AsVector3(aValue); }
    explicit ZilJSONData(const platform::Quaternion& aValue) { AsQuaternion(aValue); }
    explicit ZilJSONData(const platform::Color& aValue) { AsColor(aValue); }

    void WriteIndented(std::string& aOut, const std::string& aPrefix) const override;
    void Serialize(ZilJSONBinaryWriter& aWriter) const override;
    void WriteCompact(std::string& aOut) const override;

    // The writers' tests: the value survives a round trip through the typed view unchanged.
    bool IsCanonicalInt() const;
    bool IsCanonicalFloat() const;
    bool IsCanonicalDouble() const;
    bool IsCanonicalBool() const;

};

// Key-to-node map that keeps insertion order; replacing a key keeps its place.
class ZilJSONObject : public ZilJSONItem
{
public:
    struct Entry
    {
        std::string key;
        ZilJSONNode node;
    };

    // An empty key becomes a fresh GUID text; an existing key has its node replaced.
    void Add(std::string_view aKey, ZilJSONNode aItem) override;
    using ZilJSONItem::Add;
    ZilJSONNode Remove(std::string_view aKey) override;
    using ZilJSONItem::Remove;
    // A placeholder for a missing key or index.
    ZilJSONNode Item(std::string_view aKey) override;
    // The node's Key becomes aKey (an empty key stays empty), then replace or append.
    void Item(std::string_view aKey, ZilJSONNode aItem) override;
    ZilJSONNode Item(int aIndex) override;
    // In range: replaced under the same key; out of range: nothing.
    void Item(int aIndex, ZilJSONNode aItem) override;
    std::vector<ZilJSONNode> Children() const override;
    void WriteIndented(std::string& aOut, const std::string& aPrefix) const override;
    bool HasChildren() const override { return !_entries.empty(); }
    int NumChildren() const override { return static_cast<int>(_entries.size()); }
    void Serialize(ZilJSONBinaryWriter& aWriter) const override;
    void WriteCompact(std::string& aOut) const override;

    bool ContainsKey(std::string_view aKey) const { return Find(aKey) >= 0; }
    // Key and node pairs in insertion order.
    const std::vector<Entry>& Entries() const { return _entries; }

private:
    std::ptrdiff_t Find(std::string_view aKey) const;
    void Put(std::string aKey, ZilJSONNode aItem);
    void RebuildIndex() const;

    struct KeyHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view aKey) const { return std::hash<std::string_view>()(aKey); }
    };
    std::vector<Entry> _entries;
    // Built only once an object grows past a handful of keys; records stay on the linear scan.
    mutable std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>> _index;
    mutable bool _indexed = false;
};

// Ordered list of nodes; keys are ignored on add.
class ZilJSONArray : public ZilJSONItem
{
public:
    void Add(std::string_view aKey, ZilJSONNode aItem) override;
    using ZilJSONItem::Add;
    // The first element whose Key equals aKey.
    ZilJSONNode Remove(std::string_view aKey) override;
    ZilJSONNode Remove(int aIndex) override;
    ZilJSONNode Remove(const ZilJSONNode& aItem) override;
    ZilJSONNode Item(std::string_view aKey) override;
    // Appends.
    void Item(std::string_view aKey, ZilJSONNode aItem) override;
    ZilJSONNode Item(int aIndex) override;
    // In range: replaces; otherwise appends.
    void Item(int aIndex, ZilJSONNode aItem) override;
    std::vector<ZilJSONNode> Children() const override { return _items; }
    void WriteIndented(std::string& aOut, const std::string& aPrefix) const override;
    bool HasChildren() const override { return !_items.empty(); }
    int NumChildren() const override { return static_cast<int>(_items.size()); }
    void Serialize(ZilJSONBinaryWriter& aWriter) const override;
    void WriteCompact(std::string& aOut) const override;

    const std::vector<ZilJSONNode>& Items() const { return _items; }

private:
    std::vector<ZilJSONNode> _items;
};

// The placeholder for a missing key or index. It becomes a real node of its parent on first read
// or write (a leaf holding the value read or written, a new object or a new array); later calls go
// to that node. Until then it is null for ZilJSONItem::IsNull and adds nothing.
class ZilJSONFactory : public ZilJSONItem
{
public:
    ZilJSONFactory(ZilJSONNode aParent, std::optional<std::string> aKey)
        : _parent(std::move(aParent)), _parentKey(std::move(aKey))
    {
    }
    // For a parent that is not held by a ZilJSONNode (it must outlive the placeholder).
    ZilJSONFactory(ZilJSONItem* aParent, std::optional<std::string> aKey) : _rawParent(aParent), _parentKey(std::move(aKey))
    {
    }

    void Add(ZilJSONNode aItem) override;
    void Add(std::string_view aKey, ZilJSONNode aItem) override;
    using ZilJSONItem::Add;
    ZilJSONNode Item(std::string_view aKey) override;
    void Item(std::string_view aKey, ZilJSONNode aItem) override;
    ZilJSONNode Item(int aIndex) override;
    void Item(int aIndex, ZilJSONNode aItem) override;
    void WriteIndented(std::string& aOut, const std::string& aPrefix) const override;
    std::string Value() override;
    void Value(std::string aValue) override;
    std::int32_t AsInt() override;
    void AsInt(std::int32_t aValue) override;
    float AsFloat() override;
    void AsFloat(float aValue) override;
    double AsDouble() override;
    void AsDouble(double aValue) override;
    bool AsBool() override;
    void AsBool(bool aValue) override;
    platform::Vector2 AsVector2() override;
    void AsVector2(const platform::Vector2& aValue) override;
    platform::Vector3 AsVector3() override;
    void AsVector3(const platform::Vector3& aValue) override;
    platform::Quaternion AsQuaternion() override;
    void AsQuaternion(const platform::Quaternion& aValue) override;
    platform::Color AsColor() override;
    void AsColor(const platform::Color& aValue) override;
    std::shared_ptr<ZilJSONObject> AsObject() override;
    std::shared_ptr<ZilJSONArray> AsArray() override;
    // An unused placeholder inside a tree is written as an empty leaf.
    void Serialize(ZilJSONBinaryWriter& aWriter) const override;
    void WriteCompact(std::string& aOut) const override;
    ZilJSONNode Remove(std::string_view aKey) override;
    ZilJSONNode Remove(int aIndex) override;
    ZilJSONNode Remove(const ZilJSONNode& aItem) override;
    std::vector<ZilJSONNode> Children() const override;
    bool HasChildren() const override { return _target && _target->HasChildren(); }
    int NumChildren() const override { return _target ? _target->NumChildren() : 0; }
    bool IsPlaceholder() const override { return _target == nullptr; }

private:
    // Adds aNode to the parent and forwards everything to it from now on.
    void Materialise(ZilJSONNode aNode);
    ZilJSONNode MaterialiseLeaf(std::string aText);

    ZilJSONNode _parent;
    ZilJSONItem* _rawParent = nullptr;
    std::optional<std::string> _parentKey;
    ZilJSONNode _target;
};

class ZilJSON
{
public:
    // Deepest container nesting the readers accept.
    static constexpr int MaxDepth = 512;

    // The tree read from text, or null for a text without brackets. Throws ZilJSONException with
    // "ZilJSON Parse: To many closing brackets.", "ZilJSON Parse: Quotation marks seems to be missed
    // up.", a bad \u escape or a trailing backslash, or nesting deeper than MaxDepth.
    static ZilJSONNode Parse(std::string_view aJSON);

    // A build text asset's content (bytes or text as stored).
    static ZilJSONNode LoadFromAsStream(std::string_view aAssetBytes);
    static ZilJSONNode LoadFromAsText(std::string_view aAssetText);

    // A build resource by name (content/resources/NAME.*) read as the binary form or as text; the
    // resource must exist ("ZilJSON LoadFromResources: Resource `NAME` not found." otherwise). The
    // caller includes <platform/data/Resources.h> and links platform_data.
    template <class TResources = platform::Resources>
    static ZilJSONNode LoadFromResourcesAsStream(std::string_view aResourceName)
    {
        return LoadFromAsStream(ResourceText<TResources>(aResourceName));
    }
    template <class TResources = platform::Resources>
    static ZilJSONNode LoadFromResourcesAsText(std::string_view aResourceName)
    {
        return LoadFromAsText(ResourceText<TResources>(aResourceName));
    }

    // The binary form read from a file, or the file's lines joined without separators and parsed.
    static ZilJSONNode LoadFromFileAsStream(const std::string& aFileName);
    static ZilJSONNode LoadFromFileAsText(const std::string& aFileName);

    // A new object with the JsonFieldAttribute fields of aObject, in member-list order.
    template <class T> static std::shared_ptr<ZilJSONObject> Serialize(const T& aObject);
    // Sets the JsonFieldAttribute fields of aObject from aData and returns aObject. A null aData, or
    // a leaf (which has no entries to read), leaves the record unchanged. A missing key gives the field the empty
    // value of its type (and leaves that empty entry in aData); an enumeration keeps its value.
    template <class T> static T& Deserialize(const ZilJSONNode& aData, T& aObject);

private:
    template <class TResources> static std::string ResourceText(std::string_view aResourceName)
    {
        auto text = TResources::LoadText(aResourceName);
        if (!text)
        {
            throw ZilJSONException("ZilJSON LoadFromResources: Resource `" + std::string(aResourceName) +
                                   "` not found.");
        }
        return std::move(*text);
    }
};

// The record mapping templates (Serialize, Deserialize) live in their own header.
#include <framework/ZilJSONMapping.h>
