// Fan, gear and port in a headless level: the wind pushes what is in its zone and nothing else, taps
// switch it, the gear catches bodies one of two ways, the port opens and only its own door settles it.
#include "../support/ActorsFixture.h"

#include "actors/base/PointerDetectors.h"
#include "actors/base/Triggers.h"
#include "actors/props/Fan.h"
#include "actors/props/Port.h"

#include <platform/physics/Joint.h>

using namespace actors_test;

namespace
{

// Each test builds its props in code, connects their references before the first frame and lets
// the physics run for a short time. The loose bodies have no gravity, so a velocity that appears
// comes from the prop under test or from a contact. Input is simulated by calling the mouse or
// trigger entry points directly.
class Props : public ActorsFixture
{
protected:
    Rigidbody* Body(const char* aName, const Vector3& aPosition)
    {
        GameObject* object = GameObject::Create(aName);
        object->transform().SetPosition(aPosition);
        object->transform().SetLocalScale(Vector3(0.4f));
        object->AddComponent<BoxCollider>();
        auto* body = object->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        return body;
    }

    // A fan at the origin blowing along -x through a 4 x 2 zone to its left.
    Fan* MakeFan(bool aOnStart)
    {
        // The zone is centred at x = -2 and 4 wide, so it covers x from -4 to 0 and y from -1 to
        // 1.
        GameObject* fan = GameObject::Create("Fan");
        GameObject* button = GameObject::Create("Button", &fan->transform());
        button->AddComponent<MeshRenderer>();
        button->AddComponent<BoxCollider>();
        _tap = button->AddComponent<MouseTrigger>();
        GameObject* zone = GameObject::Create("Wind", &fan->transform());
        zone->transform().SetLocalPosition({-2.0f, 0.0f, 0.0f});
        zone->transform().SetLocalScale({4.0f, 2.0f, 2.0f});
        zone->AddComponent<BoxCollider>()->SetIsTrigger(true);
        auto* component = fan->AddComponent<Fan>();
        component->ButtonStart.Reset(button);
        component->MouseTriggerRef.Reset(_tap);
        component->WindTrigger.Reset(zone);
        component->Force = 10.0f;
        component->ActiveOnStart = aOnStart;
        return component;
    }

    // The button of the fan made last; tests tap it in place of a real pointer.
    MouseTrigger* _tap = nullptr;
};

TEST_F(Props, TheWindPushesBodiesInItsZoneAlongMinusXAndNothingOutside)
{
    Fan* fan = MakeFan(true);
    // These two are at opposite ends of the zone, 3 units apart, so a push that weakened with
    // distance would show in their speeds. The next two stand beyond its far end and behind the
    // fan.
    Rigidbody* near = Body("Near", {-0.5f, 0.0f, 0.0f});
    Rigidbody* far = Body("Far", {-3.5f, 0.0f, 0.0f});
    Rigidbody* beyond = Body("Beyond", {-6.0f, 0.0f, 0.0f});
    Rigidbody* behind = Body("Behind", {2.0f, 0.0f, 0.0f});
    Run(0.2f);
    EXPECT_TRUE(fan->IsActive());
    EXPECT_LT(near->velocity().x, -0.1f);
    EXPECT_NEAR(near->velocity().x, far->velocity().x, 0.05f) << "the same push anywhere in the zone";
    // An exact comparison works here because nothing touches these bodies, so their velocity is
    // never written.
    EXPECT_EQ(beyond->velocity().x, 0.0f);
    EXPECT_EQ(behind->velocity().x, 0.0f);
    EXPECT_NEAR(near->velocity().y, 0.0f, 1e-4f);
}

TEST_F(Props, TapsSwitchTheFanAndTheButtonShowsIt)
{
    Fan* fan = MakeFan(false);
    // The box is in the zone before the fan is switched on, so the fan has to act on bodies
    // already inside and not only on those that enter later.
    Rigidbody* box = Body("Box", {-1.0f, 0.0f, 0.0f});
    Run(0.2f);
    EXPECT_FALSE(fan->IsActive());
    EXPECT_EQ(box->velocity().x, 0.0f);
    auto* button = fan->ButtonStart->GetComponent<MeshRenderer>();
    EXPECT_EQ(button->color, fan->MatOff);
    _tap->OnMouseDown();
    // The state and the colour are checked with no frame in between: a tap takes effect within the
    // call.
    EXPECT_TRUE(fan->IsActive());
    EXPECT_EQ(button->color, fan->MatOn);
    Run(0.2f);
    const float pushed = box->velocity().x;
    EXPECT_LT(pushed, -0.1f);
    _tap->OnMouseDown();
    EXPECT_FALSE(fan->IsActive());
    EXPECT_EQ(button->color, fan->MatOff);
    Run(0.1f); // the step already under way
    // The reference is taken after a short wait because one more push may still land after the
    // tap. The wind blows toward -x, so more push means a smaller value, hence the less-or-equal.
    const float off = box->velocity().x;
    EXPECT_LE(off, pushed);
    Run(0.2f);
    // Without gravity the box just coasts, so an unchanged velocity means that no force acts on
    // it.
    EXPECT_NEAR(box->velocity().x, off, 1e-4f) << "off: no more push";
}

TEST_F(Props, AGearCatchesABodyAsPartOfItselfOrPinsItWithAJointPerEntry)
{
    for (bool pin : {false, true})
    {
        SCOPED_TRACE(pin ? "pinned" : "as a part");
        GameObject* gear = GameObject::Create("Gear");
        gear->AddComponent<Rigidbody>()->SetIsKinematic(true);
        gear->AddComponent<SphereCollider>()->SetIsTrigger(true);
        GameObject* images = GameObject::Create("Images", &gear->transform());
        // The offset of 0.3 makes it visible whether the gear moves its images: pinning sets them
        // back to zero, catching as a part leaves them alone.
        images->transform().SetLocalPosition({0.0f, 0.3f, 0.0f});
        auto* component = gear->AddComponent<Gear>();
        component->Images.Reset(&images->transform());
        component->FixedJointOnTrigger = pin;
        // Caught as a part, the body's Rigidbody is destroyed: hold its object, not the component.
        GameObject& caught = Body("Caught", {0.0f, 0.0f, 0.0f})->gameObject();
        Rigidbody* ignored = Body("Ignored", {0.1f, 0.0f, 0.0f});
        // The marker is added before any frame runs, so it is there when the gear meets the body.
        // This body lies inside the trigger just like the other one, and only the marker keeps it
        // free.
        ignored->gameObject().AddComponent<GearChangeParentIgnor>();
        Run(0.1f);
        EXPECT_EQ(ignored->gameObject().transform().parent(), nullptr);
        EXPECT_TRUE(ignored->gameObject().GetComponents<FixedJoint>().empty());
        if (pin)
        {
            ASSERT_EQ(caught.GetComponents<FixedJoint>().size(), 1u);
            // The body is still inside, so a second entry is reported by hand. It adds another
            // joint instead of reusing the first.
            component->OnTriggerEnter(*caught.GetComponent<Collider>()); // it enters again
            EXPECT_EQ(caught.GetComponents<FixedJoint>().size(), 2u);
            EXPECT_EQ(images->transform().localPosition(), Vector3(0.0f));
        }
        else
        {
            EXPECT_EQ(caught.transform().parent(), &gear->transform());
            // The caught body gives up its own Rigidbody and from then on moves as a child of the
            // gear.
            EXPECT_EQ(caught.GetComponent<Rigidbody>(), nullptr);
            EXPECT_EQ(images->transform().localPosition(), Vector3(0.0f, 0.3f, 0.0f));
        }
        Object::Destroy(gear);
        Object::Destroy(&caught);
        Object::Destroy(&ignored->gameObject());
        // Some frames pass so that the destroyed objects are really gone before the second round
        // builds new ones in the same place.
        Run(0.05f);
    }
}

TEST_F(Props, APortOpensWithAPushAndOnlyItsOwnDoorSettlesIt)
{
    // The door covers y from 0 to 2 and its stop trigger y from 3.5 to 4.5, so they don't touch at
    // the start and the test can report the entry itself. The references and OpenOnStart are set
    // before the first frame, in which the port takes up its starting state.
    auto makePort = [&](const char* aName, float aX, bool aOpen)
    {
        GameObject* door = GameObject::Create(aName);
        door->transform().SetPosition({aX, 1.0f, 0.0f});
        door->transform().SetLocalScale({0.2f, 2.0f, 1.0f});
        door->AddComponent<BoxCollider>();
        auto* body = door->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        auto* hinge = door->AddComponent<HingeJoint>();
        hinge->SetAnchor({2.5f, 0.0f, 0.0f}); // hinged at one side, so the push swings it
        hinge->SetAxis({0.0f, 0.0f, 1.0f});
        hinge->SetUseSpring(true);
        GameObject* stop = GameObject::Create("Stop");
        stop->transform().SetPosition({aX, 4.0f, 0.0f});
        stop->AddComponent<BoxCollider>()->SetIsTrigger(true);
        auto* trigger = stop->AddComponent<PhysicTrigger>();
        GameObject* lock = GameObject::Create("Lock", &door->transform());
        auto* port = door->AddComponent<Port>();
        port->PhysicTriggerRef.Reset(trigger);
        port->Lock.Reset(&lock->transform());
        port->myMeshRenderer.Reset(door->AddComponent<MeshRenderer>());
        port->OpenOnStart = aOpen;
        return port;
    };
    Port* closed = makePort("Closed", -3.0f, false);
    Port* open = makePort("Open", 3.0f, true);
    _engine->RunFrame(kFrame);
    // A closed port is held by being kinematic and shows its lock; an open one is released to
    // physics and hides it. The colour follows the same state.
    EXPECT_TRUE(closed->gameObject().GetComponent<Rigidbody>()->isKinematic());
    EXPECT_TRUE(closed->Lock->gameObject().activeSelf());
    EXPECT_EQ(closed->myMeshRenderer->color, closed->MatClose);
    EXPECT_FALSE(open->gameObject().GetComponent<Rigidbody>()->isKinematic());
    EXPECT_FALSE(open->Lock->gameObject().activeSelf());
    EXPECT_EQ(open->myMeshRenderer->color, open->MatOpen);
    Run(0.1f);
    EXPECT_GT(open->gameObject().GetComponent<Rigidbody>()->velocity().y, 0.0f) << "pushed up, it swings";
    // The closed door is the control: it had the same time to move but got no push.
    EXPECT_EQ(closed->gameObject().GetComponent<Rigidbody>()->velocity(), Vector3(0.0f));

    // Another door in this port's stop trigger does not settle it; its own does.
    closed->Activate();
    PhysicTrigger* stop = closed->PhysicTriggerRef.Get();
    // The event is raised by hand with the other door's collider, so the port has to compare what
    // entered with its own door.
    stop->EventTriggerEnter.Raise(open->gameObject().GetComponent<Collider>());
    EXPECT_FALSE(closed->IsSettled());
    stop->EventTriggerEnter.Raise(closed->gameObject().GetComponent<Collider>());
    EXPECT_TRUE(closed->IsSettled());
    // Settling also switches the hinge's spring off, so it no longer pulls on the door.
    EXPECT_FALSE(closed->gameObject().GetComponent<HingeJoint>()->useSpring);
}

} // namespace
