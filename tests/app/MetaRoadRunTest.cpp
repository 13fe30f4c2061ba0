// app/game headless through the boot with scripted input, on the meta-game's own scenes: the boot opens
// the menu, whose PLAY starts the first level; after L_1 is won the level map shows L_1 passed and L_2 newly opened, and a tap on L_2 plays
// it; the shop scene buys a hat with the coins and the ownership in the store. PNGs of the menu, the map
// and both shop tabs go to screenshots/ beside the test executable.
#include "TempDir.h"

#include <platform/prefs/PreferenceStore.h>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

namespace
{

std::filesystem::path Shot(const std::string& aName)
{
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    if (ec || dir.empty())
        dir = std::filesystem::temp_directory_path();
    dir /= "screenshots";
    std::filesystem::create_directories(dir, ec);
    return dir / (aName + ".png");
}

// One headless run in aData; aArgs are further options. Returns the run's summary and log.
std::string RunGame(const std::filesystem::path& aData, const std::string& aArgs)
{
    const std::string command = "cd \"" + aData.string() + "\" && " + std::string(GAME_EXE) + " --headless --content \"" +
                                GAME_CONTENT + "\" --data-dir \"" + aData.string() + "\" " + aArgs + " 2>&1";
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

std::string Input(const std::string& aFile)
{
    return std::string(" --input \"") + GAME_SOURCE_DIR + "/tests/" + aFile + "\"";
}

const nlohmann::json* Find(const nlohmann::json& aObject, const std::string& aName)
{
    if (aObject.value("name", "") == aName)
        return &aObject;
    if (aObject.contains("children"))
        for (const auto& child : aObject["children"])
            if (const nlohmann::json* found = Find(child, aName))
                return found;
    return nullptr;
}

// The dumped level icon `Level aNumber` of the map, or null.
const nlohmann::json* MapIcon(const nlohmann::json& aDump, int aNumber)
{
    for (const auto& scene : aDump["scenes"])
        if (scene.value("name", "") == "Selector")
            for (const auto& object : scene["objects"])
                if (const nlohmann::json* icon = Find(object, "Level " + std::to_string(aNumber)))
                    return icon;
    return nullptr;
}

bool Shown(const nlohmann::json& aIcon, const std::string& aPart)
{
    const nlohmann::json* part = Find(aIcon, aPart);
    return part != nullptr && part->value("activeInHierarchy", false);
}

} // namespace

TEST(MetaRoadRunTest, TheBootOpensTheMenuWhosePlayStartsTheSavedLevel)
{
    TempDir data;
    const std::string menu = RunGame(data.Path(), "--frames 320 --screenshot \"" + Shot("road_menu").string() + "\"");
    EXPECT_NE(menu.find("game: scene Boot (ended on Menu), 320 frames, 0 errors, 0 warnings, ok"), std::string::npos)
        << menu;
    const std::string play = RunGame(data.Path(), "--frames 600" + Input("app/menu_play.input.json"));
    EXPECT_NE(play.find("Game loads the first scene `Menu`"), std::string::npos) << play;
    EXPECT_NE(play.find("game: scene Boot (ended on L_1), 600 frames, 0 errors, 0 warnings, ok"), std::string::npos)
        << play;
}

TEST(MetaRoadRunTest, TheMapShowsTheLevelsReachedAndATapOnL2PlaysL2)
{
    TempDir data;
    const std::string won = RunGame(data.Path(), "--scene L_1 --frames 1200 --log-level warning" + Input("levels/L_1.input.json"));
    ASSERT_NE(won.find(" 0 errors, 0 warnings, ok"), std::string::npos) << won;

    const std::filesystem::path dump = data.Path() / "map.json";
    const std::string out = RunGame(data.Path(), "--scene Selector --frames 700 --log-level warning --dump \"" + dump.string() +
                                                 "@400\" --screenshot \"" + Shot("road_map").string() + "@400\"" +
                                                 Input("app/map_tap_l2.input.json"));
    EXPECT_NE(out.find("game: scene Selector (ended on L_2), 700 frames, 0 errors, 0 warnings, ok"), std::string::npos)
        << out;

    std::ifstream file(dump);
    const auto map = nlohmann::json::parse(file, nullptr, false);
    ASSERT_TRUE(map.is_object()) << "no dump of the map";
    const nlohmann::json* l1 = MapIcon(map, 1);
    const nlohmann::json* l2 = MapIcon(map, 2);
    const nlohmann::json* l3 = MapIcon(map, 3);
    ASSERT_TRUE(l1 && l2 && l3) << "the map has no icons for the first levels";
    EXPECT_TRUE(Shown(*l1, "Passed"));
    EXPECT_FALSE(Shown(*l1, "Selected"));
    // L_2 opened by the win, after the map's opening animation: open and current.
    EXPECT_FALSE(Shown(*l2, "Lock"));
    EXPECT_FALSE(Shown(*l2, "Passed"));
    EXPECT_TRUE(Shown(*l2, "Selected"));
    EXPECT_TRUE(Shown(*l3, "Lock"));

    auto store = platform::PreferenceStore::Open(data.Path() / "prefs.db");
    EXPECT_EQ(store->GetInt("levelIndex", -1), 1);
    EXPECT_EQ(store->GetInt("indLastLoadedLevel", -1), 1) << "L_2 did not start";
    EXPECT_EQ(store->GetInt("readyForOpen", -1), 0);
}

TEST(MetaRoadRunTest, TheShopSceneBuysAHatWithTheCoinsAndTheOwnershipInTheStore)
{
    TempDir data;
    const std::string pens = RunGame(data.Path(), "--scene Shop --frames 290 --log-level warning --screenshot \"" +
                                                  Shot("road_shop_pens").string() + "\"");
    EXPECT_NE(pens.find(" 0 errors, 0 warnings, ok"), std::string::npos) << pens;

    TempDir buyer;
    const std::string out = RunGame(buyer.Path(), "--scene Shop --frames 420 --log-level warning --screenshot \"" +
                                                  Shot("road_shop_hats").string() + "\"" +
                                                  Input("app/shop_buy_hat.input.json"));
    EXPECT_NE(out.find(" 0 errors, 0 warnings, ok"), std::string::npos) << out;
    auto store = platform::PreferenceStore::Open(buyer.Path() / "prefs.db");
    EXPECT_EQ(store->GetInt("coins", -1), 200 - 150);
    const auto hat = nlohmann::json::parse(store->GetString("purchaser_CowboyHat", "{}"), nullptr, false);
    ASSERT_TRUE(hat.is_object());
    // The records keep their flags as the texts "True" and "False".
    EXPECT_EQ(hat.value("HasBought", ""), "True");
    EXPECT_EQ(hat.value("HasSelected", ""), "True");
    const auto bare = nlohmann::json::parse(store->GetString("purchaser_NoHeadgear", "{}"), nullptr, false);
    EXPECT_EQ(bare.value("HasSelected", ""), "False") << "a new hat is the only selected one";
    EXPECT_EQ(store->GetInt("idShopTab", -1), 1) << "the hats tab is remembered";
}
