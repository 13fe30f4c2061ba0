// A headless boot-scene stand-in for the shell's screens: the headless world (engine on a manual clock, an
// in-memory store unless given one) with tweens and the UI, the content folder and its registry, a UI root of design height 1792 on a 828 x 1792 screen, the
// resize handler, an injection container holding both, a fresh framework root scenario driven from an
// Update hook (as the boot object drives it) and a console that records the logger's lines.
#pragma once

#include "tests/support/HeadlessWorld.h"

#include "shell/ui/ResizeScreenHandler.h"
#include "shell/screens/ScreenComponents.h"
#include "shell/ui/UiComponents.h"

#include <framework/A.h>
#include <framework/ZilDelayed.h>
#include <framework/ZilEngine.h>
#include <framework/ZilInject.h>
#include <platform/core/Engine.h>
#include <platform/core/GameObject.h>
#include <platform/data/ComponentRegistry.h>
#include <platform/data/ContentLibrary.h>
#include <platform/input/Screen.h>
#include <platform/physics/PhysicsWorld.h>
#include <platform/render/RenderComponents.h>
#include <platform/tween/TweenModule.h>
#include <platform/ui/RectTransform.h>
#include <platform/ui/UiSystem.h>
#include <platform/ui/Widgets.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace shelltest
{

// Records every logger line with its kind.
class RecordingConsole : public ZilLogConsole
{
public:
    struct Line
    {
        Kind kind;
        std::string text;
    };
    std::vector<Line> lines;
    std::vector<std::string> asserts;

    void Write(Kind aKind, std::string_view aLine, ZilLogContext) override { lines.push_back({aKind, std::string(aLine)}); }
    void Assert(std::string_view aLine, ZilLogContext) override { asserts.emplace_back(aLine); }
    void Pause() override {}

    int Count(Kind aKind, std::string_view aPart = {}) const
    {
        int n = 0;
        for (const Line& l : lines)
            n += (l.kind == aKind && l.text.find(aPart) != std::string::npos) ? 1 : 0;
        return n;
    }
    int Errors(std::string_view aPart = {}) const { return Count(Kind::Error, aPart); }
    int Warnings(std::string_view aPart = {}) const { return Count(Kind::Warning, aPart); }
};

class ScreenZilDriver : public platform::Behaviour
{
public:
    void Update() override { ZilEngine::Execute(); }
};

// Set up in the constructor so that screenshot fixtures can bring the renderer up first. The headless
// world with the screens' components, their content, the tween and UI modules, and the boot's UI root,
// resize handler and framework driver.
class ScreenWorld : public HeadlessWorld
{
public:
    static std::filesystem::path Content() { return std::filesystem::path(GAME_SOURCE_DIR) / "content"; }

    explicit ScreenWorld(const std::filesystem::path& aContent = Content(), int aScreenWidth = 828,
                         int aScreenHeight = 1792, platform::PreferenceStore* aStore = nullptr)
        : HeadlessWorld(aStore)
    {
        A::SetConsole(&console);
        RegisterAll(registry);
        LoadContent(aContent);
        platform::Screen::SetSize(aScreenWidth, aScreenHeight);
        With(platform::AddTweenModule);
        ui = &platform::AddUiSystem(*engine);
        ui->SetReadInput(false);
        ZilEngine::SetScenario(&root);
        platform::GameObject* rootObject = platform::GameObject::Create("UI Root");
        rootObject->AddComponent<platform::RectTransform>();
        uiRoot = rootObject->AddComponent<platform::UIRoot>();
        uiRoot->manualHeight = 1792;
        platform::GameObject* boot = platform::GameObject::Create("Game");
        boot->AddComponent<ScreenZilDriver>();
        resize = boot->AddComponent<ResizeScreenHandler>();
        container.RegisterSingleton<platform::UIRoot>(uiRoot);
        container.RegisterSingleton<ResizeScreenHandler>(resize);
        ZilInject::SetInjector(&container);
        ui->ForceLayout();
    }
    ~ScreenWorld()
    {
        engine.reset();
        ZilDelayed::Scenario().Clear();
        ZilEngine::SetScenario(nullptr);
        ZilInject::SetInjector(nullptr);
        A::SetConsole(nullptr);
    }
    ScreenWorld(const ScreenWorld&) = delete;
    ScreenWorld& operator=(const ScreenWorld&) = delete;

    static void RegisterAll(platform::ComponentRegistry& aRegistry)
    {
        // The stand-in level scene's props load without complaint.
        platform::RegisterPhysicsComponents(aRegistry);
        platform::RegisterRenderComponents(aRegistry);
        platform::RegisterUiComponents(aRegistry);
        RegisterShellUiComponents(aRegistry);
        RegisterShellScreenComponents(aRegistry);
    }

    void Frame(float aDelta = 1.0f / 60.0f) { engine->RunFrame(aDelta); }
    void Frames(int aCount, float aDelta = 1.0f / 60.0f)
    {
        for (int i = 0; i < aCount; ++i)
            engine->RunFrame(aDelta);
    }
    // Runs frames of aDelta until aSeconds of unscaled time have passed.
    void Run(float aSeconds, float aDelta = 1.0f / 60.0f)
    {
        const int n = static_cast<int>(aSeconds / aDelta + 0.5f);
        Frames(n, aDelta);
    }

    RecordingConsole console;
    platform::UiSystem* ui = nullptr;
    ZilScenario root{"Systems"};
    ZilInjectContainer container;
    platform::UIRoot* uiRoot = nullptr;
    ResizeScreenHandler* resize = nullptr;
};

} // namespace shelltest
