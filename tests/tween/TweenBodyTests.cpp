// Rigid body position through the tween shortcut, moved once per physics step.
#include "platform/tween/TweenModule.h"
#include "platform/tween/TweenShortcuts.h"

#include <platform/core/Engine.h>
#include <platform/core/GameObject.h>
#include <platform/physics/Collider.h>
#include <platform/physics/PhysicsWorld.h>
#include <platform/physics/Rigidbody.h>

#include <gtest/gtest.h>

using namespace platform;

namespace
{

TEST(TweenBodyTest, KinematicBodyMovesEveryStepAndPushes)
{
    Engine engine;
    InstallPhysics(engine);
    AddTweenModule(engine);
    GameObject* platformObject = engine.CreateGameObject("Platform", nullptr, nullptr);
    platformObject->AddComponent<BoxCollider>()->SetSize(Vector3(1.0f));
    auto* body = platformObject->AddComponent<Rigidbody>();
    // A kinematic body is not moved by forces or contacts, so the tween alone decides where it is
    // and the crate cannot push it back.
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    GameObject* crate = engine.CreateGameObject("Crate", nullptr, nullptr);
    // The platform's face starts at x 0.5 and the crate's near face at 1.25, so they meet after
    // 0.75 units, well before the move ends at 2.
    crate->transform().SetPosition(Vector3(1.5f, 0.0f, 0.0f));
    crate->AddComponent<BoxCollider>()->SetSize(Vector3(0.5f));
    auto* crateBody = crate->AddComponent<Rigidbody>();
    crateBody->SetUseGravity(false);

    int completes = 0;
    DoMove(*body, Vector3(2.0f, 0.0f, 0.0f), 0.4f)
        .SetEase(Ease::Linear)
        .SetUpdate(UpdateType::Fixed)
        .OnComplete([&] { ++completes; });
    engine.RunFrames(10, 0.02f); // ten steps: half way
    EXPECT_NEAR(body->position().x, 1.0f, 1e-3f);
    // Only ten more steps are needed; the other five show that completion is reported once and the
    // platform stays put.
    engine.RunFrames(15, 0.02f);
    EXPECT_NEAR(platformObject->transform().position().x, 2.0f, 1e-3f);
    EXPECT_EQ(completes, 1);
    EXPECT_GT(crate->transform().position().x, 2.0f) << "the moving body swept the crate along";
}

} // namespace
