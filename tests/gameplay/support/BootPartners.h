// The boot scene's partners for a level played headless: every layer's components registered, the
// content library, physics with taps through the main camera, input, an in-memory store, and a "Boot"
// scene at build index 0, so a level loaded on top of it starts as it does in the game.
#pragma once

#include "tests/support/HeadlessWorld.h"
#include "actors/ActorsComponents.h"
#include "gameplay/GameplayComponents.h"
#include "meta/widgets/MetaWidgetsComponents.h"
#include "shell/ShellComponents.h"
#include "shell/save/LevelData.h"
#include "shell/save/SaveBox.h"

#include <platform/core/Engine.h>
#include <platform/data/ComponentRegistry.h>
#include <platform/data/ContentLibrary.h>
#include <platform/data/SceneManager.h>
#include <platform/input/Input.h>
#include <platform/input/ScriptedInput.h>
#include <platform/physics/PhysicsWorld.h>
#include <platform/prefs/PlayerPrefs.h>
#include <platform/prefs/PreferenceStore.h>
#include <platform/render/Camera.h>
#include <platform/render/Graphics.h>
#include <platform/render/RenderComponents.h>
#include <platform/audio/AudioComponents.h>
#include <platform/tween/TweenModule.h>
#include <platform/anim/Animator.h>

#include <filesystem>
#include <memory>
#include <string>

namespace gameplay_test
{

// Building the object assembles a headless engine in a fixed order: optional graphics, the world
// with its components, content and scenes, then input, physics and modules, and last the scene
// that levels load over. StartLevel writes the level index to the save, adds the level and may
// start scripted input; Frames then advances everything in fixed steps. Input state is static and
// outlives the object, so it is reset on both construction and destruction. The engine and scene
// manager it hands out belong to its world and must not be used after it is gone.
class BootPartners
{
public:
    explicit BootPartners(bool aRender = false)
    {
        const auto content = std::filesystem::path(GAME_SOURCE_DIR) / "content";
        if (aRender)
        {
            platform::GraphicsOptions options;
            options.headless = true;
            options.width = 540;
            options.height = 960;
            options.contentRoot = content;
            // A failed start does not stop construction; the result is kept so that tests can ask
            // graphics() and the destructor knows whether to shut down.
            _graphics = platform::Graphics::Initialize(options);
        }
        _world = std::make_unique<HeadlessWorld>();
        HeadlessWorld& w = *_world;
        w.Register({platform::RegisterPhysicsComponents, platform::RegisterRenderComponents,
                  platform::RegisterAudioComponents, platform::RegisterAnimComponents, RegisterShellComponents,
                  RegisterMetaWidgetsComponents, RegisterActorsComponents, RegisterGameplayComponents});
        w.LoadContent(content).AddScenes();
        scenes = w.scenes;
        platform::Input::State().Reset();
        platform::Input::Install(*w.engine);
        platform::InstallPhysics(*w.engine);
        // The main camera is looked up on every call instead of being captured, so a camera that
        // arrives with a later level is used. Without one, no pointer is reported.
        platform::PhysicsWorld::Of(*w.engine).SetPointerSource([](platform::PointerRay& aPointer) {
            platform::Camera* camera = platform::Camera::main();
            if (!camera)
                return false;
            aPointer.pressed = platform::Input::GetMouseButtonDown(0);
            aPointer.held = platform::Input::GetMouseButton(0);
            aPointer.released = platform::Input::GetMouseButtonUp(0);
            aPointer.ray = camera->ScreenPointToRay(platform::Input::mousePosition());
            // The reach is the depth of the view volume: planes at 1 and 101 give 100 units.
            aPointer.maxDistance = camera->farClipPlane - camera->nearClipPlane;
            aPointer.layerMask = platform::Physics::DefaultRaycastLayers;
            return true;
        });
        w.With(platform::AddTweenModule).With(platform::AddAnimatorModule).With(platform::Graphics::Install);
        w.engine->CreateScene("Boot", 0);
    }

    ~BootPartners()
    {
        platform::Input::StopScript();
        platform::Input::State().Reset();
        // The world goes before graphics, the reverse of construction, so its objects are
        // destroyed while graphics is still up.
        _world.reset();
        if (_graphics)
            platform::Graphics::Shutdown();
    }

    // Loads the level on top of the boot with the save pointing at it and starts its scripted solution.
    bool StartLevel(const std::string& aScene, int aLevelIndex, const std::string& aInput)
    {
        // Saved before the load, so anything that reads the save as the level starts sees the new
        // index.
        SaveBoxLoader::Update([aLevelIndex](SaveBox& aBox) { aBox.levelIndex = aLevelIndex; });
        if (!scenes->LoadScene(aScene, platform::LoadSceneMode::Additive))
            return false;
        if (!aInput.empty())
        {
            auto script = platform::ScriptedInput::LoadFile(aInput);
            // An unreadable script fails the call although the level is already loaded and the
            // save changed.
            if (!script)
                return false;
            platform::Input::PlayScript(script);
        }
        return true;
    }

    void Frames(int aFrames) { _world->engine->RunFrames(aFrames, 1.0f / 60.0f); }
    platform::Engine& engine() { return *_world->engine; }
    bool graphics() const { return _graphics; }

    platform::SceneManager* scenes = nullptr;

private:
    std::unique_ptr<HeadlessWorld> _world;
    bool _graphics = false;
};

} // namespace gameplay_test
