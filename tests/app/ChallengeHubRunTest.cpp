// app/game through the start-up hub with scripted taps, as a player with the build's configuration: the
// first run opens the Challenge tab and starts Hard_1 (its free first play) and ends inside the level, as a
// player who quits; the second run opens the tab again, replays Hard_1 for a heart, wins it by its scripted
// solution and lands on the hub again. The store then shows the level won, one heart fewer than the tab
// showed and the first-win reward paid.
//
// The solution (tests/levels/Hard_1.input.json) is timed from the frame the level loads in a --scene run;
// it is moved to the frame the level loads behind the hub, which a run with the taps alone measures (the
// headless runs are deterministic: fixed frame delta, seeded random source).
#include "HubFirstConfig.h"
#include "TempDir.h"

#include <platform/prefs/PreferenceStore.h>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <regex>
#include <string>

namespace
{

// Screen points (540 x 960, y up) of the hub's Challenge tab button, the first hard icon and the win
// screen's collect button, as the views lay them out.
constexpr int kTabX = 325, kTabY = 27;
constexpr int kIconX = 146, kIconY = 648;
constexpr int kNextX = 270, kNextY = 357;

std::string RunGame(const std::string& aArguments)
{
    const std::string command = std::string(GAME_EXE) + " --headless --seed 1 --content \"" + GAME_CONTENT + "\" " +
                                aArguments + " 2>&1";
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

// The frame of the last load of aScene in a run's info log, or -1.
long LoadFrame(const std::string& aLog, const std::string& aScene)
{
    const std::regex line("frame ([0-9]+): scene `" + aScene + "` loaded");
    long frame = -1;
    for (auto it = std::sregex_iterator(aLog.begin(), aLog.end(), line); it != std::sregex_iterator(); ++it)
        frame = std::stol((*it)[1].str());
    return frame;
}

void Tap(nlohmann::json& aEvents, long aFrame, int aX, int aY)
{
    aEvents.push_back({{"frame", aFrame}, {"type", "down"}, {"x", aX}, {"y", aY}});
    aEvents.push_back({{"frame", aFrame + 2}, {"type", "up"}, {"x", aX}, {"y", aY}});
}

std::string WriteScript(const std::filesystem::path& aPath, const nlohmann::json& aEvents)
{
    std::ofstream(aPath) << nlohmann::json{{"screen", {{"width", 540}, {"height", 960}}}, {"events", aEvents}}.dump();
    return aPath.string();
}

std::string Mode(platform::PreferenceStore& aStore, const std::string& aKey)
{
    const std::string record = aStore.GetString(aKey);
    return record.empty() ? "" : nlohmann::json::parse(record).value("LevelMode", "");
}

} // namespace

TEST(ChallengeHubRunTest, AHardLevelReplayedFromTheHubIsWonAndTheHubComesBack)
{
    const std::filesystem::path solutionFile = std::filesystem::path(GAME_CONTENT) / ".." / "tests" / "levels" / "Hard_1.input.json";
    nlohmann::json solution = nlohmann::json::parse(std::ifstream(solutionFile));
    ASSERT_TRUE(solution.contains("events"));

    // Where the solution's frames count from.
    TempDir table;
    const std::string tableLog =
        RunGame("--scene Hard_1 --input \"" + solutionFile.string() + "\" --frames 400 --log-level info --data-dir \"" +
            table.Path().string() + "\"");
    const long levelInTable = LoadFrame(tableLog, "Hard_1");
    ASSERT_GT(levelInTable, 0) << tableLog;

    // First run: the Challenge tab, the free first play of Hard_1, the game left inside the level.
    TempDir data;
    WriteHubFirstConfig(data.Path());
    nlohmann::json taps = nlohmann::json::array();
    Tap(taps, 300, kTabX, kTabY);
    Tap(taps, 330, kIconX, kIconY);
    const std::string first = RunGame("--frames 500 --log-level info --input \"" + WriteScript(data / "taps.json", taps) +
                                  "\" --data-dir \"" + data.Path().string() + "\"");
    EXPECT_GT(LoadFrame(first, "Hard_1"), 0) << first;
    EXPECT_NE(first.find("0 errors"), std::string::npos) << first;
    int heartsShown = 0;
    {
        auto store = platform::PreferenceStore::Open(data.Path() / "prefs.db");
        EXPECT_EQ(Mode(*store, "hard_lvl_0"), "Failed") << "a first start is saved before the level loads";
        EXPECT_EQ(store->GetInt("coins"), 200);
        heartsShown = store->GetInt("hearts");
        EXPECT_EQ(heartsShown, 5) << "the tab's heart bar caught the bar up to its maximum";
    }

    // The same taps replay Hard_1 for a heart; measured on a copy, so the real run starts from the same store.
    TempDir probe;
    WriteHubFirstConfig(probe.Path());
    std::filesystem::copy_file(data.Path() / "prefs.db", probe.Path() / "prefs.db");
    const std::string probeLog = RunGame("--frames 600 --log-level info --input \"" + (data / "taps.json").string() +
                                     "\" --data-dir \"" + probe.Path().string() + "\"");
    const long levelBehindHub = LoadFrame(probeLog, "Hard_1");
    ASSERT_GT(levelBehindHub, 0) << probeLog;

    nlohmann::json events = taps;
    long last = 0;
    for (nlohmann::json event : solution["events"])
    {
        event["frame"] = event["frame"].get<long>() - levelInTable + levelBehindHub;
        last = std::max(last, event["frame"].get<long>());
        events.push_back(event);
    }
    // The win screen's collect button, tapped until the screen has come and gone.
    for (int i = 0; i < 16; ++i)
        Tap(events, last + 120 + 30 * i, kNextX, kNextY);
    const std::string second =
        RunGame("--frames " + std::to_string(last + 900) + " --log-level info --input \"" +
            WriteScript(data / "win.json", events) + "\" --data-dir \"" + data.Path().string() + "\" --dump \"" +
            (data / "end.json").string() + "\" --screenshot \"" + (data / "end.png").string() + "\"");
    EXPECT_NE(second.find("0 errors"), std::string::npos) << second;
    EXPECT_NE(second.find("(ended on Hard_1)"), std::string::npos) << second;

    auto store = platform::PreferenceStore::Open(data.Path() / "prefs.db");
    EXPECT_EQ(Mode(*store, "hard_lvl_0"), "Passed");
    EXPECT_EQ(store->GetInt("hearts"), heartsShown - 1) << "the replay's heart";
    EXPECT_EQ(store->GetInt("coins"), 240) << "the first win's reward of 40";

    // The hub is open again, on the Special tab (ShowSpecialLevels is on) with Hard_1 shown won.
    const nlohmann::json dump = nlohmann::json::parse(std::ifstream(data / "end.json"));
    bool hubOpen = false, passedShown = false;
    std::function<void(const nlohmann::json&, const std::string&)> walk = [&](const nlohmann::json& aNode,
                                                                               const std::string& aPath) {
        const std::string path = aPath + "/" + aNode.value("name", "");
        const bool shown = aNode.value("activeInHierarchy", false);
        if (shown && path.ends_with("HubPopup/View"))
            hubOpen = true;
        if (shown && path.find("Tabs/Special/Panel/Lists/HardLevel/Panel") != std::string::npos &&
            path.ends_with("Icon1/Passed"))
            passedShown = true;
        for (const auto& child : aNode.value("children", nlohmann::json::array()))
            walk(child, path);
    };
    for (const auto& root : dump.value("scenes", nlohmann::json::array()))
        for (const auto& object : root.value("objects", nlohmann::json::array()))
            walk(object, "");
    EXPECT_TRUE(hubOpen);
    EXPECT_TRUE(passedShown);
}
