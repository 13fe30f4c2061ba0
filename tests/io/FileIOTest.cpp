/*
 * Checks file reading, atomic writing, line appending and PNG writing against real files, and then
 * the choice of the data folder. Most tests write through FileIO and read the result back; the PNG
 * is decoded with stb_image, so the check does not rest on the code that wrote it. Failure cases
 * are built from the file system itself, such as a folder in the place of a file, and work without
 * special permissions. Each test has its own TempDir, and the data folder, which is shared state,
 * is set back to its default.
 */
#include "TempDir.h"

#include <gtest/gtest.h>
#include <platform/io/DataFolder.h>
#include <platform/io/FileIO.h>

#include <fstream>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

using platform::DataFolder;
using platform::FileIO;
using platform::ReadStatus;

namespace
{

// directory_iterator gives entries in no fixed order, so the names are sorted to be comparable.
// Subfolders are listed by name but not entered.
std::vector<std::string> FilesIn(const std::filesystem::path& aFolder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(aFolder))
    {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FileIO, ReadTellsAbsentFromUnreadable)
{
    TempDir dir;
    const auto absent = FileIO::Read(dir / "GameConfig_1_1.0");
    EXPECT_EQ(absent.status, ReadStatus::Absent);
    // An absent file is a normal answer and carries no error text, while an unreadable one names
    // its path.
    EXPECT_TRUE(absent.error.empty());

    // A folder where a file is expected cannot be read, whoever runs the test.
    std::filesystem::create_directory(dir / "TolvarenSettings.json");
    const auto folder = FileIO::Read(dir / "TolvarenSettings.json");
    EXPECT_EQ(folder.status, ReadStatus::Unreadable);
    EXPECT_NE(folder.error.find("TolvarenSettings.json"), std::string::npos);

    // A path through a file is not "absent" either.
    std::ofstream(dir / "plain") << "x";
    EXPECT_EQ(FileIO::Read(dir / "plain" / "inner").status, ReadStatus::Unreadable);

    // The temporary stream is closed at the end of the statement and leaves a file of zero bytes,
    // which has to read as Ok and not as absent.
    std::ofstream(dir / "empty");
    const auto empty = FileIO::Read(dir / "empty");
    EXPECT_EQ(empty.status, ReadStatus::Ok);
    EXPECT_TRUE(empty.data.empty());
}

TEST(FileIO, AtomicWriteReplacesWholeAndLeavesNoTemporaries)
{
    TempDir dir;
    // The folder "nested" does not exist yet; the write has to create it.
    const auto path = dir / "nested" / "GameConfig_42_1.2.3";
    const std::string first(100000, 'a');
    ASSERT_TRUE(FileIO::WriteAtomic(path, first));
    // The second text has 15 bytes against 100000 before, so any rest of the old content would
    // show up in the comparison.
    ASSERT_TRUE(FileIO::WriteAtomic(path, "{\"version\":\"4\"}"));
    const auto read = FileIO::Read(path);
    ASSERT_TRUE(read.Ok());
    EXPECT_EQ(read.data, "{\"version\":\"4\"}");
    EXPECT_EQ(FilesIn(dir / "nested"), std::vector<std::string>{"GameConfig_42_1.2.3"});

    // The explicit length of 4 is needed because the first byte is zero and would otherwise end
    // the string. The bytes must come back unchanged, line ends included.
    const std::string binary("\0\xff\n\r", 4);
    ASSERT_TRUE(FileIO::WriteAtomic(path, binary));
    EXPECT_EQ(FileIO::Read(path).data, binary);
}

TEST(FileIO, FailedAtomicWriteKeepsTheOldFileAndSaysWhy)
{
    TempDir dir;
    const auto path = dir / "TolvarenSettings.json";
    ASSERT_TRUE(FileIO::WriteAtomic(path, "old"));
    // The target turned into a folder: the rename cannot replace it.
    std::filesystem::remove(path);
    // This creates the folder at path together with a child inside it, so the target is not empty
    // either.
    std::filesystem::create_directories(path / "child");
    std::string error;
    EXPECT_FALSE(FileIO::WriteAtomic(path, "new", &error));
    EXPECT_NE(error.find("TolvarenSettings.json"), std::string::npos);
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"TolvarenSettings.json"}) << "no temporary left";

    std::ofstream(dir / "file") << "x";
    // The parent "file" is a regular file, so no folder can be made there and the write has to
    // fail.
    EXPECT_FALSE(FileIO::WriteAtomic(dir / "file" / "below", "y", &error));
    EXPECT_FALSE(error.empty());
}

TEST(FileIO, AppendLineAddsWholeLines)
{
    TempDir dir;
    const auto path = dir / "sdk-calls.jsonl";
    ASSERT_TRUE(FileIO::AppendLine(path, "{\"seq\":1}"));
    ASSERT_TRUE(FileIO::AppendLine(path, "{\"seq\":2}"));
    // AppendLine creates the file on the first call and adds the newline itself.
    EXPECT_EQ(FileIO::Read(path).data, "{\"seq\":1}\n{\"seq\":2}\n");
}

TEST(FileIO, PngRoundTripsPixelsAndRejectsBadBuffers)
{
    TempDir dir;
    const int width = 3;
    const int height = 2;
    // Rows padded to 16 bytes, as a GPU readback gives them.
    const int stride = 16;
    // Three pixels of 4 bytes take 12 of the 16 bytes in a row. The other 4 keep the value 0xEE
    // and must not reach the image.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(stride * height), 0xEE);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            std::uint8_t* p = &pixels[static_cast<std::size_t>(y * stride + x * 4)];
            // Red grows with x (0, 100, 200) and green with y (0, 200), so swapped axes or a
            // shifted row change the values.
            p[0] = static_cast<std::uint8_t>(x * 100);
            p[1] = static_cast<std::uint8_t>(y * 200);
            p[2] = 7;
            p[3] = 255;
        }
    }
    const auto path = dir / "shot.png";
    ASSERT_TRUE(FileIO::WritePng(path, width, height, 4, pixels, stride));
    const auto png = FileIO::Read(path);
    ASSERT_TRUE(png.Ok());
    ASSERT_EQ(png.data.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));

    int w = 0, h = 0, channels = 0;
    stbi_uc* decoded = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data.data()),
                                             static_cast<int>(png.data.size()), &w, &h, &channels, 4);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, height);
    // The decoded rows are packed: pixel (2, 1) starts at byte (3 + 2) * 4 = 20, while in the
    // padded source it starts at 16 + 8 = 24.
    EXPECT_EQ(decoded[(1 * width + 2) * 4 + 0], 200); // x = 2
    EXPECT_EQ(decoded[(1 * width + 2) * 4 + 1], 200); // y = 1
    stbi_image_free(decoded);

    std::string error;
    // An image of 4 x 4 pixels with 4 channels needs 64 bytes and gets 10, so it is refused before
    // a file appears. The next call is refused for its width of 0.
    EXPECT_FALSE(FileIO::WritePng(dir / "small.png", 4, 4, 4, std::span(pixels).first(10), 0, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(FileIO::WritePng(dir / "bad.png", 0, 4, 4, pixels));
    EXPECT_FALSE(std::filesystem::exists(dir / "small.png"));
}

TEST(DataFolderTest, SetCreatesTheFolderAndFilesLiveInIt)
{
    TempDir dir;
    const auto folder = dir / "data" / "deep";
    DataFolder::Set(folder);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(DataFolder::Path(), folder);
    EXPECT_EQ(DataFolder::File("TolvarenSettings.json"), folder / "TolvarenSettings.json");
    // An empty path does not mean an empty folder name; it selects the default folder again.
    DataFolder::Set({});
    EXPECT_EQ(DataFolder::Path(), DataFolder::DefaultPath());
    EXPECT_EQ(DataFolder::DefaultPath().filename(), "EggSmash");
}

} // namespace
