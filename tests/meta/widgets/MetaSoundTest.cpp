// The meta-game's effects are played by name on the boot scene's player: a name the boot scene lacks is
// silent in the game while every widget test still passes, so the names are checked against the scene.
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace
{

namespace fs = std::filesystem;

// Gathers the names of the audio sources in the boot scene's JSON, then searches the .cpp files
// under meta for MetaSound::Play calls with a literal name and expects each name in that set. A
// failure prints the sound and the file that plays it.
std::set<std::string> BootSoundNames()
{
    std::ifstream in(fs::path(GAME_SOURCE_DIR) / "content/scenes/Boot.scene.json");
    const nlohmann::json scene = nlohmann::json::parse(in);
    std::set<std::string> names;
    // The lambda is handed itself as aSelf, since it cannot name itself to recurse.
    auto walk = [&names](auto&& aSelf, const nlohmann::json& aObject, bool aBelowSounds) -> void {
        // The object's own components are judged by aBelowSounds and the children by below, so
        // "Sounds" itself is left out and its descendants count at any depth.
        const bool below = aBelowSounds || aObject.value("name", "") == "Sounds";
        if (aBelowSounds)
            for (const auto& component : aObject.value("components", nlohmann::json::array()))
                if (component.value("type", "") == "AudioSource")
                    names.insert(aObject.value("name", ""));
        for (const auto& child : aObject.value("children", nlohmann::json::array()))
            aSelf(aSelf, child, below);
    };
    for (const auto& object : scene.at("objects"))
        walk(walk, object, false);
    return names;
}

TEST(MetaSoundTest, EveryEffectTheMetaGamePlaysIsInTheBootScene)
{
    const std::set<std::string> boot = BootSoundNames();
    // Stops here if the walk found nothing, before every played name fails for the same reason.
    ASSERT_TRUE(boot.count("ButtonTap")) << "the boot scene's effect player was not found";
    const std::regex play(R"re(MetaSound::Play\("([^"]+)"\))re");
    int played = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(GAME_SOURCE_DIR) / "meta"))
    {
        if (entry.path().extension() != ".cpp")
            continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        for (std::sregex_iterator it(source.begin(), source.end(), play), end; it != end; ++it, ++played)
            EXPECT_TRUE(boot.count((*it)[1])) << (*it)[1] << " (" << entry.path().filename().string() << ")";
    }
    // Without a match the loop would check nothing and pass, so a minimum is required.
    EXPECT_GT(played, 10);
}

} // namespace
