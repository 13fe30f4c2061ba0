/*
 * Feeds the JSON readers a folder of sample files and then random bytes, accepting either a result
 * or a ZilJSONException. Whatever parses is also written back as text and in binary form, and both
 * must lead to the same document. Other exception types are not caught and fail the test.
 */
#include <framework/ZilJSON.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace
{
// Binary mode keeps line endings and odd bytes as they are on disk. A file that cannot be opened
// gives an empty string.
std::string ReadFile(const std::filesystem::path& aPath)
{
    std::ifstream file(aPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
} // namespace

// Every file of the shared parsing suite ends in a document or a clean error, in both readers.
TEST(ZilJSONSuite, EveryFileEndsInADocumentOrACleanError)
{
    const std::filesystem::path folder = std::filesystem::path(GAME_TESTDATA_DIR) / "json-suite";
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
    int files = 0;
    int documents = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        const std::string bytes = ReadFile(entry.path());
        ++files;
        try
        {
            const auto node = ZilJSON::Parse(bytes);
            if (node)
            {
                ++documents;
                // Whatever was read writes back to an equal document, as text and in the binary form.
                const std::string text = node->ToString();
                // The comparison is with the first written text and not with the file, whose
                // spacing may differ from the writer's.
                const auto again = ZilJSON::Parse(text);
                ASSERT_NE(again, nullptr) << entry.path();
                EXPECT_EQ(again->ToString(), text) << entry.path();
                ZilJSONBinaryWriter writer;
                node->Serialize(writer);
                ZilJSONBinaryReader reader(writer.Bytes());
                const auto decoded = ZilJSONItem::Deserialize(reader);
                ASSERT_NE(decoded, nullptr) << entry.path();
                EXPECT_EQ(decoded->ToString(), text) << entry.path();
            }
        }
        catch (const ZilJSONException&)
        {
        }
        // A separate try block, so the stream reader gets the bytes even when Parse has thrown.
        try
        {
            ZilJSON::LoadFromAsStream(bytes);
        }
        catch (const ZilJSONException&)
        {
        }
    }
    // Without these lower bounds, an almost empty folder or a reader that refuses everything would
    // pass.
    EXPECT_GT(files, 100);
    EXPECT_GT(documents, 50);
}

TEST(ZilJSONSuite, RandomBytesInTheBinaryReader)
{
    // The fixed seed gives the same byte sequences on every run, so a failure can be repeated.
    std::mt19937 random(1234);
    for (int round = 0; round < 2000; ++round)
    {
        // Lengths run from 0 to 63, so empty input can occur too.
        std::string bytes(static_cast<std::size_t>(random() % 64), '\0');
        for (char& c : bytes)
        {
            // Mostly valid tags, so the reader gets past the first byte.
            c = static_cast<char>(random() % 3 == 0 ? 1 + random() % 7 : random() % 256);
        }
        try
        {
            ZilJSONBinaryReader reader(bytes);
            ZilJSONItem::Deserialize(reader);
        }
        catch (const ZilJSONException&)
        {
        }
    }
}
