// A headless engine with the physics module and helpers that build bodies in one line.
#pragma once

#include <platform/core/Engine.h>
#include <platform/core/GameObject.h>
#include <platform/core/Transform.h>
#include <platform/physics/Collider.h>
#include <platform/physics/Collision.h>
#include <platform/physics/Joint.h>
#include <platform/physics/Physics.h>
#include <platform/physics/PhysicsWorld.h>
#include <platform/physics/Rigidbody.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace physics_test
{
using namespace platform;

// Fixed step in seconds, used by Steps. Fifty steps make one simulated second, so Steps(150) means
// three seconds of falling or swinging.
inline constexpr float kDt = 0.02f;

// Records every contact and trigger hook with the other side's name.
class Recorder : public Component
{
public:
    // One recorded hook call. Trigger hooks supply only the other collider, so for them the
    // impulse, velocity, contact count and normal keep their zero defaults.
    struct Entry
    {
        std::string kind;
        std::string other;
        Vector3 impulse{0.0f};
        Vector3 relativeVelocity{0.0f};
        std::size_t contacts = 0;
        Vector3 normal{0.0f};
    };
    std::vector<Entry> log;
    // Runs after the entry is stored, so a callback that looks at log already finds its own event
    // there. The object is null when a collision's other side is gone.
    std::function<void(const std::string&, GameObject*)> onEvent;

    int Count(const std::string& aKind) const
    {
        int n = 0;
        for (const Entry& e : log)
            n += e.kind == aKind ? 1 : 0;
        return n;
    }
    // Returns a pointer into log, or null when that kind was not recorded. A later event may grow
    // the vector and move its storage, so read the entry before stepping again.
    const Entry* First(const std::string& aKind) const
    {
        for (const Entry& e : log)
            if (e.kind == aKind)
                return &e;
        return nullptr;
    }

    void OnCollisionEnter(const Collision& aCollision) override { Record("CollisionEnter", aCollision); }
    void OnCollisionStay(const Collision& aCollision) override { Record("CollisionStay", aCollision); }
    void OnCollisionExit(const Collision& aCollision) override { Record("CollisionExit", aCollision); }
    void OnTriggerEnter(Collider& aOther) override { RecordTrigger("TriggerEnter", aOther); }
    void OnTriggerStay(Collider& aOther) override { RecordTrigger("TriggerStay", aOther); }
    void OnTriggerExit(Collider& aOther) override { RecordTrigger("TriggerExit", aOther); }

private:
    void Record(const std::string& aKind, const Collision& aCollision)
    {
        Entry e;
        e.kind = aKind;
        e.other = aCollision.gameObject ? aCollision.gameObject->name() : std::string("<gone>");
        e.impulse = aCollision.impulse;
        e.relativeVelocity = aCollision.relativeVelocity;
        e.contacts = aCollision.contactCount();
        // Contact 0 exists only when the count is above zero. With no contacts the normal stays
        // zero.
        if (e.contacts > 0)
            e.normal = aCollision.GetContact(0).normal;
        log.push_back(e);
        if (onEvent)
            onEvent(aKind, aCollision.gameObject);
    }
    void RecordTrigger(const std::string& aKind, Collider& aOther)
    {
        Entry e;
        e.kind = aKind;
        e.other = aOther.gameObject().name();
        log.push_back(e);
        if (onEvent)
            onEvent(aKind, &aOther.gameObject());
    }
};

class PhysicsTest : public ::testing::Test
{
protected:
    Engine engine;
    // Declared after engine because members are built in declaration order and InstallPhysics
    // needs a finished engine. Physics is therefore installed before SetUp sets gravity.
    PhysicsWorld& world = InstallPhysics(engine);

    void SetUp() override { Physics::SetGravity(Vector3(0.0f, -9.81f, 0.0f)); }
    void TearDown() override
    {
        // Tests change these settings through static Physics calls, so they are put back for the
        // next test. The loops visit 32 x 32 pairs, which covers both orders of a pair and each
        // layer against itself.
        for (int a = 0; a < 32; ++a)
            for (int b = 0; b < 32; ++b)
                Physics::IgnoreLayerCollision(a, b, false);
        Physics::SetGravity(Vector3(0.0f, -9.81f, 0.0f));
        Physics::SetQueriesHitTriggers(true);
    }

    // One engine frame of one fixed step (FixedUpdate, physics, events, end-of-frame destroys).
    void Steps(int aCount)
    {
        for (int i = 0; i < aCount; ++i)
            engine.RunFrame(kDt);
    }

    GameObject* Make(const std::string& aName, const Vector3& aPosition, Transform* aParent = nullptr)
    {
        GameObject* go = engine.CreateGameObject(aName, nullptr, aParent);
        go->transform().SetPosition(aPosition);
        return go;
    }

    // A static floor whose top is at aTop.
    GameObject* Ground(float aTop = 0.0f)
    {
        // The box is one unit high around its centre, so the centre lies half a unit under the
        // top: aTop of -30 gives y = -30.5. Having no Rigidbody is what makes it static.
        GameObject* go = Make("Ground", Vector3(0.0f, aTop - 0.5f, 0.0f));
        go->AddComponent<BoxCollider>()->SetSize(Vector3(100.0f, 1.0f, 100.0f));
        return go;
    }

    GameObject* Ball(const std::string& aName, const Vector3& aPosition, float aRadius = 0.5f, float aMass = 1.0f)
    {
        GameObject* go = Make(aName, aPosition);
        go->AddComponent<SphereCollider>()->SetRadius(aRadius);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetMass(aMass);
        // Without angular drag, spin changes only through joints, motors and contacts, which keeps
        // the expected numbers simple.
        rb->SetAngularDrag(0.0f);
        return go;
    }

    // With aBody false the box gets a collider alone and aMass is not used.
    GameObject* Box(const std::string& aName, const Vector3& aPosition, const Vector3& aSize, bool aBody,
                    float aMass = 1.0f)
    {
        GameObject* go = Make(aName, aPosition);
        go->AddComponent<BoxCollider>()->SetSize(aSize);
        if (aBody)
            go->AddComponent<Rigidbody>()->SetMass(aMass);
        return go;
    }
};

} // namespace physics_test
