/*
 * Checks the desktop device information: an id that is kept in a file of the data folder, the
 * plain fields, and the language taken from the locale. The data folder and the current DeviceInfo
 * are shared by the whole program, so the fixture points the folder at its own directory for each
 * test and resets both afterwards. A second DesktopDeviceInfo object plays the part of a later run
 * of the program.
 */
#include "TempDir.h"

#include <gtest/gtest.h>
#include <platform/core/Log.h>
#include <platform/io/DataFolder.h>
#include <platform/io/DeviceInfo.h>
#include <platform/io/FileIO.h>

using namespace platform;

namespace
{

class DeviceInfoTest : public ::testing::Test
{
protected:
    void SetUp() override { DataFolder::Set(_dir.Path()); }
    void TearDown() override
    {
        // An empty path returns the data folder to its default. TearDown runs before _dir is
        // destroyed, so the folder setting does not outlive its directory.
        DataFolder::Set({});
        DeviceInfo::SetCurrent(nullptr);
    }
    TempDir _dir;
};

TEST_F(DeviceInfoTest, DeviceIdIsCreatedOnceAndKeptAcrossRuns)
{
    std::string first;
    {
        DesktopDeviceInfo run1;
        first = run1.DeviceId();
        EXPECT_EQ(first.size(), 36u);
        // In the 8-4-4-4-12 layout of a UUID, index 14 is the first character of the third group,
        // which holds the version.
        EXPECT_EQ(first[14], '4') << "a random (version 4) UUID";
        EXPECT_EQ(run1.DeviceId(), first);
    }
    DesktopDeviceInfo run2;
    EXPECT_EQ(run2.DeviceId(), first);
    // The file ends with a newline that DeviceId leaves out of its answer.
    EXPECT_EQ(FileIO::Read(DataFolder::File("device-id")).data, first + "\n");
}

TEST_F(DeviceInfoTest, UnreadableIdFileIsNeverOverwritten)
{
    // A directory in the file's place makes the read fail without the id being absent. The caller
    // still gets an id, and what stands on the disk is left alone.
    std::filesystem::create_directory(DataFolder::File("device-id"));
    LogCapture log;
    DesktopDeviceInfo info;
    const std::string id = info.DeviceId();
    EXPECT_FALSE(id.empty());
    EXPECT_TRUE(log.Contains("cannot read the device id", LogLevel::Error));
    EXPECT_TRUE(std::filesystem::is_directory(DataFolder::File("device-id")));
}

TEST_F(DeviceInfoTest, GarbageIdFileIsReplaced)
{
    // This file can be read but holds no id, so unlike an unreadable one it is replaced, and the
    // new id is saved.
    ASSERT_TRUE(FileIO::WriteAtomic(DataFolder::File("device-id"), "not an id; rm -rf /\n"));
    LogCapture log;
    DesktopDeviceInfo info;
    const std::string id = info.DeviceId();
    EXPECT_EQ(id.size(), 36u);
    EXPECT_TRUE(log.Contains("no valid id", LogLevel::Error));
    EXPECT_EQ(FileIO::Read(DataFolder::File("device-id")).data, id + "\n");
}

TEST_F(DeviceInfoTest, DesktopFieldsAreFilledAndTestsCanSubstitute)
{
    DesktopDeviceInfo desktop;
    EXPECT_FALSE(desktop.Model().empty());
    EXPECT_FALSE(desktop.OperatingSystem().empty());
    EXPECT_FALSE(desktop.SystemLanguage().empty());
    desktop.SetAppVersion("1.4.0", "27");
    desktop.SetScreenSize(720, 1280);
    EXPECT_EQ(desktop.AppVersion(), "1.4.0");
    EXPECT_EQ(desktop.BuildNumber(), "27");
    EXPECT_EQ(desktop.ScreenWidth(), 720);
    EXPECT_EQ(desktop.ScreenHeight(), 1280);

    FixedDeviceInfo fixed;
    fixed.systemLanguage = "Russian";
    DeviceInfo::SetCurrent(&fixed);
    EXPECT_EQ(DeviceInfo::Current().SystemLanguage(), "Russian");
    EXPECT_EQ(DeviceInfo::Current().DeviceId(), fixed.deviceId);
    // SetCurrent is given the address of a local object, so it is reset before that object goes
    // out of scope.
    DeviceInfo::SetCurrent(nullptr);
    EXPECT_NE(&DeviceInfo::Current(), &fixed);
}

TEST_F(DeviceInfoTest, SystemLanguageFollowsTheLocale)
{
    struct Case
    {
        const char* lang;
        const char* expected;
    };
    const Case cases[] = {{"ru_RU.UTF-8", "Russian"}, {"de_DE", "German"}, {"C", "English"},
                          {"pt_BR.UTF-8", "Portuguese"}, {"xx_YY", "Unknown"}};
    const char* savedAll = std::getenv("LC_ALL");
    // The text is copied because setenv may invalidate the pointer that getenv returned.
    const std::string saved = savedAll ? savedAll : "";
    for (const Case& c : cases)
    {
        ::setenv("LC_ALL", c.lang, 1);
        // A new object for each case is made after the variable is set, so no language from an
        // earlier case can remain.
        DesktopDeviceInfo info;
        EXPECT_EQ(info.SystemLanguage(), c.expected) << c.lang;
    }
    // A variable that was unset is removed again, which is not the same as leaving it set to an
    // empty text.
    if (savedAll)
        ::setenv("LC_ALL", saved.c_str(), 1);
    else
        ::unsetenv("LC_ALL");
}

} // namespace
