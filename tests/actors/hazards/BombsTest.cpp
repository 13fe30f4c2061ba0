// Bombs from their templates: the fused bomb's fuse, blast radius and push on eggs, lines and props (inside,
// at the edge, outside), chains and a fixed blast direction; the mine's swell, burst, throw and neighbours.
#include "../support/ActorsFixture.h"

#include "actors/base/IBlastReact.h"
#include "actors/base/StaticObjectController.h"
#include "actors/eggs/Egg.h"
#include "actors/eggs/EggSmashSystem.h"
#include "actors/hazards/Bomb.h"
#include "actors/hazards/BombSmash.h"
#include "actors/movers/CameraMover.h"
#include "actors/movers/ShakeTransform.h"

#include <framework/ZilCameraShake.h>
#include <platform/anim/Animator.h>
#include <platform/render/Camera.h>

using namespace actors_test;

namespace
{

// A pen point's answer to a blast: pushed by the first blast only.
class BlastLinePoint : public Behaviour, public IBlastReact
{
public:
    // Counts each blast that reaches the point, pushed or not, so a test can tell being reached
    // from being pushed.
    int reactions = 0;
    bool AllowOutsideBlastForce() const override { return _allow; }
    void SetAllowOutsideBlastForce(bool aAllow) override { _allow = aAllow; }
    void OutsideBlastReaction() override
    {
        ++reactions;
        // Permission is withdrawn inside the reaction, so a blast has to ask for it before
        // reacting; asked afterwards, even the first push would be lost.
        _allow = false;
    }

private:
    bool _allow = true;
};

class Bombs : public ActorsFixture
{
protected:
    void SetUp() override
    {
        ActorsFixture::SetUp();
        // Without gravity the velocities measured after a blast come from the blast alone, and
        // loose boxes stay where they are placed.
        Physics::SetGravity(Vector3(0.0f));
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<Camera>();
        // Two separate shakes: the fused bomb's test checks this one, the mine's test checks the
        // other, which gets a single named preset.
        _shaker = cam->AddComponent<ShakeTransform>();
        _cameraShake = cam->AddComponent<ZilCameraShake>();
        auto spike = std::make_shared<ZilCameraShakePreset>();
        spike->name = "spike_hit";
        _cameraShake->presets.emplace_back(spike);
    }

    BombSmash& AddBomb(const Vector3& aAt)
    {
        // The component names cross over: the Bomb template carries BombSmash, while the Mine
        // template carries Bomb.
        return *Spawn("templates/actors/hazards/Bomb", aAt)->GetComponent<BombSmash>();
    }
    Bomb& AddMine(const Vector3& aAt)
    {
        return *Spawn("templates/actors/hazards/Mine", aAt)->GetComponent<Bomb>();
    }
    // A loose box of half-size 0.25 (a prop, or with a line point a piece of drawn line).
    GameObject* AddBox(std::string_view aName, const Vector3& aAt, bool aKinematic = false)
    {
        GameObject* go = GameObject::Create(aName);
        go->transform().SetPosition(aAt);
        go->transform().SetLocalScale(Vector3(0.5f));
        go->AddComponent<BoxCollider>();
        go->AddComponent<Rigidbody>()->SetIsKinematic(aKinematic);
        return go;
    }
    static Vector3 Velocity(GameObject* aGo) { return aGo->GetComponent<Rigidbody>()->velocity(); }
    // A contact with no object and no points; these tests need only the fact of a touch.
    static Collision Touch() { return Collision{}; }

    ShakeTransform* _shaker = nullptr;
    ZilCameraShake* _cameraShake = nullptr;
};

TEST_F(Bombs, AContactLightsTheFuseOnceArmedAndTheBlastReachesWhatLiesInItsRadius)
{
    BombSmash& bomb = AddBomb({0, 0, 0});
    ASSERT_NE(bomb.Fuse.Get(), nullptr);
    Run(0.1f);
    EXPECT_FLOAT_EQ(bomb.DamageRadius(), 2.0f) << "half the blast area's x scale";
    EXPECT_FALSE(bomb.BlastArea->gameObject().activeSelf());

    // Hit before it is armed: nothing, and that contact lights nothing later.
    bomb.OnCollisionEnter(Touch());
    Run(1.0f);
    EXPECT_TRUE(bomb.IsArmed());
    EXPECT_FALSE(bomb.IsBurning());
    // Two seconds outlast the 1.5 s fuse, so a contact that had been remembered from before arming
    // would have blown the bomb by now.
    Run(2.0f);
    EXPECT_TRUE(bomb.gameObject().activeSelf());

    Egg* egg = Spawn("templates/actors/eggs/Egg", {1.0f, 0, 0})->GetComponent<Egg>();
    egg->Init();
    GameObject* prop = AddBox("Prop", {-1.0f, 0, 0});
    // Both edge boxes have their centres beyond the radius of 2, so a check by centre distance
    // would miss this one. What counts is the nearest surface: 2.2 - 0.25 = 1.95 is in, 2.3 - 0.25
    // = 2.05 is out.
    GameObject* edgeIn = AddBox("EdgeIn", {0, 2.2f, 0});   // surface 1.95 from the bomb
    GameObject* edgeOut = AddBox("EdgeOut", {0, -2.3f, 0}); // surface 2.05
    GameObject* line = AddBox("Line", {1.2f, 1.2f, 0});
    auto* point = line->AddComponent<BlastLinePoint>();
    GameObject* frozen = AddBox("Frozen", {-1.2f, -1.2f, 0}, true);
    auto* frozenReact = frozen->AddComponent<DefaultLevelObject>();
    // Two independent permissions: the first lets the blast make the body dynamic, the second,
    // switched off here, lets it push the body.
    frozenReact->CreateDynamicOnBlast = true;
    frozenReact->AllowReactOnBlast = false;
    Run(0.1f);

    bomb.OnCollisionEnter(Touch());
    EXPECT_TRUE(bomb.IsBurning());
    EXPECT_EQ(bomb.GetVelocity(), BombSmash::kBurningSpeed) << "the level never settles during a fuse";
    // Together with the next wait this brackets the fuse: 1.4 s is still too early, 1.52 s is just
    // past it.
    Run(1.4f);
    EXPECT_FALSE(egg->EggSmashSystem()->HasSmash()) << "the fuse burns 1.5 s";
    Run(0.12f);
    EXPECT_TRUE(egg->EggSmashSystem()->HasSmash()) << "an egg in the radius breaks";
    _engine->RunFrame(kFrame); // the push acts on the next step
    EXPECT_TRUE(_shaker->IsShaking());
    EXPECT_FALSE(bomb.IsBurning());

    // Force mode over one step: dv = ForceBlast x 500 x dt, whatever the mass.
    const float dv = bomb.ForceBlast * BombSmash::kForceFactor * kFrame;
    // The prop sits at x = -1, so outward is negative x. It gets the full push at distance 1, and
    // the box at 2.2 gets over 90% of it, so the force does not fade with distance.
    EXPECT_NEAR(Velocity(prop).x, -dv, dv * 0.02f);
    EXPECT_NEAR(Velocity(prop).y, 0.0f, dv * 0.02f);
    EXPECT_GT(Velocity(edgeIn).y, dv * 0.9f) << "a collider reaching into the radius is pushed";
    EXPECT_EQ(glm::length(Velocity(edgeOut)), 0.0f) << "one just outside is not";
    EXPECT_EQ(point->reactions, 1);
    EXPECT_GT(Velocity(line).x, 0.0f);
    EXPECT_GT(Velocity(line).y, 0.0f);
    EXPECT_FALSE(frozen->GetComponent<Rigidbody>()->isKinematic()) << "a prop may turn dynamic";
    EXPECT_EQ(glm::length(Velocity(frozen)), 0.0f) << "but is not pushed when it does not allow it";
    EXPECT_NE(Velocity(prop).x, 0.0f);
    EXPECT_GT(std::fabs(prop->GetComponent<Rigidbody>()->angularVelocity().z), 0.0f) << "the blast spins";

    Run(0.1f);
    // By now the bomb's object is destroyed, so it is looked up by name instead of through the
    // reference.
    EXPECT_EQ(GameObject::Find("Bomb"), nullptr) << "the bomb's object goes 0.05 s after the blast";
    EXPECT_NE(GameObject::Find("Blast"), nullptr) << "its effect stays behind";
}

TEST_F(Bombs, ABlastLightsNeighboursWithTheShortFuseAndALineIsPushedByTheFirstBlastOnly)
{
    BombSmash& first = AddBomb({0, 0, 0});
    BombSmash& second = AddBomb({1.5f, 0, 0});
    BombSmash& third = AddBomb({-1.5f, 0, 0});
    GameObject* line = AddBox("Line", {0.0f, 1.0f, 0});
    auto* point = line->AddComponent<BlastLinePoint>();
    // Exploded bombs go 0.05 s after their blast: look at them through handles.
    Ref<BombSmash> firstRef(&first);
    Ref<BombSmash> secondRef(&second);
    Ref<BombSmash> thirdRef(&third);
    Run(1.1f);

    // Times from this touch: the first bomb blows at 1.5 s and lights the third, which blows at
    // 1.6 s. The second, touched at 0.5 s, blows at 2.0 s. The checks below fall at 1.54, 1.74 and
    // 2.14 s, between these events.
    first.OnCollisionEnter(Touch());
    Run(0.5f);
    second.OnCollisionEnter(Touch()); // its own fuse: 1.5 s from now
    Run(1.04f);
    // At 1.54 s the first bomb has blown but may still be waiting out its 0.05 s before removal,
    // so either state passes.
    EXPECT_TRUE(!firstRef || !firstRef->IsBurning()) << "the first blast";
    EXPECT_TRUE(third.IsBurning()) << "lit by it";
    EXPECT_TRUE(second.IsBurning());
    EXPECT_GT(glm::length(Velocity(line)), 1.0f);
    // Held in place, so the later blasts reach it again.
    auto* lineBody = line->GetComponent<Rigidbody>();
    lineBody->SetIsKinematic(true);
    // Back at this spot the line is 1.8 from each outer bomb, inside the radius of 2; the first
    // push would otherwise have carried it away.
    lineBody->SetPosition({0.0f, 1.0f, 0});
    lineBody->SetIsKinematic(false);
    // Velocities are cleared last, once the body is dynamic again, so whatever is measured at the
    // end comes from the later blasts alone.
    lineBody->SetVelocity(Vector3(0.0f));
    lineBody->SetAngularVelocity(Vector3(0.0f));
    Run(0.2f);
    EXPECT_FALSE(thirdRef) << "0.1 s after the blast that lit it";
    // Had the first blast swapped its fuse for the short one, this bomb would have blown at 1.6 s
    // and been gone by now.
    EXPECT_TRUE(secondRef && secondRef->IsBurning()) << "a bomb already burning keeps its own fuse time";
    Run(0.4f);
    EXPECT_FALSE(secondRef) << "it blew on its own fuse";
    EXPECT_EQ(point->reactions, 3) << "every blast reaches the line";
    EXPECT_NEAR(glm::length(Velocity(line)), 0.0f, 1e-4f) << "only the first pushes it";
}

// The boxes are placed so that an outward push would differ: it would send the left box to
// negative x and the upper one to positive y.
TEST_F(Bombs, AFixedBlastDirectionPushesEverythingThatWayFromTheBomb)
{
    BombSmash& bomb = AddBomb({0, 0, 0});
    bomb.BlastDirection = Vector3(1, 0, 0);
    GameObject* left = AddBox("Left", {-1.0f, 0, 0});
    GameObject* above = AddBox("Above", {0.0f, 1.2f, 0});
    Run(1.1f);
    // Blasts at once, with no fuse, but only because the bomb has had 1.1 s to arm; the single
    // step that follows lets the force act.
    bomb.SetBlast();
    Run(0.02f);
    EXPECT_GT(Velocity(left).x, 5.0f) << "pushed right, towards the bomb";
    EXPECT_GT(Velocity(above).x, 5.0f);
    EXPECT_NEAR(Velocity(above).y, 0.0f, 1e-3f);
    // Applied at the bomb, below the box's centre: the push also turns it.
    const float spinAbove = above->GetComponent<Rigidbody>()->angularVelocity().z;
    // The push runs along x through the left box's centre and gives it no torque. The upper box is
    // pushed 1.2 below its centre, which turns it. Taking the difference cancels a spin common to
    // both.
    const float spinLeft = left->GetComponent<Rigidbody>()->angularVelocity().z;
    EXPECT_GT(std::fabs(spinAbove - spinLeft), 0.1f);
}

TEST_F(Bombs, AnUnarmedBlastOnlyClearsItsMarks)
{
    BombSmash& bomb = AddBomb({0, 0, 0});
    GameObject* box = AddBox("Box", {1.0f, 0, 0});
    Run(0.1f);
    bomb.SetBlast();
    // Long enough for the push and for the 0.05 s removal that follow a real blast, so neither is
    // merely late.
    Run(0.2f);
    EXPECT_EQ(glm::length(Velocity(box)), 0.0f);
    EXPECT_TRUE(bomb.gameObject().activeSelf());
}

TEST_F(Bombs, AMineSwellsAtAContactBurstsAtTheClipsEndAndThrowsWhatIsMarkedTowardsTheCamera)
{
    // The fixture switched gravity off; this test runs with it on.
    Physics::SetGravity(Vector3(0.0f, -9.81f, 0.0f));
    GameObject* level = GameObject::Create("Level");
    Bomb& mine = AddMine({0, 0, 0});
    mine.transform().SetParent(&level->transform());
    Bomb& neighbour = AddMine({2.0f, 0, 0});
    // Three cases for the burst: a marked kinematic body is freed and thrown, an unmarked one
    // stays kinematic, and a marked collider without a body is given one.
    GameObject* block = AddBox("Block", {-1.0f, 0, 0}, true);
    block->AddComponent<BombDetectMarker>();
    GameObject* loose = AddBox("Loose", {-1.0f, 1.0f, 0}, true); // not marked: stays
    GameObject* wall = GameObject::Create("Wall");               // marked, no body: one is added
    wall->transform().SetPosition({0, -1.5f, 0});
    wall->AddComponent<BoxCollider>();
    wall->AddComponent<BombDetectMarker>();
    GameObject* moverObject = GameObject::Create("Camera Move");
    // As a child of the mine it would be destroyed with it, so the burst has to move it to the
    // mine's own parent, the level, first.
    moverObject->transform().SetParent(&mine.transform());
    auto* mover = moverObject->AddComponent<CameraMover>();
    mover->Enable = false; // started, but it moves nothing here

    Run(0.1f);
    Animator* animator = mine.GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    // The swell clip is held at speed 0 and a valid contact sets it to 1, so the burst at its end
    // cannot come before a hit.
    EXPECT_EQ(animator->speed(), 0.0f) << "frozen until hit";
    mine.OnCollisionEnter(Touch());
    EXPECT_FALSE(mine.HasCollision()) << "contacts before DelayStartCollision are ignored";
    Run(1.5f);
    mine.OnCollisionEnter(Touch());
    EXPECT_TRUE(mine.HasCollision());
    EXPECT_EQ(animator->speed(), 1.0f);
    // The mine destroys itself when it bursts, so from here on its life is followed through a
    // handle, not the reference.
    Ref<Bomb> first(&mine);
    // Brackets the swell clip's length at normal speed: the mine is still there after 0.9 s and
    // gone after 1.05 s.
    Run(0.9f);
    EXPECT_TRUE(first);
    Run(0.15f);
    EXPECT_FALSE(first);

    EXPECT_TRUE(mover->IsActive());
    EXPECT_EQ(moverObject->transform().parent(), &level->transform()) << "the camera move outlives the mine";
    EXPECT_TRUE(_cameraShake->IsShaking());
    Rigidbody* blockBody = block->GetComponent<Rigidbody>();
    EXPECT_FALSE(blockBody->isKinematic());
    // The camera stands at z = -10, so towards it means negative z.
    EXPECT_LT(blockBody->velocity().z, -5.0f) << "thrown towards the camera";
    EXPECT_NE(wall->GetComponent<Rigidbody>(), nullptr);
    EXPECT_TRUE(loose->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_EQ(neighbour.GetComponent<Animator>()->speed(), Bomb::kNeighbourSwellSpeed);
    Ref<Bomb> second(&neighbour);
    // At five times the speed a clip of about 1 s ends in about 0.2 s, so this wait is enough; at
    // normal speed the neighbour would still be swelling.
    Run(0.25f);
    EXPECT_FALSE(second) << "the neighbour swelled five times as fast and burst too";
}

} // namespace
