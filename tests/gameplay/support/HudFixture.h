// The boot scene's in-level screens over a small level: the HUD, the ran-out-of-ink dialog, the refill
// overlay and the hint-pack popup made from their content templates under a UIManager, a drawing
// controller and a wake-up controller on a "Stage" with ManagerControllers, a recording ads double and a
// configuration double behind the kit, an in-memory store, a manual wall clock, 60 fps frames.
//
//     MakeLevel();                        // before the kit: config.ShowPaidInk = 1 etc. in SetUp of the test
//     KitReady(); StartScreens();
//     hud->ShowElementsInLevel();
#pragma once

#include "tests/support/GameStatics.h"
#include "tests/support/HeadlessWorld.h"
#include "gameplay/GameplayComponents.h"
#include "gameplay/draw/DrawController.h"
#include "gameplay/hints/HintPopupController.h"
#include "gameplay/hints/HintSystem.h"
#include "gameplay/hud/InGameControllerCanvas.h"
#include "gameplay/ink/InklRefillController.h"
#include "gameplay/ink/PaidInkController.h"
#include "gameplay/ink/RanOutInkDialogController.h"
#include "gameplay/level/LevelFailController.h"
#include "gameplay/partners/LevelPartners.h"
#include "gameplay/level/WakeupItemController.h"
#include "gameplay/tutorial/TutorialHintController.h"
#include "actors/ActorsComponents.h"
#include "meta/MetaComponents.h"
#include "shell/ShellComponents.h"
#include "shell/presets/GameData.h"
#include "shell/registry/ManagerControllers.h"
#include "shell/registry/UIManager.h"
#include "shell/save/LevelData.h"
#include "shell/save/SaveBox.h"
#include "shell/timing/PauseStack.h"
#include "tests/support/FakeDataService.h"
#include "tests/support/FakeAdsService.h"

#include <publisher_kit/Flintbox.h>

#include <platform/anim/Animator.h>
#include <platform/audio/AudioComponents.h>
#include <platform/core/Engine.h>
#include <platform/core/GameObject.h>
#include <platform/core/Time.h>
#include <platform/data/ComponentRegistry.h>
#include <platform/data/ContentLibrary.h>
#include <platform/data/Instantiate.h>
#include <platform/data/SceneManager.h>
#include <platform/input/Input.h>
#include <platform/physics/Collider.h>
#include <platform/physics/PhysicsWorld.h>
#include <platform/prefs/PlayerPrefs.h>
#include <platform/prefs/PreferenceStore.h>
#include <platform/render/Camera.h>
#include <platform/render/RenderComponents.h>
#include <platform/sdk/SdkStandIn.h>
#include <platform/tween/TweenModule.h>
#include <platform/ui/UiSystem.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gameplay_test
{

using FakeAds = FakeAdsService;

// The kit's data service with a configuration the test owns.
using FakeData = FakeDataService;

class HudFixture : public ::testing::Test
{
protected:
    static constexpr float kDelta = 1.0f / 60.0f;

    void SetUp() override
    {
        platform::SdkCallLog::SetFileEnabled(false);
        ResetGameStatics();
        LevelFailController::CountFailRecurring = 0;
        InklRefillController::CountShowed = 0;
        _world = std::make_unique<HeadlessWorld>();
        _engine = _world->engine.get();
        _engine->SetWallClock(&clock);
        clock.Set(std::chrono::sys_days{std::chrono::year{2026} / 12 / 26} + std::chrono::hours{12});
        // The boot's screens carry the meta-game's widgets (the challenge button's).
        _world->Register({platform::RegisterPhysicsComponents, platform::RegisterRenderComponents,
                          platform::RegisterAudioComponents, platform::RegisterAnimComponents,
                          platform::RegisterUiComponents, RegisterShellComponents, RegisterActorsComponents,
                          RegisterGameplayComponents, RegisterMetaComponents});
        _world->LoadContent().AddScenes();
        platform::Input::State().Reset();
        platform::Input::Install(*_engine);
        platform::InstallPhysics(*_engine);
        platform::AddTweenModule(*_engine);
        platform::AddAnimatorModule(*_engine);
        ui = &platform::AddUiSystem(*_engine);
        ui->SetReadInput(false);
        LevelPartners::ResetWarnings();
        // Level names that are not in the build: a reload or a next level asked for by the screens logs an
        // error instead of replacing the test's world with a real level scene.
        data->config.Levels = {"HudTestLevel1", "HudTestLevel2", "HudTestLevel3", "HudTestLevel4", "HudTestLevel5"};
    }

    void TearDown() override
    {
        platform::Input::State().Reset();
        _engine = nullptr;
        _world.reset();
        ResetGameStatics();
        LevelFailController::CountFailRecurring = 0;
    }

    void KitReady()
    {
        Flintbox::Services services;
        services.ads = ads;
        services.data = data;
        Flintbox::MarkInitialized(std::move(services));
    }

    // The level (camera, stage with drawing and wake-up controllers) and the boot's screens; aExtra adds
    // level objects under the stage before the creation batch ends.
    void Build(const std::function<void(platform::GameObject& aStage)>& aExtra = {})
    {
        _engine->BeginCreation();
        platform::GameObject* cam = platform::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        camera = cam->AddComponent<platform::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 8.0f;
        stage = platform::GameObject::Create("Stage");
        platform::GameObject* drawObject = platform::GameObject::Create("DrawController", &stage->transform());
        draw = drawObject->AddComponent<DrawController>();
        draw->_drawPointStartPrefab = library().LoadTemplate("templates/gameplay/DrawPointStart");
        draw->_drawPointNextPrefab = library().LoadTemplate("templates/gameplay/DrawPointNext");
        draw->DrawParent = &platform::GameObject::Create("Lines", &stage->transform())->transform();
        draw->DrawCount = 3;
        draw->CountDrawPoints = 60;
        wakeup = platform::GameObject::Create("Wakeup", &stage->transform())->AddComponent<WakeupItemController>();
        if (aExtra)
            aExtra(*stage);
        stage->AddComponent<ManagerControllers>();

        platform::GameObject* uiRoot = platform::GameObject::Create("UIManager");
        uiManager = uiRoot->AddComponent<UIManager>();
        for (const char* path : {"templates/gameplay/InGameHud", "templates/gameplay/RanOutInkDialog",
                                 "templates/gameplay/InkRefill", "templates/gameplay/HintPopup",
                                 "templates/gameplay/TutorialHint"})
        {
            platform::GameObject* screen = platform::Instantiate(library().LoadTemplate(path), &uiRoot->transform());
            EXPECT_NE(screen, nullptr) << path;
        }
        if (extraScreens)
            extraScreens(*uiRoot);
        _engine->EndCreation();
        hud = uiRoot->GetComponentInChildren<InGameControllerCanvas>(true);
        dialog = uiRoot->GetComponentInChildren<RanOutInkDialogController>(true);
        overlay = uiRoot->GetComponentInChildren<InklRefillController>(true);
        popup = uiRoot->GetComponentInChildren<HintPopupController>(true);
        pointer = uiRoot->GetComponentInChildren<TutorialHintController>(true);
        ASSERT_NE(hud, nullptr);
        ASSERT_NE(dialog, nullptr);
        ASSERT_NE(overlay, nullptr);
        ASSERT_NE(popup, nullptr);
        uiManager->Initialize();
        uiManager->OnFlintbodInitialized();
        draw->Activate();
        draw->SetAllowlDraw(true);
        Frame();
    }

    HintSystem* Hint() const { return hud->HintSystem.Get(); }
    PaidInkController* Ink() const { return hud->PaidInkController.Get(); }

    void Frame(int aFrames = 1) { _engine->RunFrames(aFrames, kDelta); }
    void Seconds(float aSeconds) { Frame(static_cast<int>(aSeconds / kDelta + 0.5f)); }

    platform::Vector2 Screen(const platform::Vector2& aWorld) const
    {
        const platform::Vector3 s = camera->WorldToScreenPoint({aWorld.x, aWorld.y, 0});
        return {s.x, s.y};
    }
    void Pointer(platform::InputEvent::Type aType, const platform::Vector2& aWorld)
    {
        platform::InputEvent e;
        e.type = aType;
        e.position = Screen(aWorld);
        _last = aWorld;
        platform::Input::State().Queue(e);
        Frame();
    }
    // A stroke of aSteps moves along a segment; aRelease lifts the finger at the end.
    void Stroke(platform::Vector2 aFrom, platform::Vector2 aTo, int aSteps = 8, bool aRelease = true)
    {
        Pointer(platform::InputEvent::Type::PointerDown, aFrom);
        for (int i = 1; i <= aSteps; ++i)
            Pointer(platform::InputEvent::Type::PointerMove,
                    aFrom + (aTo - aFrom) * (static_cast<float>(i) / static_cast<float>(aSteps)));
        if (aRelease)
            Pointer(platform::InputEvent::Type::PointerUp, _last);
    }

    platform::Engine& engine() { return *_engine; }
    platform::ContentLibrary& library() { return *_world->library; }

    // Adds screens of later parts (stand-ins) under UIManager before it collects them.
    std::function<void(platform::GameObject& aUiRoot)> extraScreens;
    platform::ManualWallClock clock;
    std::shared_ptr<FakeAds> ads = std::make_shared<FakeAds>();
    std::shared_ptr<FakeData> data = std::make_shared<FakeData>();
    platform::UiSystem* ui = nullptr;
    platform::Camera* camera = nullptr;
    platform::GameObject* stage = nullptr;
    DrawController* draw = nullptr;
    WakeupItemController* wakeup = nullptr;
    UIManager* uiManager = nullptr;
    InGameControllerCanvas* hud = nullptr;
    RanOutInkDialogController* dialog = nullptr;
    InklRefillController* overlay = nullptr;
    HintPopupController* popup = nullptr;
    TutorialHintController* pointer = nullptr;

private:
    std::unique_ptr<HeadlessWorld> _world;
    platform::Engine* _engine = nullptr; // the world's
    platform::Vector2 _last{0, 0};
};

} // namespace gameplay_test
