/*
 * Holds the low-level text and file work behind JSON reading and writing. Keys are trimmed by
 * whole UTF-8 characters, code points are encoded into bytes, and strings are escaped in runs and
 * put between quotes. The Append functions add to the caller's buffer and leave what it already
 * holds. The file functions move whole files as raw bytes and report failure with
 * ZilJSONException.
 */
#include "ZilJSONText.h"

#include "framework/ZilJSON.h"

#include <filesystem>
#include <fstream>

namespace zil_json_text
{

namespace
{

// Length in bytes of a white-space character (as the platform's text trimming knows it) starting
// (aAtEnd false) or ending (aAtEnd true) aText, else 0.
std::size_t WhiteSpaceLength(std::string_view aText, bool aAtEnd)
{
    // Entries are complete byte sequences, and the length returned is that of the whole entry, so
    // trimming can't cut a character in half.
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
    // Either end of a multi-byte character is a byte of 0x80 or more, so a smaller one settles the
    // matter without searching the table. The cast matters because plain char may be signed, which
    // would make such bytes negative.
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

} // namespace

// Cuts one character at a time until the helper returns 0, which it also does for an empty view. A
// key made up of white space ends as an empty string.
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

// Picks one to four bytes by the size of the code point. 0xE9 takes the second branch: 0xE9 >> 6
// is 3, giving 0xC3, and the low six bits 0x29 give 0xA9.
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
        // Nothing checks the upper bound, so callers must pass at most 0x10FFFF, and must join
        // surrogate pairs into one code point beforehand.
        aOut.push_back(static_cast<char>(0xF0 | (aCodePoint >> 18)));
        aOut.push_back(static_cast<char>(0x80 | ((aCodePoint >> 12) & 0x3F)));
        aOut.push_back(static_cast<char>(0x80 | ((aCodePoint >> 6) & 0x3F)));
        aOut.push_back(static_cast<char>(0x80 | (aCodePoint & 0x3F)));
    }
}

// Copies untouched stretches in one go and breaks them only at a character that needs a backslash.
// For a"b it appends a, then the backslash and quote, sets runStart to 2, and the final append
// adds b.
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
        // This continues the for loop, not the switch, so ordinary bytes just lengthen the current
        // run.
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
    // Binary mode keeps line endings and the byte count as they are on disk.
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
        // The error code overload reports through its argument instead of throwing. Its result
        // isn't examined, since a missing directory makes the open below fail.
        std::filesystem::create_directories(path.parent_path(), error);
    }
    std::ofstream file(aFileName, std::ios::binary | std::ios::trunc);
    if (file)
    {
        file.write(aBytes.data(), static_cast<std::streamsize>(aBytes.size()));
    }
    // One test covers both a failed open and a failed write call.
    if (!file)
    {
        throw ZilJSONException("ZilJSONItem SaveToFile: cannot write `" + aFileName + "`.");
    }
}

} // namespace zil_json_text
