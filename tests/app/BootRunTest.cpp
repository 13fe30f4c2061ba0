// app/game from an empty data folder: the headless run ends "ok" on the start-up hub's placeholder scene
// (the challenge hub on, the menu and the map's first showing off: HubFirstConfig.h) with the first launch's values in the store,
// the first hard and epic levels opened; a second run counts the second session and opens the hub again.
#include "HubFirstConfig.h"
#include "TempDir.h"

#include <platform/prefs/PreferenceStore.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

namespace
{

// aErrors: keep the log's error lines in the output too.
std::string RunGame(const std::filesystem::path& aData, bool aErrors = false)
{
    // GAME_EXE may begin with the emulator of a cross build: not one quoted word. Started from the data
    // folder, outside the project, as a player's launcher would.
    const std::string command = "cd \"" + aData.string() + "\" && " + std::string(GAME_EXE) +
                                " --headless --frames 600 --content \"" + GAME_CONTENT + "\" --data-dir \"" +
                                aData.string() + "\" " + (aErrors ? "2>&1" : "2>/dev/null");
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r"))
    {
        std::array<char, 512> buffer{};
        while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe))
            out += buffer.data();
        ::pclose(pipe);
    }
    return out;
}

} // namespace

TEST(BootRunTest, TwoHeadlessRunsFromAnEmptyFolderOpenTheHubAndCountTwoSessions)
{
    TempDir data;
    WriteHubFirstConfig(data.Path());
    const std::string first = RunGame(data.Path(), true);
    EXPECT_EQ(first.find("can't fopen"), std::string::npos) << "textures looked up outside the content folder";
    EXPECT_NE(first.find("game: scene Boot (ended on temp), 600 frames, 0 errors"), std::string::npos) << first;
    EXPECT_NE(first.find(", ok"), std::string::npos) << first;
    {
        auto store = platform::PreferenceStore::Open(data.Path() / "prefs.db");
        EXPECT_EQ(store->GetInt("sessionsCount"), 1);
        EXPECT_EQ(store->GetInt("coins"), 200);
        EXPECT_EQ(store->GetInt("hearts"), 6);
        EXPECT_EQ(store->GetInt("levelIndex"), 0);
        EXPECT_FALSE(store->GetString("lastOutInkDate").empty());
        EXPECT_NE(store->GetString("hard_lvl_0").find("Open"), std::string::npos);
        EXPECT_NE(store->GetString("epic_lvl_0").find("Open"), std::string::npos);
        EXPECT_EQ(store->GetString("hard_lvl_1"), "") << "the others wait for the tabs";
    }
    const std::string second = RunGame(data.Path());
    EXPECT_NE(second.find("game: scene Boot (ended on temp), 600 frames, 0 errors"), std::string::npos) << second;
    auto store = platform::PreferenceStore::Open(data.Path() / "prefs.db");
    EXPECT_EQ(store->GetInt("sessionsCount"), 2);
    EXPECT_EQ(store->GetInt("coins"), 200);
}
