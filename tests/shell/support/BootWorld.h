// The boot scene built in code for the boot's tests: the headless world (engine on a manual clock) with tweens, the
// UI and a scene manager over a small content folder (the real UI resources, stand-in scenes that hold a
// "Stage" root), the kit marked ready with a configuration and an analytics service the test owns, and
// the boot objects as Boot.scene.json lays them out. The preference store is the caller's, so one store
// can see a first and a second launch.
#pragma once

#include "tests/support/GameStatics.h"
#include "ShellFixture.h"
#include "tests/support/RecordingAnalytics.h"

#include "shell/boot/Game.h"
#include "shell/presets/GameData.h"
#include "shell/levels/LevelLoader.h"
#include "shell/levels/LevelManager.h"
#include "shell/notify/NotifyManager.h"
#include "shell/registry/UIManager.h"
#include "shell/save/LevelData.h"
#include "shell/sound/SoundManager.h"
#include "shell/stats/StatsWrapper.h"
#include "shell/timing/FpsMonitor.h"
#include "shell/ui/ResizeScreenHandler.h"
#include "shell/ui/UiComponents.h"

#include <framework/A.h>
#include <framework/ZilDelayed.h>
#include <framework/ZilEngine.h>
#include <framework/ZilInject.h>
#include <framework/ZilPool.h>
#include <publisher_kit/AppStoreService.h>
#include <publisher_kit/Flintbox.h>
#include <publisher_kit/analytics/AnalyticsBus.h>

#include <platform/core/Engine.h>
#include <platform/data/ComponentRegistry.h>
#include <platform/data/ContentLibrary.h>
#include <platform/data/SceneManager.h>
#include <platform/input/Screen.h>
#include <platform/prefs/PlayerPrefs.h>
#include <platform/render/RenderComponents.h>
#include <platform/physics/PhysicsWorld.h>
#include <platform/sdk/Sdk.h>
#include <platform/tween/TweenModule.h>
#include <platform/ui/RectTransform.h>
#include <platform/ui/UiSystem.h>
#include <platform/ui/Widgets.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace shelltest
{

// Logger lines with their kind.
class BootConsole : public ZilLogConsole
{
public:
    // Lines stay in the order they were logged and nothing in this class empties the list, so a
    // test that cares only about later lines has to clear it or compare counts.
    std::vector<std::pair<Kind, std::string>> lines;
    void Write(Kind aKind, std::string_view aLine, ZilLogContext) override { lines.emplace_back(aKind, std::string(aLine)); }
    void Assert(std::string_view, ZilLogContext) override {}
    void Pause() override {}
    // An empty aPart is found at position 0 of any text, so leaving it out counts each line of
    // that kind.
    int Count(Kind aKind, std::string_view aPart = {}) const
    {
        int n = 0;
        for (const auto& [kind, text] : lines)
            n += kind == aKind && text.find(aPart) != std::string::npos ? 1 : 0;
        return n;
    }
    // Looks at the text alone, whatever the kind; with an empty aPart it answers whether anything
    // was logged at all.
    bool Has(std::string_view aPart) const
    {
        for (const auto& line : lines)
            if (line.second.find(aPart) != std::string::npos)
                return true;
        return false;
    }
};

// Read while the BootWorld constructor runs; changing options on a finished world no longer alters
// its content or its screen.
struct BootOptions
{
    // When false, the kit stays unmarked until the test calls MarkKitReady() itself, which lets
    // the boot start before the kit.
    bool kitReady = true;
    // When false, the TransitionView folder is taken out of the copied resources; the real ones
    // are untouched.
    bool transitionView = true;
    int screenWidth = 828;
    int screenHeight = 1792;
    // Each name gets a scene file and a place in build.json, in this order. The constructor
    // configures L_1 to L_3 as the levels, so a replacement list that drops one leaves a
    // configured level without a scene.
    std::vector<std::string> scenes = {"Boot", "L_1", "L_2", "L_3", "Menu", "Selector", "temp"};
};

class BootWorld : public HeadlessWorld
{
public:
    // The order of the steps matters: global state is wiped first, then the configuration and
    // content are prepared, then components are registered and the content opened, and last the
    // modules and scene manager join the engine. No boot object exists until Create().
    explicit BootWorld(platform::PreferenceStore* aStore, BootOptions aOptions = {})
        : HeadlessWorld(aStore), options(std::move(aOptions))
    {
        // Installed first, so that lines logged by the steps below are recorded too.
        A::SetConsole(&console);
        ResetGameStatics();
        ZilPool::Clear();
        platform::Sdk::ResetStandIns();
        // Filled in before the kit is marked ready, so whoever reads the configuration from then
        // on finds three levels.
        data->config.Levels = {"L_1", "L_2", "L_3"};
        data->config.StartDelay = 3.0f;
        if (options.kitReady)
            MarkKitReady();

        // The folder has to be complete on disk before LoadContent opens it.
        WriteContent();
        platform::RegisterPhysicsComponents(registry);
        platform::RegisterRenderComponents(registry);
        platform::RegisterUiComponents(registry);
        RegisterShellComponents(registry);
        LoadContent(temp.Path());
        platform::Screen::SetSize(options.screenWidth, options.screenHeight);
        platform::AddTweenModule(*engine);
        ui = &platform::AddUiSystem(*engine);
        ui->SetReadInput(false);
        With(platform::InstallPhysics).AddScenes();
        // The engine is given the address of a member, so the destructor has to withdraw it before
        // root is gone.
        ZilEngine::SetScenario(&root);
    }

    // The engine belongs to the base class and would otherwise outlive the members declared here.
    // Resetting it first lets its objects go while console, root and the services still exist;
    // only then are the globals cleared for the next world.
    ~BootWorld()
    {
        engine.reset();
        // Calls still waiting here would otherwise be left for the next world.
        ZilDelayed::Scenario().Clear();
        ZilEngine::SetScenario(nullptr);
        ZilInject::SetInjector(nullptr);
        ZilPool::Clear();
        ResetGameStatics();
        // Verbosity is global, so a level set during one test would carry over into the next.
        A::verbosity = Verbosity::Normal;
        // Comes last so that lines logged during the teardown still reach the console, yet before
        // the console member is destroyed.
        A::SetConsole(nullptr);
    }
    BootWorld(const BootWorld&) = delete;
    BootWorld& operator=(const BootWorld&) = delete;

    // The kit receives the same shared objects the test holds, so later edits to data->config and
    // events recorded in analytics are visible on both sides.
    void MarkKitReady()
    {
        Flintbox::Services services;
        services.data = data;
        services.analytics = analytics;
        Flintbox::MarkInitialized(services);
    }

    // The boot scene's objects, in the order of Boot.scene.json; the first frame has not run yet.
    Game& Create()
    {
        platform::GameObject* rootObject = platform::GameObject::Create("UI Root");
        rootObject->AddComponent<platform::RectTransform>();
        uiRoot = rootObject->AddComponent<platform::UIRoot>();
        platform::GameObject::Create("UI Camera", &rootObject->transform())->AddComponent<platform::UICamera>();
        platform::GameObject* screens = platform::GameObject::Create("UIManager", &rootObject->transform());
        screens->AddComponent<platform::RectTransform>();
        uiManager = screens->AddComponent<UIManager>();

        platform::GameObject* boot = platform::GameObject::Create("Game");
        boot->AddComponent<LevelLoader>();
        levels = boot->AddComponent<LevelManager>();
        boot->AddComponent<ReviewPopUp>();
        boot->AddComponent<ResizeScreenHandler>();
        platform::GameObject* notifyObject = platform::GameObject::Create("NotifyManager");
        notify = notifyObject->AddComponent<NotifyManager>();
        platform::GameObject::Create("SoundManager")->AddComponent<SoundManager>();
        gameData = platform::GameObject::Create("GameData")->AddComponent<GameData>();
        platform::GameObject::Create("StatsWrapper")->AddComponent<StatsWrapper>();
        // Game is added after the other components, although its object was created before several
        // of them.
        game = boot->AddComponent<Game>();
        // These are assigned after AddComponent returns, so code that runs inside that call cannot
        // see them yet; they are in place by the first frame. The preset is read from gameData,
        // which therefore has to exist by now.
        game->NotifyManager = notify;
        game->UIManager = uiManager;
        game->InkLengthPreset = gameData->InkLengthPreset;
        return *game;
    }

    void Frame(float aDelta = 1.0f / 60.0f) { engine->RunFrame(aDelta); }
    // Rounds to the nearest whole number of frames, so a float quotient just under 60 still gives
    // 60. At the default step, 0.005 s comes to 0.3 + 0.5 and runs no frame.
    void Run(float aSeconds, float aDelta = 1.0f / 60.0f)
    {
        const int n = static_cast<int>(aSeconds / aDelta + 0.5f);
        for (int i = 0; i < n; ++i)
            engine->RunFrame(aDelta);
    }
    // The condition is tested before each frame, so one that already holds runs none. It is asked
    // once more at the end, which counts a success in the last frame but also means aDone should
    // have no side effects. The default limit is about 33 s of game time.
    template <class F> bool RunUntil(F aDone, int aMax = 2000)
    {
        for (int i = 0; i < aMax && !aDone(); ++i)
            engine->RunFrame(1.0f / 60.0f);
        return aDone();
    }
    // Boots and waits until the first scene is in (or the boot gave up on it).
    bool BootToScene()
    {
        // Builds the objects itself, so calling Create() beforehand would give the world a second
        // set.
        Create();
        return RunUntil([&] { return game->SceneChosen() && !levels->LastScene().empty() && levels->IsLevelLoaded(); });
    }
    // The newest loaded scene.
    std::string TopScene() const
    {
        // Takes the highest index as the newest; with no scene loaded the answer is an empty
        // string. Here scenes is the scene manager, not the list in options.
        return scenes->sceneCount() > 0 ? scenes->GetSceneAt(scenes->sceneCount() - 1)->name() : std::string();
    }

    BootOptions options;
    BootConsole console;
    TempDir temp;
    std::shared_ptr<FakeDataService> data = std::make_shared<FakeDataService>();
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    platform::UiSystem* ui = nullptr;
    ZilScenario root{"Systems"};
    // This pointer and those below are null until Create() fills them, and the objects behind them
    // go with the engine.
    platform::UIRoot* uiRoot = nullptr;
    UIManager* uiManager = nullptr;
    LevelManager* levels = nullptr;
    NotifyManager* notify = nullptr;
    GameData* gameData = nullptr;
    Game* game = nullptr;

private:
    void WriteContent()
    {
        namespace fs = std::filesystem;
        std::string list;
        for (const auto& s : options.scenes)
        {
            // The separator depends on whether the list is still empty: Boot and L_1 become
            // "Boot", "L_1". Names are inserted unescaped, so they must not contain quotes or
            // backslashes.
            list += (list.empty() ? "\"" : ", \"") + s + "\"";
            // Boot stays empty because Create() builds its objects in code; loading them from the
            // file as well would double them.
            const std::string body = s == "Boot" ? "{\"objects\": []}" : "{\"objects\": [{\"name\": \"Stage\"}]}";
            Write("scenes/" + s + ".scene.json", body);
        }
        Write("build.json", "{\"scenes\": [" + list + "]}");
        // This local path hides the member ui inside the function.
        const fs::path ui = fs::path(GAME_SOURCE_DIR) / "content" / "resources" / "UI";
        fs::create_directories(temp.Path() / "resources");
        fs::copy(ui, temp.Path() / "resources" / "UI", fs::copy_options::recursive);
        if (!options.transitionView)
            fs::remove_all(temp.Path() / "resources" / "UI" / "TransitionView");
    }
    // Missing parent folders are created first, since opening a stream does not make them. The
    // stream is a temporary that closes at the end of its statement, so the file is complete on
    // return.
    void Write(const std::string& aRelative, const std::string& aText)
    {
        const auto file = temp.Path() / aRelative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << aText;
    }
};

} // namespace shelltest
