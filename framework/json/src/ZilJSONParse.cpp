/*
 * Reads JSON text into a node tree in one pass, and loads trees from text, bytes or files. Parse
 * gathers characters in token, moves them to tokenName at a colon, and makes a leaf of them in the
 * current container at a comma or closing bracket; a stack of open containers leads back to the
 * parent. A text without any opening bracket gives null. The binary loaders skip all this and hand
 * their bytes to ZilJSONItem::Deserialize.
 */
#include "framework/ZilJSON.h"

#include "TextScan.h"
#include "ZilJSONText.h"

using zil_json_text::AppendUtf8;
using zil_json_text::ReadWholeFile;
using zil_json_text::TrimKey;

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
        // A leading half that is still waiting found no partner, so U+FFFD takes its place. This
        // has to run before anything else is appended, or the mark would land after later text.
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
            // Joins the two halves into one code point: D83D and DE00 give 0x10000 + 0xF400 +
            // 0x200 = 0x1F600.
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
        // Needs a current container, which the callers check. They also clear token afterwards, as
        // it has been given away here.
        current->Add(aKey, std::make_shared<ZilJSONData>(std::move(token)));
    };

    const std::size_t n = aJSON.size();
    std::size_t i = 0;
    while (i < n)
    {
        const char c = aJSON[i];
        // Comes before the quote handling, so raw line breaks vanish inside quoted text too; one
        // that is to stay must be escaped.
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
                // Covers the escaped quote, backslash and slash; an unknown escape simply stands
                // for its character.
                default: flushPending(); token.push_back(next); break;
                }
                continue;
            }
            // Copy the run of plain units in one go.
            std::size_t end = i;
            // The unit at i is already known to be plain, so the run is never empty and the outer
            // loop moves on.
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
            // Depth follows current and not the stack size: once the root has closed, current
            // still names it, so a further opening bracket adds a container below it, at level 2.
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
                // An array ignores the name; an object makes up a key when the name is empty.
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
            // A last value has no comma behind it, so it is stored here, while current is still
            // the container being closed. Right after a nested container token is empty and
            // nothing is added.
            if (!token.empty() && current)
            {
                addLeaf(TrimKey(tokenName));
            }
            tokenName.clear();
            token.clear();
            // When the outermost container closes, current stays on it and becomes the result.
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
            // A moved-from string has unspecified content, so it is emptied before the value is
            // gathered.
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
    // Parse skips line breaks itself, but one right after a backslash in quoted text would be
    // taken as the escaped character. Removing them first joins such a split escape again.
    std::erase_if(text, [](char c) { return c == '\n' || c == '\r'; });
    return Parse(text);
}
