// The build's configuration with the menu and the level map's first showing switched off, stored as the
// configuration cache in a run's data folder (the kit takes the cached copy before the build's copy): the
// runs of the start-up challenge hub need the boot to choose the hub, which the menu wins over.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

inline void WriteHubFirstConfig(const std::filesystem::path& aData)
{
    const std::string name = "GameConfig_eggsmash-desktop_1.0.0";
    std::ifstream build(std::filesystem::path(GAME_CONTENT) / "resources" / (name + ".json"));
    nlohmann::json config = nlohmann::json::parse(build, nullptr, false);
    if (!config.is_object() || !config.contains("game_config"))
        return;
    config["game_config"]["ShowMenu"] = 0;
    config["game_config"]["SelectorOnStart"] = 0;
    std::ofstream(aData / name) << config.dump();
}
