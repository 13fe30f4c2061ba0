// zil_json_probe FILE...
//
// Parses each file as ZilJSON text and prints one line per file: "FILE: ok" or "FILE: error: MESSAGE".
// A file that does not parse is a result, not a failure: the exit code is 0 unless the probe itself
// fails (no arguments, or it cannot write its output).
#include <framework/ZilJSON.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace
{

// Control characters and bytes outside ASCII would break the one-line-per-file output.
std::string PrintableMessage(std::string_view aMessage)
{
    std::string text;
    for (const char c : aMessage)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F)
        {
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\x%02X", byte);
            text += escaped;
        }
        else
        {
            text.push_back(c);
        }
    }
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: zil_json_probe FILE...\n";
        return 2;
    }
    for (int i = 1; i < argc; ++i)
    {
        const std::string name = argv[i];
        std::ifstream file(name, std::ios::binary);
        if (!file)
        {
            std::cout << name << ": error: cannot open the file\n";
            continue;
        }
        const std::string text(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>{});
        try
        {
            ZilJSON::Parse(text);
            std::cout << name << ": ok\n";
        }
        catch (const ZilJSONException& error)
        {
            std::cout << name << ": error: " << PrintableMessage(error.what()) << "\n";
        }
        catch (const std::exception& error)
        {
            // Not a parse result (out of memory, for one): report it and keep going.
            std::cout << name << ": error: " << PrintableMessage(error.what()) << "\n";
        }
    }
    std::cout.flush();
    return std::cout ? 0 : 1;
}
