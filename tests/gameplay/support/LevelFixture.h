// A headless level without the boot: engine with physics, input and a manual clock, the content library
// (for the pen templates), an in-memory preference store, an orthographic camera looking at z = 0, a
// static ground, and a "Stage" root whose ManagerControllers collects what the test puts under it.
//
//     DrawController& draw = AddUnderStage<DrawController>("Draw");   // before BuildStage()
//     BuildStage();                                                   // ManagerControllers collects
//     Press({-2, 1}); MoveTo({2, 1}); Release();                      // one frame each
#pragma once

#include "tests/support/HeadlessWorld.h"
#include "gameplay/GameplayComponents.h"
#include "gameplay/draw/DrawController.h"
#include "shell/registry/ManagerControllers.h"
#include "shell/save/LevelData.h"
#include "shell/save/SaveBox.h"

#include <platform/core/Engine.h>
#include <platform/core/GameObject.h>
#include <platform/data/ComponentRegistry.h>
#include <platform/data/ContentLibrary.h>
#include <platform/data/SceneManager.h>
#include <platform/input/Input.h>
#include <platform/physics/Collider.h>
#include <platform/physics/PhysicsWorld.h>
#include <platform/physics/Rigidbody.h>
#include <platform/prefs/PlayerPrefs.h>
#include <platform/prefs/PreferenceStore.h>
#include <platform/render/Camera.h>
#include <platform/render/RenderComponents.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace gameplay_test
{

using namespace platform;

inline constexpr int kLineLayer = 8;
inline constexpr int kEggLayer = 9;
inline constexpr int kNoDrawLayer = 10;

class LevelFixture : public ::testing::Test
{
protected:
    static constexpr float kDelta = 1.0f / 60.0f;

    void SetUp() override
    {
        _world = std::make_unique<HeadlessWorld>();
        _engine = _world->engine.get();
        _world->Register({RegisterPhysicsComponents, RegisterRenderComponents, RegisterGameplayComponents})
            .LoadContent()
            .AddScenes();
        Input::State().Reset();
        Input::Install(*_engine);
        InstallPhysics(*_engine);

        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 8.0f;

        GameObject* ground = GameObject::Create("Ground");
        ground->transform().SetPosition({0, -6.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({20, 1, 4});

        _engine->BeginCreation();
        stage = GameObject::Create("Stage");
    }

    void TearDown() override
    {
        Input::StopScript();
        Input::State().Reset();
        _engine = nullptr;
        _world.reset();
    }

    template <class T> T& AddUnderStage(const char* aName)
    {
        GameObject* go = GameObject::Create(aName, &stage->transform());
        return *go->AddComponent<T>();
    }

    // A drawing controller with the build's pen templates, lines on the Line layer.
    DrawController& AddDraw(int aDrawCount = 1)
    {
        DrawController& draw = AddUnderStage<DrawController>("DrawController");
        draw._drawPointStartPrefab = library().LoadTemplate("templates/gameplay/DrawPointStart");
        draw._drawPointNextPrefab = library().LoadTemplate("templates/gameplay/DrawPointNext");
        draw.DrawParent = &GameObject::Create("DrawParent", &stage->transform())->transform();
        draw.layerMaskDrawLine = 1u << kLineLayer;
        draw.layerMaskNonDraw = 1u << kNoDrawLayer;
        draw.DrawCount = aDrawCount;
        draw.CountDrawPoints = 60;
        return draw;
    }

    // Ends the creation batch: every Awake runs, ManagerControllers collects the stage.
    void BuildStage()
    {
        stage->AddComponent<ManagerControllers>();
        _engine->EndCreation();
    }

    void Frame(int aFrames = 1) { _engine->RunFrames(aFrames, kDelta); }
    void Seconds(float aSeconds) { Frame(static_cast<int>(aSeconds / kDelta + 0.5f)); }

    Vector2 Screen(const Vector2& aWorld) const
    {
        const Vector3 s = camera->WorldToScreenPoint({aWorld.x, aWorld.y, 0});
        return {s.x, s.y};
    }
    void Pointer(InputEvent::Type aType, const Vector2& aWorld)
    {
        InputEvent e;
        e.type = aType;
        e.position = Screen(aWorld);
        _last = aWorld;
        Input::State().Queue(e);
        Frame();
    }
    void Press(const Vector2& aWorld) { Pointer(InputEvent::Type::PointerDown, aWorld); }
    void MoveTo(const Vector2& aWorld) { Pointer(InputEvent::Type::PointerMove, aWorld); }
    void Release() { Pointer(InputEvent::Type::PointerUp, _last); }
    // A stroke along a straight segment in aSteps moves, then the release.
    void Stroke(const Vector2& aFrom, const Vector2& aTo, int aSteps = 8, bool aRelease = true)
    {
        Press(aFrom);
        for (int i = 1; i <= aSteps; ++i)
        {
            MoveTo(aFrom + (aTo - aFrom) * (static_cast<float>(i) / static_cast<float>(aSteps)));
        }
        if (aRelease)
            Release();
    }

    Engine& engine() { return *_engine; }
    ContentLibrary& library() { return *_world->library; }

    Camera* camera = nullptr;
    GameObject* stage = nullptr;

private:
    std::unique_ptr<HeadlessWorld> _world;
    Engine* _engine = nullptr; // the world's
    Vector2 _last{0, 0};
};

} // namespace gameplay_test
