// The level blocks, the dynamic-object controller and the static and blast blocks, on real triggers and
// bodies where the rule is about contacts.
#include "../support/ActorsFixture.h"

#include "actors/base/Activators.h"
#include "actors/base/DynamicObject.h"
#include "actors/base/DynamicObjectController.h"
#include "actors/base/StaticObject.h"
#include "actors/base/Removers.h"
#include "actors/base/StaticObjectController.h"
#include "actors/base/Triggers.h"

using namespace actors_test;

namespace
{

// Builds small scenes from trigger zones, balls and ground, advances the engine, then checks what
// the level components did to the bodies, objects and sounds around them. Contact results are read
// only after frames have run, and a ball is moved through its Rigidbody to make it enter or leave
// a zone. CountingActive calls the ActiveObject version of each hook before counting it, so
// IsActive still reports real state while the counters show how often each hook ran.
class CountingActive : public ActiveObject
{
public:
    int initialized = 0;
    int activated = 0;
    int deactivated = 0;
    void Initialize() override
    {
        ActiveObject::Initialize();
        ++initialized;
    }
    void Activate() override
    {
        ActiveObject::Activate();
        ++activated;
    }
    void Deactivate() override
    {
        ActiveObject::Deactivate();
        ++deactivated;
    }
};

class LevelBlocks : public ActorsFixture
{
protected:
    GameObject& Trigger(const Vector3& aPosition)
    {
        GameObject* go = GameObject::Create("Trigger");
        go->transform().SetPosition(aPosition);
        go->transform().SetLocalScale({2, 2, 2});
        go->AddComponent<BoxCollider>()->SetIsTrigger(true);
        return *go;
    }
    // Gravity is off by default so that a ball stays where it was put, and it enters or leaves a
    // zone only when a test moves it.
    GameObject& Ball(const Vector3& aPosition, bool aGravity = false)
    {
        GameObject* go = GameObject::Create("Ball");
        go->transform().SetPosition(aPosition);
        go->transform().SetLocalScale({0.4f, 0.4f, 0.4f});
        go->AddComponent<SphereCollider>();
        go->AddComponent<Rigidbody>()->SetUseGravity(aGravity);
        return *go;
    }
};

TEST_F(LevelBlocks, ActivatorCameraBecameInitialisesOnceAndFollowsTheView)
{
    GameObject* go = GameObject::Create("Thing");
    auto* target = go->AddComponent<CountingActive>();
    auto* activator = go->AddComponent<ActivatorCameraBecame>();
    // Two rounds separate the once-only step from the repeated ones: initialisation must stay at 1
    // while activation and deactivation both reach 2.
    for (int i = 0; i < 2; ++i)
    {
        activator->OnBecameVisible();
        activator->OnBecameInvisible();
    }
    EXPECT_EQ(target->initialized, 1);
    EXPECT_EQ(target->activated, 2);
    EXPECT_EQ(target->deactivated, 2);
    EXPECT_FALSE(target->IsActive());
}

TEST_F(LevelBlocks, TriggerStayAllowerAnswersOnlyForItsObject)
{
    GameObject& zone = Trigger({0, 0, 0});
    auto* allower = zone.AddComponent<TriggerStayAllower>();
    GameObject& ball = Ball({0, 0, 0});
    // This ball also starts inside the zone, so moving it out later is a real exit that the
    // allower has to ignore.
    GameObject& other = Ball({0, 0.5f, 0});
    allower->TriggeredObject = ball.GetComponent<Collider>();
    allower->AllowOnTriggerStay = false;
    // Being outside is not enough for a true answer: with AllowOnTriggerStay false, the watched
    // collider must first have been in the zone and left it.
    EXPECT_FALSE(allower->Allow()) << "false before any contact";
    Run(0.1f);
    EXPECT_FALSE(allower->Allow()) << "false while it stays";
    ball.GetComponent<Rigidbody>()->SetPosition({5, 0, 0});
    Run(0.1f);
    EXPECT_TRUE(allower->Allow()) << "true after it left";
    // The height of 3 keeps this ball clear of the watched one, which is already at x = 5.
    other.GetComponent<Rigidbody>()->SetPosition({5, 3, 0});
    Run(0.1f);
    EXPECT_TRUE(allower->Allow()) << "another collider changes nothing";
}

TEST_F(LevelBlocks, TriggerEnterEventIgnoresEntriesDuringItsDelay)
{
    GameObject& zone = Trigger({0, 0, 0});
    auto* trigger = zone.AddComponent<TriggerEnterEvent>();
    int entries = 0;
    trigger->EventTriggerEnter.Subscribe([&](Collider*) { ++entries; });
    GameObject& ball = Ball({5, 0, 0});
    Run(0.4f);
    ball.GetComponent<Rigidbody>()->SetPosition({0, 0, 0});
    // The ball stays inside from 0.4 s to 1.4 s, so the trigger starts listening with a body
    // already in the zone and must still report nothing.
    Run(1.0f);
    EXPECT_TRUE(trigger->IsListening());
    EXPECT_EQ(entries, 0) << "an entry at 0.4 s is never replayed";
    // Only a fresh entry counts once the trigger listens, hence the trip out and back with frames
    // run after each move.
    ball.GetComponent<Rigidbody>()->SetPosition({5, 0, 0});
    Run(0.1f);
    ball.GetComponent<Rigidbody>()->SetPosition({0, 0, 0});
    Run(0.1f);
    EXPECT_EQ(entries, 1);
}

TEST_F(LevelBlocks, DampTriggerLeavesNoDragBehind)
{
    GameObject& zone = Trigger({0, 0, 0});
    zone.AddComponent<DampTrigger>();
    GameObject& ball = Ball({5, 0, 0});
    auto* body = ball.GetComponent<Rigidbody>();
    // A starting drag of 1 tells a reset from a restore: it becomes 5 inside and 0 after the exit,
    // not 1 again.
    body->SetDrag(1.0f);
    body->SetPosition({0, 0, 0});
    Run(0.1f);
    EXPECT_FLOAT_EQ(body->drag(), 5.0f);
    body->SetPosition({5, 0, 0});
    Run(0.1f);
    EXPECT_FLOAT_EQ(body->drag(), 0.0f);
}

TEST_F(LevelBlocks, SetStaticOnCollisionWithAnEmptyListSleepsEveryBody)
{
    GameObject* floor = AddGround();
    floor->AddComponent<SetStaticOnCollision>();
    GameObject& ball = Ball({0, 1, 0}, true);
    auto* body = ball.GetComponent<Rigidbody>();
    bool slept = false;
    // Sleep is polled after every frame and the loop stops at the first hit, so a sleep that lasts
    // only briefly is still caught. The body must sleep without being made kinematic.
    for (int i = 0; i < 60 && !slept; ++i)
    {
        _engine->RunFrame(kFrame);
        slept = body->IsSleeping();
    }
    EXPECT_TRUE(slept);
    EXPECT_FALSE(body->isKinematic());
}

TEST_F(LevelBlocks, RemoveOnOutPositionIsStrictlyBelowMinY)
{
    struct Case
    {
        float y;
        bool deactiveOnly;
        // The limit itself survives: -15.0 stays and -15.01 goes, whether by destruction or by
        // deactivation.
        bool removed;
    } cases[] = {{-15.0f, false, false}, {-15.01f, false, true}, {-15.01f, true, true}};
    for (const Case& c : cases)
    {
        GameObject* go = GameObject::Create("Falling");
        go->transform().SetPosition({0, c.y, 0});
        auto* remover = go->AddComponent<RemoveOnOutPosition>();
        // With the camera-based limit off, the result depends on the object's height alone and the
        // scene needs no camera.
        remover->UseDownCamPosition = false;
        remover->DeactiveOnly = c.deactiveOnly;
        // The object may be destroyed during the run, so it is read through a Ref afterwards; the
        // raw pointer could dangle.
        Ref<GameObject> ref(go);
        Run(0.06f);
        const bool gone = !ref || !ref->activeSelf();
        EXPECT_EQ(gone, c.removed) << c.y;
        if (c.deactiveOnly)
        {
            // Still alive here means that the object was counted as gone because it was
            // deactivated, not destroyed.
            EXPECT_TRUE(ref.IsAlive());
        }
    }
}

TEST_F(LevelBlocks, DestroyBlocksRemoveWhatEntersOrThemselves)
{
    GameObject& a = Trigger({0, 0, 0});
    a.AddComponent<DestroyObjectOnTriggerEnter>()->HideOnly = true;
    GameObject& b = Trigger({10, 0, 0});
    b.AddComponent<DestroyOnTriggerEnter>();
    GameObject& ball1 = Ball({0, 0, 0});
    GameObject& ball2 = Ball({10, 0, 0});
    // The second zone destroys itself on contact, so its fate is read through a Ref taken
    // beforehand. The first zone only hides its ball, which therefore can still be queried.
    Ref<GameObject> self(&b);
    Run(0.1f);
    EXPECT_FALSE(ball1.activeSelf());
    EXPECT_FALSE(self.IsAlive());
    EXPECT_TRUE(ball2.IsAlive());
}

TEST_F(LevelBlocks, DynamicPropsSleepAfterTheDelayAndWakeOnAHit)
{
    AddGround();
    GameObject* box = GameObject::Create("Box");
    box->transform().SetPosition({0, 0.5f, 0});
    box->AddComponent<BoxCollider>();
    box->AddComponent<Rigidbody>();
    auto* prop = box->AddComponent<WoodObject>();
    auto* controller = GameObject::Create("Dynamic")->AddComponent<DynamicObjectController>();
    // One frame is enough for the controller to become active, collect the prop and initialise it.
    _engine->RunFrame(kFrame);
    EXPECT_TRUE(controller->IsActive());
    ASSERT_EQ(controller->DynamicObjects().size(), 1u);
    EXPECT_TRUE(prop->IsInitialized());
    EXPECT_EQ(prop->Rigidbody(), box->GetComponent<Rigidbody>());
    // The prop is still awake one frame plus 0.9 s after the start and asleep 0.2 s later, which
    // brackets the delay from both sides.
    Run(0.9f);
    EXPECT_FALSE(prop->Rigidbody()->IsSleeping());
    Run(0.2f);
    EXPECT_TRUE(prop->Rigidbody()->IsSleeping());
    prop->Rigidbody()->AddForce({0, 50, 0}, ForceMode::Impulse);
    // No frame runs between the impulse and this check, so the push itself has to wake the body.
    EXPECT_FALSE(prop->Rigidbody()->IsSleeping());
}

TEST_F(LevelBlocks, GlassSoundsAreSpacedByTheCooldown)
{
    RecordingSounds& sounds = InstallSounds();
    auto* controller = GameObject::Create("Dynamic")->AddComponent<DynamicObjectController>();
    Run(1.0f);
    controller->GlassBreaked();
    Run(0.1f);
    controller->GlassBreaked();
    Run(0.1f);
    controller->GlassBreaked();
    EXPECT_EQ(sounds.played.size(), 1u) << "three panes within 0.2 s: one sound";
    // Calls at 0, 0.1 and 0.2 s give one sound and the call at 0.3 s gives another. The wait
    // therefore counts from the last sound played: if silent calls restarted it, the fourth would
    // come only 0.1 s after the third and stay silent too.
    Run(0.1f);
    controller->GlassBreaked();
    // This has to be an ASSERT, since the checks below index both entries.
    ASSERT_EQ(sounds.played.size(), 2u) << "0.3 s after the first sound: a second one";
    EXPECT_EQ(sounds.played[0].rfind("Steklo_", 0), 0u);
    EXPECT_NE(sounds.played[0], sounds.played[1]) << "never the same pane sound twice in a row";
}

TEST_F(LevelBlocks, StaticControllerTagsDirectChildrenAndBlastMakesDynamic)
{
    GameObject* scenery = GameObject::Create("Scenery");
    scenery->AddComponent<StaticObjectController>();
    GameObject* child = GameObject::Create("Rock", &scenery->transform());
    // One level deeper than the rock, to show that tagging stops at direct children.
    GameObject* grandchild = GameObject::Create("Pebble", &child->transform());
    GameObject* crate = GameObject::Create("Crate");
    crate->AddComponent<BoxCollider>();
    crate->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* blast = crate->AddComponent<DefaultLevelObject>();
    // The blast reaction must turn the kinematic crate dynamic even with outside blast force
    // disallowed, and must leave that setting as it was.
    blast->SetAllowOutsideBlastForce(false);
    blast->CreateDynamicOnBlast = true;
    _engine->RunFrame(kFrame);
    EXPECT_NE(child->GetComponent<StaticObject>(), nullptr);
    EXPECT_EQ(grandchild->GetComponent<StaticObject>(), nullptr);
    blast->OutsideBlastReaction();
    EXPECT_FALSE(crate->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_FALSE(blast->AllowOutsideBlastForce());
}

} // namespace
