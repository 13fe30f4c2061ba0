#include "framework/ZilJSON.h"

#include "TextScan.h"

#include <array>
#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

namespace
{

// Objects up to this size look keys up by scanning; records are far below it.
constexpr std::size_t kLinearKeys = 8;

std::string NewGuidText()
{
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

// Length in bytes of a white-space character (as the platform's text trimming knows it) starting
// (aAtEnd false) or ending (aAtEnd true) aText, else 0.
std::size_t WhiteSpaceLength(std::string_view aText, bool aAtEnd)
{
    static constexpr std::string_view kMulti[] = {
        "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81", "\xE2\x80\x82",
        "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86", "\xE2\x80\x87", "\xE2\x80\x88",
        "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F",
        "\xE3\x80\x80"};
    if (aText.empty())
    {
        return 0;
    }
    const char edge = aAtEnd ? aText.back() : aText.front();
    if (edge == ' ' || (edge >= '\t' && edge <= '\r'))
    {
        return 1;
    }
    if (static_cast<unsigned char>(edge) < 0x80)
    {
        return 0;
    }
    for (const auto& space : kMulti)
    {
        if (aAtEnd ? aText.ends_with(space) : aText.starts_with(space))
        {
            return space.size();
        }
    }
    return 0;
}

std::string TrimKey(std::string_view aKey)
{
    while (const std::size_t n = WhiteSpaceLength(aKey, false))
    {
        aKey.remove_prefix(n);
    }
    while (const std::size_t n = WhiteSpaceLength(aKey, true))
    {
        aKey.remove_suffix(n);
    }
    return std::string(aKey);
}

void AppendUtf8(std::string& aOut, std::uint32_t aCodePoint)
{
    if (aCodePoint < 0x80)
    {
        aOut.push_back(static_cast<char>(aCodePoint));
    }
    else if (aCodePoint < 0x800)
    {
        aOut.push_back(static_cast<char>(0xC0 | (aCodePoint >> 6)));
        aOut.push_back(static_cast<char>(0x80 | (aCodePoint & 0x3F)));
    }
    else if (aCodePoint < 0x10000)
    {
        aOut.push_back(static_cast<char>(0xE0 | (aCodePoint >> 12)));
        aOut.push_back(static_cast<char>(0x80 | ((aCodePoint >> 6) & 0x3F)));
        aOut.push_back(static_cast<char>(0x80 | (aCodePoint & 0x3F)));
    }
    else
    {
        aOut.push_back(static_cast<char>(0xF0 | (aCodePoint >> 18)));
        aOut.push_back(static_cast<char>(0x80 | ((aCodePoint >> 12) & 0x3F)));
        aOut.push_back(static_cast<char>(0x80 | ((aCodePoint >> 6) & 0x3F)));
        aOut.push_back(static_cast<char>(0x80 | (aCodePoint & 0x3F)));
    }
}

void AppendEscaped(std::string& aOut, std::string_view aText)
{
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < aText.size(); ++i)
    {
        char replacement = 0;
        switch (aText[i])
        {
        case '\b': replacement = 'b'; break;
        case '\t': replacement = 't'; break;
        case '\n': replacement = 'n'; break;
        case '\f': replacement = 'f'; break;
        case '\r': replacement = 'r'; break;
        case '"': replacement = '"'; break;
        case '\\': replacement = '\\'; break;
        default: continue;
        }
        aOut.append(aText.data() + runStart, i - runStart);
        aOut.push_back('\\');
        aOut.push_back(replacement);
        runStart = i + 1;
    }
    aOut.append(aText.data() + runStart, aText.size() - runStart);
}

void AppendQuoted(std::string& aOut, std::string_view aText)
{
    aOut.push_back('"');
    AppendEscaped(aOut, aText);
    aOut.push_back('"');
}

std::string ReadWholeFile(const std::string& aFileName, const char* aMissingPrefix)
{
    std::ifstream file(aFileName, std::ios::binary);
    if (!file)
    {
        throw ZilJSONException(std::string(aMissingPrefix) + "File `" + aFileName + "` not found.");
    }
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteWholeFile(const std::string& aFileName, const std::string& aBytes)
{
    const std::filesystem::path path(aFileName);
    std::error_code error;
    if (path.has_parent_path())
    {
        std::filesystem::create_directories(path.parent_path(), error);
    }
    std::ofstream file(aFileName, std::ios::binary | std::ios::trunc);
    if (file)
    {
        file.write(aBytes.data(), static_cast<std::streamsize>(aBytes.size()));
    }
    if (!file)
    {
        throw ZilJSONException("ZilJSONItem SaveToFile: cannot write `" + aFileName + "`.");
    }
}

constexpr char kBase64Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Base64Value(char aC)
{
    if (aC >= 'A' && aC <= 'Z')
    {
        return aC - 'A';
    }
    if (aC >= 'a' && aC <= 'z')
    {
        return aC - 'a' + 26;
    }
    if (aC >= '0' && aC <= '9')
    {
        return aC - '0' + 52;
    }
    if (aC == '+')
    {
        return 62;
    }
    if (aC == '/')
    {
        return 63;
    }
    return -1;
}

} // namespace

// ---- binary writer and reader ----

void ZilJSONBinaryWriter::WriteInt32(std::int32_t aValue)
{
    const auto bits = static_cast<std::uint32_t>(aValue);
    for (int i = 0; i < 4; ++i)
    {
        WriteByte(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
}

void ZilJSONBinaryWriter::WriteFloat(float aValue)
{
    WriteInt32(static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(aValue)));
}

void ZilJSONBinaryWriter::WriteDouble(double aValue)
{
    const auto bits = std::bit_cast<std::uint64_t>(aValue);
    for (int i = 0; i < 8; ++i)
    {
        WriteByte(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
}

void ZilJSONBinaryWriter::WriteString(std::string_view aValue)
{
    auto length = static_cast<std::uint32_t>(aValue.size());
    while (length >= 0x80)
    {
        WriteByte(static_cast<std::uint8_t>(length | 0x80));
        length >>= 7;
    }
    WriteByte(static_cast<std::uint8_t>(length));
    _bytes.append(aValue);
}

void ZilJSONBinaryReader::Need(std::size_t aCount) const
{
    if (_bytes.size() - _position < aCount)
    {
        throw ZilJSONException("ZilJSON Deserialize: Unexpected end of data.");
    }
}

std::uint8_t ZilJSONBinaryReader::ReadByte()
{
    Need(1);
    return static_cast<std::uint8_t>(_bytes[_position++]);
}

std::int32_t ZilJSONBinaryReader::ReadInt32()
{
    Need(4);
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
    {
        bits |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(_bytes[_position++])) << (8 * i);
    }
    return static_cast<std::int32_t>(bits);
}

float ZilJSONBinaryReader::ReadFloat()
{
    return std::bit_cast<float>(static_cast<std::uint32_t>(ReadInt32()));
}

double ZilJSONBinaryReader::ReadDouble()
{
    Need(8);
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
    {
        bits |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(_bytes[_position++])) << (8 * i);
    }
    return std::bit_cast<double>(bits);
}

std::string ZilJSONBinaryReader::ReadString()
{
    std::uint32_t length = 0;
    for (int shift = 0;; shift += 7)
    {
        if (shift > 28)
        {
            throw ZilJSONException("ZilJSON Deserialize: Bad text length.");
        }
        const std::uint8_t part = ReadByte();
        if (shift == 28 && (part & 0x70) != 0)
        {
            throw ZilJSONException("ZilJSON Deserialize: Bad text length.");
        }
        length |= static_cast<std::uint32_t>(part & 0x7F) << shift;
        if ((part & 0x80) == 0)
        {
            break;
        }
    }
    if (length > 0x7FFFFFFFu)
    {
        throw ZilJSONException("ZilJSON Deserialize: Bad text length.");
    }
    Need(length);
    std::string text(_bytes.substr(_position, length));
    _position += length;
    return text;
}

// ---- base node ----

void ZilJSONItem::Add(ZilJSONNode aItem)
{
    Add(std::string_view(), std::move(aItem));
}

void ZilJSONItem::Add(std::string_view aKey, std::string_view aText)
{
    Add(aKey, std::make_shared<ZilJSONData>(aText));
}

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
    Value(ZilValueText::ColorToHex(aValue, true));
}

std::shared_ptr<ZilJSONObject> ZilJSONItem::AsObject()
{
    if (dynamic_cast<ZilJSONObject*>(this) == nullptr)
    {
        return nullptr;
    }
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

void ZilJSONItem::SaveToStream(std::ostream& aStream) const
{
    ZilJSONBinaryWriter writer;
    Serialize(writer);
    aStream.write(writer.Bytes().data(), static_cast<std::streamsize>(writer.Bytes().size()));
}

void ZilJSONItem::SaveToFileAsStream(const std::string& aFileName) const
{
    ZilJSONBinaryWriter writer;
    Serialize(writer);
    WriteWholeFile(aFileName, writer.Bytes());
}

void ZilJSONItem::SaveToFileAsText(const std::string& aFileName) const
{
    WriteWholeFile(aFileName, Export(""));
}

std::string ZilJSONItem::SaveToBase64() const
{
    ZilJSONBinaryWriter writer;
    Serialize(writer);
    const std::string& bytes = writer.Bytes();
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3)
    {
        const std::size_t left = bytes.size() - i;
        std::uint32_t group = static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[i])) << 16;
        if (left > 1)
        {
            group |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[i + 1])) << 8;
        }
        if (left > 2)
        {
            group |= static_cast<std::uint8_t>(bytes[i + 2]);
        }
        text.push_back(kBase64Digits[(group >> 18) & 63]);
        text.push_back(kBase64Digits[(group >> 12) & 63]);
        text.push_back(left > 1 ? kBase64Digits[(group >> 6) & 63] : '=');
        text.push_back(left > 2 ? kBase64Digits[group & 63] : '=');
    }
    return text;
}

ZilJSONNode ZilJSONItem::LoadFromStream(std::istream& aStream)
{
    const std::string bytes(std::istreambuf_iterator<char>(aStream), std::istreambuf_iterator<char>{});
    ZilJSONBinaryReader reader(bytes);
    return Deserialize(reader);
}

ZilJSONNode ZilJSONItem::LoadFromBase64(std::string_view aBase64)
{
    std::string digits;
    digits.reserve(aBase64.size());
    for (const char c : aBase64)
    {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
        {
            digits.push_back(c);
        }
    }
    const auto invalid = [] { return ZilJSONException("ZilJSONItem LoadFromBase64: Invalid Base64 text."); };
    if (digits.size() % 4 != 0)
    {
        throw invalid();
    }
    std::string bytes;
    bytes.reserve(digits.size() / 4 * 3);
    for (std::size_t i = 0; i < digits.size(); i += 4)
    {
        const bool last = i + 4 == digits.size();
        int padding = 0;
        std::uint32_t group = 0;
        for (std::size_t j = 0; j < 4; ++j)
        {
            const char c = digits[i + j];
            int value = 0;
            if (c == '=' && last && j >= 2)
            {
                ++padding;
            }
            else if (padding > 0 || (value = Base64Value(c)) < 0)
            {
                throw invalid();
            }
            group = (group << 6) | static_cast<std::uint32_t>(value);
        }
        bytes.push_back(static_cast<char>(group >> 16));
        if (padding < 2)
        {
            bytes.push_back(static_cast<char>(group >> 8));
        }
        if (padding < 1)
        {
            bytes.push_back(static_cast<char>(group));
        }
    }
    ZilJSONBinaryReader reader(bytes);
    return Deserialize(reader);
}

ZilJSONNode ZilJSONItem::Deserialize(ZilJSONBinaryReader& aReader)
{
    return DeserializeAt(aReader, 0);
}

ZilJSONNode ZilJSONItem::DeserializeAt(ZilJSONBinaryReader& aReader, int aDepth)
{
    const std::uint8_t tag = aReader.ReadByte();
    switch (static_cast<ZilJSONBinaryTag>(tag))
    {
    case ZilJSONBinaryTag::Array:
    case ZilJSONBinaryTag::Object:
    {
        if (aDepth >= ZilJSON::MaxDepth)
        {
            throw ZilJSONException("ZilJSON Deserialize: Nesting deeper than " + std::to_string(ZilJSON::MaxDepth) +
                                   " levels.");
        }
        const std::int32_t count = aReader.ReadInt32();
        if (tag == static_cast<std::uint8_t>(ZilJSONBinaryTag::Array))
        {
            auto array = std::make_shared<ZilJSONArray>();
            for (std::int32_t i = 0; i < count; ++i)
            {
                array->Add(DeserializeAt(aReader, aDepth + 1));
            }
            return array;
        }
        auto object = std::make_shared<ZilJSONObject>();
        for (std::int32_t i = 0; i < count; ++i)
        {
            std::string key = aReader.ReadString();
            object->Add(key, DeserializeAt(aReader, aDepth + 1));
        }
        return object;
    }
    case ZilJSONBinaryTag::Value: return std::make_shared<ZilJSONData>(aReader.ReadString());
    case ZilJSONBinaryTag::IntValue: return std::make_shared<ZilJSONData>(aReader.ReadInt32());
    case ZilJSONBinaryTag::DoubleValue: return std::make_shared<ZilJSONData>(aReader.ReadDouble());
    case ZilJSONBinaryTag::BoolValue: return std::make_shared<ZilJSONData>(aReader.ReadBool());
    case ZilJSONBinaryTag::FloatValue: return std::make_shared<ZilJSONData>(aReader.ReadFloat());
    }
    throw ZilJSONException("ZilJSON Deserialize: Unknown tag " + std::to_string(tag));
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
    if (_value.empty() || _value.size() > 11)
    {
        return false;
    }
    return ZilValueText::IntToText(ZilValueText::ParseInt(_value).value_or(0)) == _value;
}

bool ZilJSONData::IsCanonicalFloat() const
{
    return ZilValueText::FloatToText(ZilValueText::ParseFloat(_value)) == _value;
}

bool ZilJSONData::IsCanonicalDouble() const
{
    return ZilValueText::DoubleToText(ZilValueText::ParseDouble(_value)) == _value;
}

bool ZilJSONData::IsCanonicalBool() const
{
    return ZilValueText::BoolToText(ZilValueText::ParseBool(_value)) == _value;
}

void ZilJSONData::WriteIndented(std::string& aOut, const std::string&) const
{
    WriteCompact(aOut);
}

void ZilJSONData::Serialize(ZilJSONBinaryWriter& aWriter) const
{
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
    const std::ptrdiff_t at = Find(aKey);
    if (at >= 0)
    {
        _entries[static_cast<std::size_t>(at)].node = std::move(aItem);
        return;
    }
    if (_indexed)
    {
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
    if (!aItem || aIndex < 0 || static_cast<std::size_t>(aIndex) >= _entries.size())
    {
        return;
    }
    Entry& entry = _entries[static_cast<std::size_t>(aIndex)];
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
        item->WriteCompact(aOut);
    }
    aOut += " ]";
}

// ---- placeholder ----

void ZilJSONFactory::Materialise(ZilJSONNode aNode)
{
    ZilJSONItem* parent = _parent ? _parent.get() : _rawParent;
    if (parent != nullptr)
    {
        if (_parentKey)
        {
            parent->Add(*_parentKey, aNode);
        }
        else
        {
            parent->Add(aNode);
        }
    }
    _target = std::move(aNode);
    _parent.reset();
    _rawParent = nullptr;
}

ZilJSONNode ZilJSONFactory::MaterialiseLeaf(std::string aText)
{
    auto leaf = std::make_shared<ZilJSONData>(std::move(aText));
    Materialise(leaf);
    return leaf;
}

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

ZilJSONNode ZilJSONFactory::Item(std::string_view aKey)
{
    if (_target)
    {
        return _target->Item(aKey);
    }
    if (auto self = Self())
    {
        return std::make_shared<ZilJSONFactory>(std::move(self), std::string(aKey));
    }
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
    ZilJSONItem::Serialize(aWriter);
}

void ZilJSONFactory::WriteCompact(std::string& aOut) const
{
    if (_target)
    {
        _target->WriteCompact(aOut);
        return;
    }
    aOut += "ZilJSONFactory";
}

// ---- text parser ----

ZilJSONNode ZilJSON::Parse(std::string_view aJSON)
{
    struct Open
    {
        ZilJSONNode node;
        int depth;
    };
    std::vector<Open> stack;
    ZilJSONNode current;
    int currentDepth = 0;
    std::string token;
    std::string tokenName;
    bool quoted = false;
    // A \u escape of a leading surrogate waits here for its trailing half.
    std::uint32_t pendingHigh = 0;

    const auto flushPending = [&]
    {
        if (pendingHigh != 0)
        {
            AppendUtf8(token, 0xFFFD);
            pendingHigh = 0;
        }
    };
    const auto appendUnit = [&](std::uint32_t aUnit)
    {
        if (aUnit >= 0xDC00 && aUnit <= 0xDFFF && pendingHigh != 0)
        {
            AppendUtf8(token, 0x10000 + ((pendingHigh - 0xD800) << 10) + (aUnit - 0xDC00));
            pendingHigh = 0;
            return;
        }
        flushPending();
        if (aUnit >= 0xD800 && aUnit <= 0xDBFF)
        {
            pendingHigh = aUnit;
        }
        else if (aUnit >= 0xDC00 && aUnit <= 0xDFFF)
        {
            AppendUtf8(token, 0xFFFD);
        }
        else
        {
            AppendUtf8(token, aUnit);
        }
    };
    const auto addLeaf = [&](std::string_view aKey)
    {
        current->Add(aKey, std::make_shared<ZilJSONData>(std::move(token)));
    };

    const std::size_t n = aJSON.size();
    std::size_t i = 0;
    while (i < n)
    {
        const char c = aJSON[i];
        if (c == '\n' || c == '\r')
        {
            ++i;
            continue;
        }
        if (c == '"')
        {
            quoted = !quoted;
            ++i;
            continue;
        }
        if (quoted)
        {
            if (c == '\\')
            {
                if (i + 1 >= n)
                {
                    throw ZilJSONException("ZilJSON Parse: Escape character at the end of the text.");
                }
                const char next = aJSON[i + 1];
                i += 2;
                switch (next)
                {
                case 'b': flushPending(); token.push_back('\b'); break;
                case 'f': flushPending(); token.push_back('\f'); break;
                case 'n': flushPending(); token.push_back('\n'); break;
                case 'r': flushPending(); token.push_back('\r'); break;
                case 't': flushPending(); token.push_back('\t'); break;
                case 'u':
                {
                    if (n - i < 4)
                    {
                        throw ZilJSONException("ZilJSON Parse: Incomplete \\u escape.");
                    }
                    std::uint32_t unit = 0;
                    for (std::size_t k = 0; k < 4; ++k)
                    {
                        const int digit = text_scan::HexDigitValue(aJSON[i + k]);
                        if (digit < 0)
                        {
                            throw ZilJSONException("ZilJSON Parse: Bad \\u escape \"" +
                                                   std::string(aJSON.substr(i - 2, 6)) + "\".");
                        }
                        unit = unit * 16 + static_cast<std::uint32_t>(digit);
                    }
                    i += 4;
                    appendUnit(unit);
                    break;
                }
                default: flushPending(); token.push_back(next); break;
                }
                continue;
            }
            // Copy the run of plain units in one go.
            std::size_t end = i;
            while (end < n)
            {
                const char u = aJSON[end];
                if (u == '"' || u == '\\' || u == '\n' || u == '\r')
                {
                    break;
                }
                ++end;
            }
            flushPending();
            token.append(aJSON.data() + i, end - i);
            i = end;
            continue;
        }
        switch (c)
        {
        case '{':
        case '[':
        {
            const int depth = current ? currentDepth + 1 : 1;
            if (depth > MaxDepth)
            {
                throw ZilJSONException("ZilJSON Parse: Nesting deeper than " + std::to_string(MaxDepth) + " levels.");
            }
            ZilJSONNode container;
            if (c == '{')
            {
                container = std::make_shared<ZilJSONObject>();
            }
            else
            {
                container = std::make_shared<ZilJSONArray>();
            }
            if (current)
            {
                flushPending();
                current->Add(TrimKey(tokenName), container);
            }
            stack.push_back({container, depth});
            tokenName.clear();
            token.clear();
            pendingHigh = 0;
            current = std::move(container);
            currentDepth = depth;
            break;
        }
        case '}':
        case ']':
        {
            if (stack.empty())
            {
                throw ZilJSONException("ZilJSON Parse: To many closing brackets.");
            }
            stack.pop_back();
            flushPending();
            if (!token.empty() && current)
            {
                addLeaf(TrimKey(tokenName));
            }
            tokenName.clear();
            token.clear();
            if (!stack.empty())
            {
                current = stack.back().node;
                currentDepth = stack.back().depth;
            }
            break;
        }
        case ':':
            flushPending();
            tokenName = std::move(token);
            token.clear();
            break;
        case ',':
            flushPending();
            if (!token.empty() && current)
            {
                addLeaf(tokenName);
            }
            tokenName.clear();
            token.clear();
            break;
        case '\\':
            // Outside quotes a backslash takes the next unit with it.
            ++i;
            break;
        default:
            if ((c >= '0' && c <= '9') || c == '-')
            {
                flushPending();
                token.push_back(c);
            }
            break;
        }
        ++i;
    }
    if (quoted)
    {
        throw ZilJSONException("ZilJSON Parse: Quotation marks seems to be missed up.");
    }
    return current;
}

ZilJSONNode ZilJSON::LoadFromAsStream(std::string_view aAssetBytes)
{
    ZilJSONBinaryReader reader(aAssetBytes);
    return ZilJSONItem::Deserialize(reader);
}

ZilJSONNode ZilJSON::LoadFromAsText(std::string_view aAssetText)
{
    return Parse(aAssetText);
}

ZilJSONNode ZilJSON::LoadFromFileAsStream(const std::string& aFileName)
{
    const std::string bytes = ReadWholeFile(aFileName, "ZilJSONItem LoadFromFile: ");
    ZilJSONBinaryReader reader(bytes);
    return ZilJSONItem::Deserialize(reader);
}

ZilJSONNode ZilJSON::LoadFromFileAsText(const std::string& aFileName)
{
    std::string text = ReadWholeFile(aFileName, "ZilJSONItem LoadFromTextFile: ");
    std::erase_if(text, [](char c) { return c == '\n' || c == '\r'; });
    return Parse(text);
}
