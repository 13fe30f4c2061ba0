#include "Modules.h"

#include <platform/core/Engine.h>
#include <platform/core/Log.h>
#include <platform/data/ComponentRegistry.h>

#include <memory>

#if GAME_HAS_PHYSICS
#include <platform/physics/PhysicsWorld.h>
#endif
#if GAME_HAS_INPUT
#include <platform/input/Input.h>
#include <platform/input/ScriptedInput.h>
#endif
#if GAME_HAS_RENDER
#include <platform/render/Graphics.h>
#include <platform/render/RenderComponents.h>
#endif
#if GAME_HAS_AUDIO
#include <platform/audio/Audio.h>
#include <platform/audio/AudioClip.h>
#include <platform/audio/AudioComponents.h>
#endif
#if GAME_HAS_UI
#include <platform/ui/UiSystem.h>
#endif
#if GAME_HAS_UI_PAINTER
#include <platform/ui/UiPainting.h>
#endif
#if GAME_HAS_PHYSICS && GAME_HAS_INPUT && GAME_HAS_RENDER
#include <platform/render/Camera.h>
#endif
#if GAME_HAS_TWEEN
#include <platform/tween/TweenModule.h>
#endif
#if GAME_HAS_ANIM
#include <platform/anim/Animator.h>
#endif
#if GAME_HAS_IO
#include <platform/io/DataFolder.h>
#endif
#if GAME_HAS_SDK
#include <platform/sdk/VideoPlayer.h>
#endif
#if GAME_HAS_SHELL
#include "shell/ShellComponents.h"
#endif
#if GAME_HAS_ACTORS
#include "actors/ActorsComponents.h"
#endif
#if GAME_HAS_GAMEPLAY
#include "gameplay/GameplayComponents.h"
#endif
#if GAME_HAS_META
#include "meta/MetaComponents.h"
#endif
#if GAME_HAS_TEMPLATES
#include "templates/TemplatesComponents.h"
#endif
#if GAME_HAS_KIT
#include <publisher_kit/PublisherKitComponents.h>
#include <publisher_kit/SdkStandInSettings.h>
#endif
#if GAME_HAS_KIT_WALLET
#include <publisher_kit/wallet/ZBDController.h>
#endif
#if GAME_HAS_NET
#include <platform/net/Http.h>
#endif
#if GAME_HAS_PREFS && GAME_HAS_IO
#include <platform/prefs/PlayerPrefs.h>
#include <platform/prefs/PreferenceStore.h>
#endif

namespace game
{

namespace
{
bool gWindow = false;
#if GAME_HAS_PREFS && GAME_HAS_IO
std::unique_ptr<platform::PreferenceStore> gPrefs;
#endif
} // namespace

void RegisterModuleComponents(platform::ComponentRegistry& aRegistry)
{
    (void)aRegistry;
#if GAME_HAS_PHYSICS
    platform::RegisterPhysicsComponents(aRegistry);
#endif
#if GAME_HAS_RENDER
    platform::RegisterRenderComponents(aRegistry);
#endif
#if GAME_HAS_AUDIO
    platform::RegisterAudioComponents(aRegistry);
#endif
#if GAME_HAS_UI
    platform::RegisterUiComponents(aRegistry);
#endif
#if GAME_HAS_ANIM
    platform::RegisterAnimComponents(aRegistry);
#endif
#if GAME_HAS_SDK
    platform::RegisterSdkComponents(aRegistry);
#endif
#if GAME_HAS_KIT
    RegisterPublisherKitComponents(aRegistry);
#endif
#if GAME_HAS_KIT_WALLET
    RegisterWalletComponents(aRegistry);
#endif
#if GAME_HAS_SHELL
    RegisterShellComponents(aRegistry);
#endif
#if GAME_HAS_ACTORS
    RegisterActorsComponents(aRegistry);
#endif
#if GAME_HAS_GAMEPLAY
    RegisterGameplayComponents(aRegistry);
#endif
#if GAME_HAS_META
    RegisterMetaComponents(aRegistry);
#endif
#if GAME_HAS_TEMPLATES
    RegisterTemplatesComponents(aRegistry);
#endif
}

bool InstallModules(platform::Engine& aEngine, ModuleOptions& aOptions)
{
    bool ok = true;
#if GAME_HAS_IO
    if (aOptions.dataDir)
        platform::DataFolder::Set(*aOptions.dataDir);
#if GAME_HAS_PREFS
    gPrefs = platform::PreferenceStore::Open(platform::DataFolder::File("prefs.db"));
    platform::PlayerPrefs::SetCurrent(gPrefs.get());
#endif
#else
    if (aOptions.dataDir)
        platform::LogWarning("game", "--data-dir given but this build has no data folder module");
#endif
#if GAME_HAS_KIT
    // The desktop stand-ins answer as the build's settings script them (consent granted, ads loading).
    ApplyDesktopSdkSettings();
#endif

#if GAME_HAS_INPUT
    platform::Input::Install(aEngine);
    if (!aOptions.inputScript.empty())
    {
        auto script = platform::ScriptedInput::LoadFile(aOptions.inputScript);
        if (script)
            platform::Input::PlayScript(script);
        else
            ok = false;
    }
#else
    if (!aOptions.inputScript.empty())
    {
        platform::LogError("game", "--input needs the input module, which this build does not have");
        ok = false;
    }
#endif
#if GAME_HAS_UI
    platform::AddUiSystem(aEngine);
#endif
#if GAME_HAS_PHYSICS
    platform::InstallPhysics(aEngine);
#if GAME_HAS_INPUT && GAME_HAS_RENDER
    // Taps on colliders go through the main camera; a press the UI took stays with the UI.
    platform::PhysicsWorld::Of(aEngine).SetPointerSource([](platform::PointerRay& aPointer) {
        platform::Camera* camera = platform::Camera::main();
        if (!camera)
            return false;
        aPointer.pressed = platform::Input::GetMouseButtonDown(0);
        aPointer.held = platform::Input::GetMouseButton(0);
        aPointer.released = platform::Input::GetMouseButtonUp(0);
#if GAME_HAS_UI
        if (platform::UiSystem* ui = platform::UiSystem::Current(); ui && ui->pressHeldByUi())
            aPointer.pressed = false;
#endif
        aPointer.ray = camera->ScreenPointToRay(platform::Input::mousePosition());
        aPointer.maxDistance = camera->farClipPlane - camera->nearClipPlane;
        aPointer.layerMask = camera->cullingMask & platform::Physics::DefaultRaycastLayers;
        return true;
    });
#endif
#endif
#if GAME_HAS_TWEEN
    platform::AddTweenModule(aEngine);
#endif
#if GAME_HAS_ANIM
    platform::AddAnimatorModule(aEngine);
#endif
#if GAME_HAS_AUDIO
    platform::AudioClip::SetContentRoot(aOptions.content);
    platform::Audio::Initialize(aOptions.headless ? platform::AudioBackend::Silent : platform::AudioBackend::Device);
    platform::Audio::Install(aEngine);
#endif
#if GAME_HAS_RENDER
    // Textures load by path whether or not a screen is made (the screens' sprites, the shop's icons).
    platform::Graphics::SetContentRoot(aOptions.content);
    const bool wantsScreen = !aOptions.headless || !aOptions.screenshot.empty();
    if (wantsScreen)
    {
        platform::GraphicsOptions graphics;
        graphics.headless = aOptions.headless;
        graphics.contentRoot = aOptions.content;
        gWindow = platform::Graphics::Initialize(graphics) && !aOptions.headless;
        if (!aOptions.screenshot.empty() && !platform::Graphics::RequestScreenshotFromArgument(aOptions.screenshot))
            ok = false;
    }
    // Without a screen too: particles still play out and visibility callbacks still come.
    platform::Graphics::Install(aEngine);
#if GAME_HAS_UI_PAINTER
    // The screens (canvas and widget UI) are drawn last in every rendered frame.
    platform::InstallUiPainter();
#endif
#else
    if (!aOptions.screenshot.empty())
    {
        platform::LogError("game", "--screenshot needs the render module, which this build does not have");
        ok = false;
    }
#endif
    (void)aEngine;
    return ok;
}

bool ShutdownModules()
{
    bool ok = true;
#if GAME_HAS_RENDER
    ok = platform::Graphics::Shutdown();
#endif
#if GAME_HAS_AUDIO
    platform::Audio::Shutdown();
#endif
#if GAME_HAS_NET
    // Cancels what is in flight and joins the workers, so exit never waits for a transfer.
    platform::net::Shutdown();
#endif
    gWindow = false;
    return ok;
}

bool ClosePreferences()
{
    bool ok = true;
#if GAME_HAS_PREFS && GAME_HAS_IO
    if (gPrefs && !gPrefs->Save())
    {
        platform::LogError("game", "the preferences could not be saved at exit");
        ok = false;
    }
    platform::PlayerPrefs::SetCurrent(nullptr);
    gPrefs.reset();
#endif
    return ok;
}

bool HasWindow()
{
    return gWindow;
}

} // namespace game
