// Small text scanners several framework sources read with (private to the framework library).
#pragma once

#include <string_view>
#include <vector>

namespace text_scan
{

// 0..15 for a hexadecimal digit of either case, -1 for any other character.
inline int HexDigitValue(char aChar)
{
    if (aChar >= '0' && aChar <= '9')
        return aChar - '0';
    if (aChar >= 'a' && aChar <= 'f')
        return aChar - 'a' + 10;
    if (aChar >= 'A' && aChar <= 'F')
        return aChar - 'A' + 10;
    return -1;
}

// Split at every occurrence of aSeparator, empty parts kept ("" gives one empty part).
inline std::vector<std::string_view> SplitAt(std::string_view aText, char aSeparator)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true)
    {
        const std::size_t next = aText.find(aSeparator, start);
        if (next == std::string_view::npos)
        {
            parts.push_back(aText.substr(start));
            return parts;
        }
        parts.push_back(aText.substr(start, next - start));
        start = next + 1;
    }
}

} // namespace text_scan
