// Feeds each input to the text parser and to the binary reader. A clean ZilJSONException is fine;
// anything else (a crash, a sanitizer report, another exception escaping) is a finding. What a reader
// accepts must also survive being written and read again.
#include <framework/ZilJSON.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace
{

void CheckWriters(const ZilJSONNode& aNode)
{
    if (!aNode)
    {
        return;
    }
    const std::string text = aNode->ToString();
    (void)aNode->Export("");
    ZilJSONBinaryWriter writer;
    aNode->Serialize(writer);
    try
    {
        ZilJSON::Parse(text);
        ZilJSONBinaryReader reader(writer.Bytes());
        ZilJSONItem::Deserialize(reader);
    }
    catch (const ZilJSONException& error)
    {
        // The readers must take back whatever the writers produced.
        std::fprintf(stderr, "written form does not read back: %s\n", error.what());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* aData, std::size_t aSize)
{
    const std::string_view bytes(reinterpret_cast<const char*>(aData), aSize);
    try
    {
        CheckWriters(ZilJSON::Parse(bytes));
    }
    catch (const ZilJSONException&)
    {
    }
    try
    {
        CheckWriters(ZilJSON::LoadFromAsStream(bytes));
    }
    catch (const ZilJSONException&)
    {
    }
    return 0;
}
