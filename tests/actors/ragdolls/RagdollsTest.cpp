// Ragdolls: the limbs stay jointed and within their limits through a fall, the cries take turns, and the
// generator's pool, spawn rate and spawn points.
#include "../support/ActorsFixture.h"

#include "actors/base/TransformData.h"
#include "actors/ragdolls/Ragdolls.h"

#include "../../support/TempDir.h"

#include <platform/physics/Joint.h>

#include <cmath>
#include <fstream>
#include <set>

using namespace actors_test;

namespace
{

// Drops a ragdoll built from the repository's template and measures its joints through the fall,
// checks the shared cry counter and the blood object, then drives generators built in code. The
// generator tests write two tiny templates to a temporary folder, and Make assembles a generator
// from them without starting it. Initialize comes before Activate, and after that each frame run
// is one physics step, so active counts can be predicted step by step.
class Ragdolls : public ActorsFixture
{
};

TEST_F(Ragdolls, LimbsStayJointedAndWithinTheirLimitsAfterAFall)
{
    AddGround(0.0f);
    // Dropped head first and turned, from 4 units up, so every joint is worked.
    GameObject* figure = Spawn("templates/actors/ragdolls/Ragdoll", Vector3(0.0f, 4.0f, 0.0f), Vector3(0, 0, 150));
    ASSERT_NE(figure, nullptr);
    auto* ragdoll = figure->GetComponent<Ragdoll>();
    ragdoll->Mass = 2.0f;
    Run(0.02f);
    const std::vector<CharacterJoint*> joints = figure->GetComponentsInChildren<CharacterJoint>();
    ASSERT_EQ(joints.size(), 5u);
    for (Rigidbody* body : figure->GetComponentsInChildren<Rigidbody>())
    {
        EXPECT_FLOAT_EQ(body->mass(), 2.0f) << body->gameObject().name();
        ASSERT_NE(body->GetComponent<PartRagdoll>(), nullptr);
        EXPECT_TRUE(body->GetComponent<PartRagdoll>()->IsActive());
    }
    constexpr float kSlack = 4.0f; // degrees the solver may overshoot for a step
    // 200 frames of 0.02 s make 4 s. A fall from 4 units takes about 0.9 s at 9.81, and the rest
    // is for the figure to settle before its speed is checked.
    for (int step = 0; step < 200; ++step)
    {
        Run(kFrame);
        for (CharacterJoint* joint : joints)
        {
            const std::string name = joint->gameObject().name();
            EXPECT_LE(std::fabs(joint->swing1Angle()), joint->swing1Limit + kSlack) << name << " step " << step;
            EXPECT_LE(std::fabs(joint->twistAngle()), joint->highTwistLimit + kSlack) << name;
            // Both anchors are local points, each turned into world space by its own body. On an
            // intact joint they meet, so their distance is the gap pulled open.
            const Vector3 own = joint->transform().TransformPoint(joint->anchor);
            const Vector3 other = joint->connectedBody()->transform().TransformPoint(joint->connectedAnchor);
            // A hard landing may pull a joint apart for a step or two by a few centimetres.
            EXPECT_LT(glm::distance(own, other), 0.08f) << name << " step " << step;
        }
    }
    // At rest on the ground, nothing sunk into it.
    for (Rigidbody* body : figure->GetComponentsInChildren<Rigidbody>())
    {
        EXPECT_GT(body->transform().position().y, 0.0f) << body->gameObject().name();
        EXPECT_LT(glm::length(body->velocity()), 0.5f) << body->gameObject().name();
    }
}

TEST_F(Ragdolls, CriesTakeTurnsAcrossRagdollsAndBloodShows)
{
    InstallSounds();
    // The index is static and shared by all ragdolls, so it is set by hand. Starting at 5, the two
    // calls below take it to 6 and then round to 0, which covers the wrap.
    Ragdoll::_SoundInd = 5;
    GameObject* a = Spawn("templates/actors/ragdolls/Ragdoll", Vector3(0.0f, 4.0f, 0.0f));
    GameObject* b = Spawn("templates/actors/ragdolls/Ragdoll", Vector3(4.0f, 4.0f, 0.0f));
    a->GetComponent<Ragdoll>()->ShowBlood();
    b->GetComponent<Ragdoll>()->PlaySoundDie();
    EXPECT_EQ(Ragdoll::_SoundInd, 0) << "Pain_6, Pain_7, then back to the first";
    EXPECT_TRUE(a->transform().Find("Torso/Blood")->gameObject().activeSelf());
    EXPECT_FALSE(b->transform().Find("Torso/Blood")->gameObject().activeSelf());
}

// The generator over small ragdoll templates of its own (a body with one limb each, told apart by name).
class Generator : public ActorsFixture
{
protected:
    void SetUp() override
    {
        ActorsFixture::SetUp();
        std::filesystem::create_directories(_dir.Path() / "templates");
        for (const char* name : {"A", "B"})
        {
            std::ofstream(_dir.Path() / "templates" / (std::string(name) + ".json"))
                << R"({"name": ")" << name << R"(", "components": [{"type": "MaleRagdoll"}], "children": [
                     {"name": "Limb", "components": [{"type": "SphereCollider"}, {"type": "Rigidbody"},
                                                     {"type": "PartRagdoll"}]}]})";
        }
        // The fixture's _library reads the repository's content folder, so these templates need a
        // second library on the temporary one. It is given the same registry, which knows the
        // component types named in the JSON.
        _own = std::make_unique<ContentLibrary>(_dir.Path(), _registry);
    }

    // Returns a generator set up but not started; callers run Initialize and Activate. aCount is
    // per template, so two templates with 50 give a pool of 100. An empty template list or zero
    // points are accepted.
    RagdollsGenerator* Make(std::vector<std::string> aTemplates, int aCount, int aDelay, int aPoints)
    {
        GameObject* go = GameObject::Create("Generator");
        auto* generator = go->AddComponent<RagdollsGenerator>();
        for (const std::string& t : aTemplates)
            generator->ListPrefabRagdolls.push_back(_own->LoadTemplate("templates/" + t, _engine.get()));
        generator->CountItems = aCount;
        generator->DelayNew = aDelay;
        generator->RagdollParent = &GameObject::Create("Pool")->transform();
        for (int i = 0; i < aPoints; ++i)
        {
            GameObject* point = GameObject::Create("Point", &go->transform());
            // Points lie at x = 0, 10, 20 and so on, so x alone tells which one a ragdoll was
            // spawned at.
            point->transform().SetPosition(Vector3(10.0f * static_cast<float>(i), 20.0f, 0.0f));
            point->AddComponent<TransformData>();
        }
        return generator;
    }
    static int ActiveCount(const RagdollsGenerator& aGenerator)
    {
        int n = 0;
        for (const Ref<BaseRagdoll>& r : aGenerator.Pool())
            n += r.Get() && r.Get()->IsActive() ? 1 : 0;
        return n;
    }

    TempDir _dir;
    std::unique_ptr<ContentLibrary> _own;
};

TEST_F(Generator, PoolsEveryTemplateInTurnHiddenAndHidesItsSpawnPoints)
{
    RagdollsGenerator* generator = Make({"A", "B"}, 50, 2, 3);
    generator->Initialize();
    ASSERT_EQ(generator->Pool().size(), 100u);
    for (std::size_t i = 0; i < 6; ++i)
    {
        // Templates alternate, A B A B, rather than fifty of one and then fifty of the other. Only
        // the first letter is compared, so a suffix on an instance's name does no harm.
        EXPECT_EQ(generator->Pool()[i].Get()->gameObject().name().substr(0, 1), i % 2 == 0 ? "A" : "B") << i;
        EXPECT_FALSE(generator->Pool()[i].Get()->gameObject().activeSelf());
    }
    for (TransformData* point : generator->GetComponentsInChildren<TransformData>(true))
        EXPECT_FALSE(point->gameObject().activeSelf());
}

TEST_F(Generator, SpawnsEveryDelayNewStepsAtPointsThatDoNotRepeatBeforeAllAreUsed)
{
    struct Case
    {
        int delay;
        std::vector<int> activeAfterSteps; // after 1, 2, 3, 4 physics steps
    };
    // A positive delay is the number of steps per spawn: 2 spawns on steps 2 and 4. Zero acts like
    // 1, and -2 spawns three per step, 12 after four, which a pool of 20 can still supply.
    const Case cases[] = {{2, {0, 1, 1, 2}}, {1, {1, 2, 3, 4}}, {0, {1, 2, 3, 4}}, {-2, {3, 6, 9, 12}}};
    for (const Case& c : cases)
    {
        RagdollsGenerator* generator = Make({"A"}, 20, c.delay, 3);
        Run(kFrame); // its first frame: it does not start itself
        generator->Initialize();
        generator->Activate();
        for (std::size_t step = 0; step < c.activeAfterSteps.size(); ++step)
        {
            Run(kFrame);
            EXPECT_EQ(ActiveCount(*generator), c.activeAfterSteps[step]) << "delay " << c.delay << " step " << step;
        }
        Object::DestroyImmediate(&generator->gameObject());
    }

    // Three points: the first three spawns land on three different ones.
    RagdollsGenerator* generator = Make({"A"}, 5, 1, 3);
    Run(kFrame);
    generator->Initialize();
    generator->Activate();
    Run(3 * kFrame);
    std::set<float> xs;
    for (int i = 0; i < 3; ++i)
        xs.insert(generator->Pool()[static_cast<std::size_t>(i)].Get()->transform().position().x);
    // The set drops equal values, so a point used twice would leave fewer than 3.
    EXPECT_EQ(xs.size(), 3u);

    // No templates or no points: nothing to spawn, and nothing breaks.
    RagdollsGenerator* empty = Make({}, 50, 1, 3);
    empty->Initialize();
    empty->Activate();
    // Two ragdolls are pooled here, but with no place to put them none may become active over the
    // five steps.
    RagdollsGenerator* pointless = Make({"A"}, 2, 1, 0);
    pointless->Initialize();
    pointless->Activate();
    Run(5 * kFrame);
    EXPECT_TRUE(empty->Pool().empty());
    EXPECT_EQ(ActiveCount(*pointless), 0);
}

} // namespace
