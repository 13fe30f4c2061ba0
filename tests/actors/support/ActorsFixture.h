// A headless level for actor tests: engine with a manual clock, the component registry with the
// platform's and the actors' types, the content library of the repository, physics, tweens and the
// animator. Templates come from content/templates/actors/.
#pragma once

#include "actors/ActorsComponents.h"
#include "actors/base/IDrawnLinePart.h"
#include "tests/support/RecordingSounds.h"

#include <platform/anim/Animator.h>
#include <platform/audio/AudioComponents.h>
#include <platform/core/Engine.h>
#include <platform/core/GameObject.h>
#include <platform/core/Random.h>
#include <platform/data/ComponentRegistry.h>
#include <platform/data/ContentLibrary.h>
#include <platform/data/Instantiate.h>
#include <platform/data/SceneManager.h>
#include <platform/physics/Collider.h>
#include <platform/physics/Collision.h>
#include <platform/physics/PhysicsWorld.h>
#include <platform/physics/Rigidbody.h>
#include <platform/render/MeshRenderer.h>
#include <platform/render/RenderComponents.h>
#include <platform/tween/TweenModule.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace actors_test
{

using namespace platform;

inline constexpr float kFrame = 0.02f; // one physics step per frame

// Stands for a pen point of a drawn line.
class FakeDrawPoint : public Behaviour, public IDrawnLinePart
{
};

class ActorsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        _engine = std::make_unique<Engine>();
        RegisterPhysicsComponents(_registry);
        RegisterRenderComponents(_registry);
        RegisterAudioComponents(_registry);
        RegisterAnimComponents(_registry);
        RegisterActorsComponents(_registry);
        ComponentRegistry::SetCurrent(&_registry);
        _library = std::make_unique<ContentLibrary>(std::filesystem::path(GAME_SOURCE_DIR) / "content", _registry);
        ContentLibrary::SetCurrent(_library.get());
        _engine->AddModule(std::make_unique<SceneManager>(*_library));
        InstallPhysics(*_engine);
        AddTweenModule(*_engine);
        AddAnimatorModule(*_engine);
        Random::InitState(7);
    }

    void TearDown() override
    {
        _engine.reset();
        ContentLibrary::SetCurrent(nullptr);
        ComponentRegistry::SetCurrent(nullptr);
    }

    // A boot-scene sound manager whose effect player records the names played.
    RecordingSounds& InstallSounds() { return RecordingSounds::Install(); }

    GameObject* Spawn(std::string_view aTemplate, const Vector3& aPosition, const Vector3& aEuler = Vector3(0.0f))
    {
        TemplateRef ref = _library->LoadTemplate(aTemplate, _engine.get());
        EXPECT_TRUE(ref) << aTemplate;
        if (!ref)
            return nullptr;
        return Instantiate(ref, aPosition, Quaternion(glm::radians(aEuler)));
    }

    GameObject* AddGround(float aTop = 0.0f)
    {
        GameObject* ground = GameObject::Create("Ground");
        ground->transform().SetPosition({0.0f, aTop - 0.5f, 0.0f});
        ground->transform().SetLocalScale({20.0f, 1.0f, 4.0f});
        ground->AddComponent<BoxCollider>();
        return ground;
    }

    void Run(float aSeconds)
    {
        const int frames = static_cast<int>(aSeconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i)
            _engine->RunFrame(kFrame);
    }

    // A contact record as physics hands it over: aForce newtons over one step from aOther.
    static Collision ContactFrom(GameObject& aOther, float aForce)
    {
        Collision c;
        c.gameObject = &aOther;
        c.rigidbody = aOther.GetComponent<Rigidbody>();
        c.collider = aOther.GetComponent<Collider>();
        c.transform = &aOther.transform();
        c.impulse = Vector3(0.0f, aForce * 0.02f, 0.0f);
        return c;
    }

    std::unique_ptr<Engine> _engine;
    ComponentRegistry _registry;
    std::unique_ptr<ContentLibrary> _library;
};

} // namespace actors_test
