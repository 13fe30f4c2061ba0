/*
 * Converts key names to key codes and back. Letters, digits and F1 to F12 are worked out by
 * arithmetic, which needs the codes of each group to be consecutive; the other keys come from one
 * table searched in both directions. Reading ignores case and accepts aliases, while writing gives
 * one fixed spelling per key.
 */
#include "platform/input/KeyCode.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace platform
{
namespace
{

struct NamedKey
{
    std::string_view name;
    KeyCode key;
};

// Order matters: KeyCodeName returns the first entry with a matching code, so the spelling to be
// written stands before its aliases. With "Enter" above "Return", the key's written name would
// change.
constexpr std::array<NamedKey, 22> kNamedKeys{{
    {"Space", KeyCode::Space},
    {"Return", KeyCode::Return},
    {"Escape", KeyCode::Escape},
    {"Backspace", KeyCode::Backspace},
    {"Tab", KeyCode::Tab},
    {"Delete", KeyCode::Delete},
    {"Up", KeyCode::UpArrow},
    {"Down", KeyCode::DownArrow},
    {"Left", KeyCode::LeftArrow},
    {"Right", KeyCode::RightArrow},
    {"LeftShift", KeyCode::LeftShift},
    {"RightShift", KeyCode::RightShift},
    {"LeftControl", KeyCode::LeftControl},
    {"RightControl", KeyCode::RightControl},
    {"LeftAlt", KeyCode::LeftAlt},
    {"RightAlt", KeyCode::RightAlt},
    {"Enter", KeyCode::Return},
    {"Esc", KeyCode::Escape},
    {"UpArrow", KeyCode::UpArrow},
    {"DownArrow", KeyCode::DownArrow},
    {"LeftArrow", KeyCode::LeftArrow},
    {"RightArrow", KeyCode::RightArrow},
}};

bool EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
    {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        // std::tolower is undefined for negative values other than EOF, which a plain char can
        // hold, hence the casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
        {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<KeyCode> KeyCodeFromName(std::string_view aName)
{
    if (aName.size() == 1)
    {
        const auto c = static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(aName[0])));
        if (c >= 'a' && c <= 'z')
        {
            // Letter codes equal the lower-case character: "Q" and "q" both give 113.
            return static_cast<KeyCode>(c);
        }
        if (c >= '0' && c <= '9')
        {
            return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0'));
        }
    }
    // A lone "F" has already been returned as the letter.
    if ((aName.size() == 2 || aName.size() == 3) && (aName[0] == 'F' || aName[0] == 'f'))
    {
        int n = 0;
        for (char c : aName.substr(1))
        {
            if (c < '0' || c > '9')
            {
                // Marks the name as no function key; the table search below still gets its turn.
                n = -1;
                break;
            }
            n = n * 10 + (c - '0');
        }
        // "F12" builds n = 1, then 12, and gives F1 + 11. "F0" and "F13" fall through and find
        // nothing in the table.
        if (n >= 1 && n <= 12)
        {
            return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1);
        }
    }
    for (const NamedKey& k : kNamedKeys)
    {
        if (EqualNoCase(k.name, aName))
        {
            return k.key;
        }
    }
    return std::nullopt;
}

// The view points into static strings or literals, so it stays valid after the call; a view of a
// local string would dangle.
std::string_view KeyCodeName(KeyCode aKey)
{
    static const std::array<std::string, 26> letters = [] {
        std::array<std::string, 26> a;
        for (int i = 0; i < 26; ++i)
        {
            a[static_cast<std::size_t>(i)] = std::string(1, static_cast<char>('A' + i));
        }
        return a;
    }();
    static const std::array<std::string, 10> digits = [] {
        std::array<std::string, 10> a;
        for (int i = 0; i < 10; ++i)
        {
            a[static_cast<std::size_t>(i)] = std::string(1, static_cast<char>('0' + i));
        }
        return a;
    }();
    static const std::array<std::string, 12> functions = [] {
        std::array<std::string, 12> a;
        for (int i = 0; i < 12; ++i)
        {
            a[static_cast<std::size_t>(i)] = "F" + std::to_string(i + 1);
        }
        return a;
    }();
    const int k = static_cast<int>(aKey);
    if (k >= static_cast<int>(KeyCode::A) && k <= static_cast<int>(KeyCode::Z))
    {
        return letters[static_cast<std::size_t>(k - static_cast<int>(KeyCode::A))];
    }
    if (k >= static_cast<int>(KeyCode::Alpha0) && k <= static_cast<int>(KeyCode::Alpha9))
    {
        return digits[static_cast<std::size_t>(k - static_cast<int>(KeyCode::Alpha0))];
    }
    if (k >= static_cast<int>(KeyCode::F1) && k <= static_cast<int>(KeyCode::F12))
    {
        return functions[static_cast<std::size_t>(k - static_cast<int>(KeyCode::F1))];
    }
    for (const NamedKey& n : kNamedKeys)
    {
        if (n.key == aKey)
        {
            return n.name;
        }
    }
    // KeyCodeFromName does not accept this word, so it cannot be read back as a key.
    return "None";
}

} // namespace platform
