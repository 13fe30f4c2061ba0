// Cores and the catapult's preview: the generator's order, the fall report once per arming, the metal core
// that fails the level when it swings into scenery (and only clangs once shot), the ballistic preview;
// zombies knocked over by distance, and the shooting switched on by the last zombie.
#include "../support/ActorsFixture.h"
#include "../support/PropFlowFake.h"

#include "actors/base/IShootingSwitch.h"
#include "actors/shooting/Zombies.h"
#include "actors/shooting/Catapult.h"
#include "actors/shooting/Cores.h"
#include "shell/registry/ManagerControllers.h"

#include <platform/physics/Joint.h>

namespace actors_test
{
namespace
{

// Builds cores, a wall and a stage of zombies in code and checks the rules that tie them together.
// Generator supplies cores that differ only in colour, and HungCore takes one and hinges it to a
// fixed pivot. From there BreakJoint stands for the shot, and what a core does on a fall or a
// contact depends on whether that joint is still there. Zombies are moved by hand, and the death
// of the last one must reach the shooting switch.
class CoresTest : public ActorsFixture
{
protected:
    CoresGenerator* Generator(const std::vector<Color>& aColours, bool aSingle = false)
    {
        CoresGenerator* generator = GameObject::Create("Cores")->AddComponent<CoresGenerator>();
        for (const Color& colour : aColours)
        {
            CoreItem item;
            // Each entry uses the same template, so colour is the only mark by which a test can
            // tell which entry a core came from.
            item.corePrefab = _library->LoadTemplate("templates/actors/shooting/CoreMetall", _engine.get());
            item.coreMaterial = colour;
            generator->ListCores.push_back(item);
        }
        generator->SingleCore = aSingle;
        return generator;
    }

    // A core hung on a hinge from a fixed pivot, initialised as the catapult does.
    BaseCore* HungCore(const Vector3& aAt)
    {
        BaseCore* core = Generator({Color::white()})->GetCore();
        core->transform().SetPosition(aAt);
        core->Initialize();
        GameObject* pivot = GameObject::Create("Pivot");
        // The pivot sits 2.6 to the left at the same height, so the core starts level with it and
        // swings down once it is dynamic. Being kinematic, the pivot itself stays put.
        pivot->transform().SetPosition(aAt + Vector3(-2.6f, 0, 0));
        Rigidbody* body = pivot->AddComponent<Rigidbody>();
        body->SetIsKinematic(true);
        core->SetHingeJointWith(body);
        core->Rigidbody()->SetIsKinematic(false);
        return core;
    }
};

Color ColourOf(const BaseCore* aCore)
{
    return aCore->GetComponentInChildren<MeshRenderer>()->material().color;
}

TEST_F(CoresTest, TheGeneratorGivesTheListInTurnOrTheFirstEntryOnly)
{
    CoresGenerator* turn = Generator({Color::red(), Color::blue()});
    EXPECT_EQ(ColourOf(turn->GetCore()), Color::red());
    EXPECT_EQ(ColourOf(turn->GetCore()), Color::blue());
    // Looking at the next colour does not use up the turn: GetCore still returns red afterwards.
    EXPECT_EQ(turn->GetNextCoreMaterial(), Color::red()) << "after the second core the list starts again";
    EXPECT_EQ(ColourOf(turn->GetCore()), Color::red());

    CoresGenerator* single = Generator({Color::red(), Color::blue()}, true);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ColourOf(single->GetCore()), Color::red());

    CoresGenerator* empty = Generator({});
    EXPECT_EQ(empty->GetCore(), nullptr);
    EXPECT_FALSE(empty->GetNextCoreMaterial().has_value()) << "no colour: the level flashes white";
    EXPECT_EQ(empty->ShowLeft(), 0) << "no slot to mark";
}

TEST_F(CoresTest, AFlyingCoreReportsItsFallOnceAndForgetsItsListeners)
{
    BaseCore* core = HungCore({0, 5, 0});
    GameObject* line = GameObject::Create("Line");
    line->transform().SetPosition({0, -3, 0});
    int reports = 0;
    core->EventTargetDownReached.Subscribe([&] { ++reports; });
    core->AllowTestDownTarget(&line->transform());
    Run(1.0f);
    EXPECT_EQ(reports, 0) << "a swinging core is not flying";
    core->BreakJoint();
    core->Rigidbody()->SetVelocity({0, 0, 0});
    // One unit below the line at -3. The velocity was cleared first, so the core's place comes
    // from this line and not from the swing.
    core->transform().SetPosition({0, -4, 0});
    Run(0.1f);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(core->EventTargetDownReached.Count(), 0u);
    core->transform().SetPosition({0, 2, 0}); // bounced back above, then down again
    core->EventTargetDownReached.Subscribe([&] { reports += 10; });
    core->transform().SetPosition({0, -4, 0});
    Run(0.1f);
    // 1 from the first listener plus 10 from the second. Had the first stayed subscribed, the sum
    // would be 12.
    EXPECT_EQ(reports, 11) << "a new listener hears a new drop; the old ones were removed";
}

TEST_F(CoresTest, AMetalCoreFailsTheLevelOnlyWhileStillJointedAndClangsAtMostOncePer31Steps)
{
    RecordingSounds& sounds = InstallSounds();
    PropFlowFake* flow = GameObject::Create("Flow")->AddComponent<PropFlowFake>();
    GameObject* wall = GameObject::Create("Wall");
    wall->AddComponent<BoxCollider>();
    BaseCore* core = HungCore({0, 5, 0});
    Run(0.1f);
    // Called directly, so the wall's place does not matter. 100 N over a 0.02 s step gives an
    // impulse of 2. Still on its hinge, the core must fail the level and let go of the joint.
    core->OnCollisionEnter(ContactFrom(*wall, 100.0f));
    EXPECT_EQ(flow->fails, 1) << "swung into fixed scenery before the shot";
    EXPECT_FALSE(core->HasJoint());

    PropFlowFake* later = flow;
    later->fails = 0;
    BaseCore* shot = HungCore({10, 5, 0});
    Run(0.1f);
    shot->BreakJoint();
    // Counted from here, as the first core's contact may already have made a sound.
    const int before = sounds.Count("Metall");
    shot->OnCollisionEnter(ContactFrom(*wall, 100.0f));
    for (int i = 0; i < 10; ++i)
        shot->FixedUpdate();
    shot->OnCollisionEnter(ContactFrom(*wall, 100.0f));
    EXPECT_EQ(later->fails, 0) << "a shot core only clangs";
    EXPECT_EQ(sounds.Count("Metall") - before, 1) << "two contacts 10 steps apart: one sound";
    // By the next contact 41 steps have passed since the sound and 31 since the silent contact, so
    // the wait is over whichever it is counted from.
    for (int i = 0; i < 31; ++i)
        shot->FixedUpdate();
    shot->OnCollisionEnter(ContactFrom(*wall, 100.0f));
    EXPECT_EQ(sounds.Count("Metall") - before, 2);
}

TEST_F(CoresTest, ThePreviewIsTheBallisticPathOfAReleaseNow)
{
    const std::vector<Vector3> points = Catapult::Trajectory({0, 5, 0}, {4, 3, 0}, 9.81f);
    ASSERT_EQ(points.size(), 30u);
    EXPECT_NEAR(points[0].x, 0.0f, 1e-4f);
    EXPECT_NEAR(points[0].y, 5.0f, 1e-4f);
    // Points are 0.1 s apart, so index 10 is t = 1 s: x = 4 * 1 and y = 5 + 3 - 9.81 / 2 = 3.095.
    EXPECT_NEAR(points[10].x, 4.0f, 1e-3f);
    EXPECT_NEAR(points[10].y, 3.095f, 1e-3f);
    EXPECT_EQ(points[29].z, 0.0f);
}

class ShootingSwitchFake : public ActiveObject, public IShootingSwitch
{
public:
    int enabled = 0;
    void EnableShooting() override { ++enabled; }
};

TEST_F(CoresTest, AZombieDiesWhenKnockedFarEnoughAndTheLastOneSwitchesTheShootingOn)
{
    RecordingSounds& sounds = InstallSounds();
    GameObject* stage = GameObject::Create("Stage");
    ShootingSwitchFake* shooting = GameObject::Create("Shooting", &stage->transform())->AddComponent<ShootingSwitchFake>();
    RagdollController* ragdolls = GameObject::Create("Ragdolls", &stage->transform())->AddComponent<RagdollController>();
    std::vector<Zombie*> zombies;
    for (int i = 0; i < 3; ++i)
    {
        GameObject* body = GameObject::Create("Zombie " + std::to_string(i), &stage->transform());
        body->transform().SetPosition({3.0f * static_cast<float>(i), 1, 0});
        Rigidbody* rb = body->AddComponent<Rigidbody>();
        // There is no ground here: without gravity the zombies stay where they are put until the
        // test nudges them.
        rb->SetUseGravity(false);
        body->AddComponent<BoxCollider>();
        zombies.push_back(body->AddComponent<Zombie>());
    }
    stage->AddComponent<ManagerControllers>();
    // The sound index is static, so zombies in an earlier test could have moved it on.
    Zombie::SetSoundIndex(0);
    ragdolls->Initialize();
    ragdolls->Activate();
    EXPECT_EQ(ragdolls->CountOnLevel(), 3);
    Run(1.2f); // the rest position is taken again once settled

    struct Case
    {
        int zombie;
        float nudge;
        bool dies;
    };
    // The cases build on each other: zombie 0 survives 0.2, then the further 0.3 puts it 0.5 from
    // its start and it dies. Zombie 1 gets there in one move.
    for (const Case c : {Case{0, 0.2f, false}, Case{0, 0.3f, true}, Case{1, 0.5f, true}})
    {
        Transform& t = zombies[static_cast<std::size_t>(c.zombie)]->transform();
        t.SetPosition(t.position() + Vector3(c.nudge, 0, 0));
        Run(0.05f);
        EXPECT_EQ(zombies[static_cast<std::size_t>(c.zombie)]->IsDied(), c.dies) << c.nudge;
    }
    EXPECT_EQ(shooting->enabled, 0) << "one zombie still stands";
    zombies[2]->Die(true);
    EXPECT_EQ(shooting->enabled, 1) << "the last zombie switched the shooting on";
    EXPECT_EQ(sounds.looked, (std::vector<std::string>{"Pain_1", "Pain_2", "Pain_3"})) << "the pain sounds in turn";
}

} // namespace
} // namespace actors_test
