// Shared set-up for the shell's tests: the headless world (engine on a manual clock, in-memory preference
// store, registry with the shell's components), the publisher kit marked ready with a configuration the
// test may change (config), a fresh framework root scenario driven from an Update hook (as the boot object
// does), and the game's statics reset. Optional: a content folder with a scene manager (OpenContent) for scene loading tests.
#pragma once

#include "tests/support/GameStatics.h"
#include "tests/support/FakeDataService.h"
#include "tests/support/GameStatics.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/TempDir.h"

#include "shell/ShellComponents.h"
#include "shell/presets/GameData.h"
#include "shell/levels/LevelManager.h"
#include "shell/save/LevelData.h"
#include "shell/timing/FpsMonitor.h"

#include <framework/ZilBaseScenario.h>
#include <framework/ZilEngine.h>
#include <publisher_kit/Flintbox.h>
#include <publisher_kit/KitServices.h>

#include <platform/core/Engine.h>
#include <platform/core/GameObject.h>
#include <platform/core/Log.h>
#include <platform/data/ComponentRegistry.h>
#include <platform/data/ContentLibrary.h>
#include <platform/data/SceneManager.h>
#include <platform/prefs/PlayerPrefs.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace shelltest
{

// Runs the framework engine every frame, as the boot object does.
class ZilDriver : public platform::Component
{
public:
    void Update() override { ZilEngine::Execute(); }
};

// A list of n level names "L_1" .. "L_n".
inline std::vector<std::string> LevelNames(int aCount)
{
    std::vector<std::string> names;
    for (int i = 1; i <= aCount; ++i)
    {
        names.push_back("L_" + std::to_string(i));
    }
    return names;
}

class ShellTest : public ::testing::Test, protected HeadlessWorld
{
protected:
    void SetUp() override
    {
        ResetGameStatics();
        data = std::make_shared<FakeDataService>();
        Flintbox::Services services;
        services.data = data;
        Flintbox::MarkInitialized(services);
        ZilEngine::SetScenario(&root);
        RegisterShellComponents(registry);
    }

    void TearDown() override
    {
        engine.reset();
        ZilEngine::SetScenario(nullptr);
        ResetGameStatics();
    }

    FlintboxConfig& config() { return data->config; }

    void Write(const std::string& aRelative, const std::string& aText)
    {
        const auto file = temp.Path() / aRelative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << aText;
    }

    // Writes build.json for these scenes and opens the library and a scene manager on the engine.
    void OpenContent(const std::vector<std::string>& aScenes)
    {
        std::string list;
        for (const auto& s : aScenes)
            list += (list.empty() ? "\"" : ", \"") + s + "\"";
        Write("build.json", "{\"scenes\": [" + list + "]}");
        LoadContent(temp.Path()).AddScenes();
    }

    void Frame(float aDelta = 0.02f) { engine->RunFrame(aDelta); }
    // Frames of aDelta until aDone holds or aMax frames ran; whether it held.
    template <class F> bool RunUntil(F aDone, int aMax = 500, float aDelta = 0.02f)
    {
        for (int i = 0; i < aMax && !aDone(); ++i)
            engine->RunFrame(aDelta);
        return aDone();
    }

    TempDir temp;
    std::shared_ptr<FakeDataService> data;
    ZilScenario root{"Systems"};
};

} // namespace shelltest
