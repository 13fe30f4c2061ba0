/*
 * Turns a node tree into tagged bytes and back, for streams, files and Base64 text. A container is
 * a tag, a count and its children, a leaf a tag and one value; nothing marks the end, so writer
 * and reader must agree on each field and its order. Numbers go lowest byte first on any
 * processor. The Save methods run Serialize into a writer and pass its bytes on, while the Load
 * methods collect all bytes before Deserialize rebuilds the tree, throwing ZilJSONException when
 * data ends early or has an unknown tag.
 */
#include "framework/ZilJSON.h"

#include "ZilJSONText.h"

#include <bit>
#include <cstring>
#include <iterator>
#include <sstream>

using zil_json_text::WriteWholeFile;

namespace
{

constexpr char kBase64Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of kBase64Digits: 'a' gives 26, '0' gives 52. Any other character, "=" included,
// gives -1, so the decoder must deal with padding before it asks.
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
    // Unsigned, so the shifts work on the plain bit pattern: 258 goes out as 02 01 00 00 and -2 as
    // FE FF FF FF.
    const auto bits = static_cast<std::uint32_t>(aValue);
    for (int i = 0; i < 4; ++i)
    {
        WriteByte(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
}

void ZilJSONBinaryWriter::WriteFloat(float aValue)
{
    // Goes out as its bit pattern, so no digits are lost to a text form.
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
    // The length counts bytes and goes out seven bits at a time, lowest first, with the top bit
    // set while more follow: 300 becomes AC 02, and a length below 128 takes one byte.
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
    // The readers check before they advance, so _position does not pass the end and this
    // subtraction cannot wrap, whereas _position + aCount could overflow.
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
        // The step through an unsigned byte matters where char is signed: 0xFF would otherwise
        // widen to all ones and spoil the higher bytes.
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
        // The fifth byte can supply only bits 28 to 31, so the three bits above those must be
        // zero. If it announces a sixth byte, the shift test above throws in the next round.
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
    // Checked before the text is created, so a damaged length cannot ask for more memory than the
    // data holds.
    Need(length);
    std::string text(_bytes.substr(_position, length));
    _position += length;
    return text;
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
        // A last group of one or two bytes is filled up with zero bits and marked with "=": a
        // single byte 0x03 gives "Aw==".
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
            // Padding may stand only in the last two places of the last group, where it counts as
            // six zero bits, and no digit may follow it. "Aw==" is accepted; "A===" and "Aw=A" are
            // not.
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
        // The root is at depth 0, so containers nest at most MaxDepth levels, the same limit as in
        // ZilJSON::Parse. This also bounds the recursion.
        if (aDepth >= ZilJSON::MaxDepth)
        {
            throw ZilJSONException("ZilJSON Deserialize: Nesting deeper than " + std::to_string(ZilJSON::MaxDepth) +
                                   " levels.");
        }
        // The count is not used to reserve memory. One that is too large ends in an exception when
        // the bytes run out, since each child reads at least its tag; zero or less gives an empty
        // container.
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
            // Read in a statement of its own: the key comes first in the data, but the order in
            // which call arguments are evaluated is not fixed.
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
