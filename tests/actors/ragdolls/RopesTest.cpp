// Ropes and pendulums: the chain's layout and masses, a rope holding its weight and parting under a load
// beyond its joints' break force, the rope pendulum built on its first frame, the pendulum ragdoll's one
// fail (fail marker, joint break) and its guards.
#include "../support/ActorsFixture.h"
#include "../support/PropFlowFake.h"

#include "actors/base/FailMarker.h"
#include "actors/ragdolls/Pendulums.h"
#include "actors/ragdolls/Ragdolls.h"
#include "actors/ragdolls/Rope.h"
#include "shell/registry/ManagerControllers.h"

#include <framework/A.h>
#include <platform/core/Log.h>
#include <platform/physics/Joint.h>
#include <platform/render/LineRenderer.h>

#include <cmath>

using namespace actors_test;

namespace
{

class Ropes : public ActorsFixture
{
protected:
    // A rope of aLength segments from the segment template, hanging from a kinematic axis at aTop.
    Rope* MakeRope(int aLength, const Vector3& aTop = Vector3(0.0f, 5.0f, 0.0f))
    {
        GameObject* go = GameObject::Create("Rope");
        go->transform().SetPosition(aTop);
        auto* rope = go->AddComponent<Rope>();
        rope->PrefabSegment = _library->LoadTemplate("templates/actors/ragdolls/RopeSegment", _engine.get());
        rope->Lenght = aLength;
        rope->Initialize();
        return rope;
    }
    Rigidbody* MakeAxis(const Vector3& aAt)
    {
        GameObject* axis = GameObject::Create("Axis");
        axis->transform().SetPosition(aAt);
        auto* body = axis->AddComponent<Rigidbody>();
        body->SetIsKinematic(true);
        return body;
    }
    // A weight of aMass hung on the rope's end.
    Rigidbody* HangWeight(Rope& aRope, float aMass)
    {
        GameObject* weight = GameObject::Create("Weight");
        weight->transform().SetPosition(aRope.GetEndPoint() - Vector3(0.0f, 0.3f, 0.0f));
        weight->transform().SetLocalScale(Vector3(0.5f));
        weight->AddComponent<SphereCollider>();
        auto* body = weight->AddComponent<Rigidbody>();
        body->SetMass(aMass);
        body->SetConstraints(static_cast<RigidbodyConstraints>(56));
        auto* hinge = weight->AddComponent<HingeJoint>();
        hinge->axis = Vector3(0.0f, 0.0f, 1.0f);
        hinge->anchor = Vector3(0.0f, 0.6f, 0.0f);
        hinge->SetConnectedBody(aRope.GetEndBody());
        return body;
    }
};

TEST_F(Ropes, ChainIsLaidHeadToTailKinematicWithMassesGrowingUpwards)
{
    Rope* rope = MakeRope(15);
    const auto& segments = rope->Segments();
    ASSERT_EQ(segments.size(), 15u);
    rope->BalansMass(1.0f, 0.5f);
    for (std::size_t i = 0; i < segments.size(); ++i)
    {
        Segment* s = segments[i].Get();
        EXPECT_FLOAT_EQ(s->Rigidbody()->mass(), 8.0f - 0.5f * static_cast<float>(i)) << i;
        EXPECT_TRUE(s->Rigidbody()->isKinematic()) << i;
        if (i == 0)
        {
            EXPECT_FALSE(s->Hinge()->useLimits);
            EXPECT_EQ(s->Hinge()->connectedBody(), nullptr);
        }
        else
        {
            EXPECT_EQ(s->Hinge()->connectedBody(), segments[i - 1].Get()->Rigidbody());
            // Each head sits on the tail of the one above.
            EXPECT_LT(glm::distance(s->transform().position(), segments[i - 1].Get()->Ass.Get()->position()), 1e-4f);
        }
    }
    EXPECT_NEAR(rope->GetEndPoint().y, 5.0f - 15 * 0.3f, 1e-4f);
    EXPECT_EQ(rope->GetEndSegment(), &segments.back().Get()->gameObject());

    // One segment is both first and last: no limits, hanging from nothing until it is joined.
    Rope* single = MakeRope(1, Vector3(5.0f, 5.0f, 0.0f));
    ASSERT_EQ(single->Segments().size(), 1u);
    Segment* only = single->Segments()[0].Get();
    EXPECT_EQ(single->GetEndBody(), only->Rigidbody());
    EXPECT_FALSE(only->Hinge()->useLimits);
    EXPECT_EQ(only->Hinge()->connectedBody(), nullptr);
    Rigidbody* axis = MakeAxis(Vector3(5.0f, 5.0f, 0.0f));
    single->JointWithStartBody(axis);
    EXPECT_EQ(only->Hinge()->connectedBody(), axis);

    // None at all: nothing is built.
    EXPECT_TRUE(MakeRope(0)->Segments().empty());
}

TEST_F(Ropes, RopeHoldsItsWeightAndPartsUnderALoadBeyondItsBreakForce)
{
    struct Case
    {
        float breakForce;
        float weight;
        bool parts;
    };
    // Ten segments of 1 to 5.5 kg (32.5 kg in all) hold a weight: with 2 kg about 340 N at the top joint.
    const Case cases[] = {{1000.0f, 2.0f, false}, {450.0f, 2.0f, false}, {450.0f, 20.0f, true}};
    float x = 0.0f;
    for (const Case& c : cases)
    {
        Rope* rope = MakeRope(10, Vector3(x, 5.0f, 0.0f));
        rope->BalansMass(1.0f, 0.5f);
        for (const Ref<Segment>& s : rope->Segments())
            s.Get()->Hinge()->SetBreakForce(c.breakForce);
        rope->JointWithStartBody(MakeAxis(Vector3(x, 5.0f, 0.0f)));
        Rigidbody* weight = HangWeight(*rope, c.weight);
        rope->SetDynamic();
        Run(2.0f);
        int joints = 0;
        for (const Ref<Segment>& s : rope->Segments())
            joints += s.Get() && s.Get()->Hinge() ? 1 : 0;
        if (c.parts)
        {
            EXPECT_LT(joints, 10) << c.breakForce << " " << c.weight;
            EXPECT_LT(weight->transform().position().y, -1.0f) << "the weight fell";
        }
        else
        {
            EXPECT_EQ(joints, 10) << c.breakForce << " " << c.weight;
            // Stretched no more than a little: the weight hangs a rope's length below the axis.
            EXPECT_NEAR(weight->transform().position().y, 5.0f - 3.0f - 0.3f, 0.1f) << c.breakForce;
            for (std::size_t i = 1; i < rope->Segments().size(); ++i)
                EXPECT_LT(glm::distance(rope->Segments()[i].Get()->transform().position(),
                                        rope->Segments()[i - 1].Get()->Ass.Get()->position()),
                          0.05f);
        }
        x += 4.0f;
    }
}

TEST_F(Ropes, PendulumBuildsItsRopeAndWeightOnItsFirstFrameAndSwings)
{
    GameObject* pendulum = Spawn("templates/actors/ragdolls/Pendulum", Vector3(0.0f, 4.0f, 0.0f));
    ASSERT_NE(pendulum, nullptr);
    auto* p = pendulum->GetComponent<Pendulum>();
    p->DeltaCorePosition = 0.5f;
    Run(0.04f);
    Rope* rope = p->Rope.Get();
    ASSERT_EQ(rope->Segments().size(), 8u);
    // Masses from the end up: 0.3, 0.35, ...; the weight on the end, 0.5 to the left.
    EXPECT_FLOAT_EQ(rope->GetEndBody()->mass(), 1.0f);
    EXPECT_FLOAT_EQ(rope->Segments()[0].Get()->Rigidbody()->mass(), 1.0f + 7 * 0.5f);
    EXPECT_EQ(p->Core.Get()->GetComponent<HingeJoint>()->connectedBody(), rope->GetEndBody());
    EXPECT_EQ(rope->Segments()[0].Get()->Hinge()->connectedBody(), p->Axis.Get());
    EXPECT_FALSE(p->Core.Get()->isKinematic());
    EXPECT_FALSE(rope->GetEndBody()->isKinematic());
    EXPECT_FALSE(p->Surface.Get()->activeSelf());
    EXPECT_FALSE(rope->Segments().back().Get()->Body.Get()->gameObject().activeSelf());
    // The rope's line runs through the shown segments: seven heads and the last shown tail.
    EXPECT_EQ(rope->GetComponent<LineRenderer>()->positionCount(), 8);

    // Started off-centre, the weight swings under the axis and stays on the rope.
    float lowestX = 10.0f, highestX = -10.0f;
    for (int i = 0; i < 150; ++i)
    {
        Run(kFrame);
        const Vector3 core = p->Core.Get()->transform().position();
        lowestX = std::min(lowestX, core.x);
        highestX = std::max(highestX, core.x);
        // The rope's 2.4, the weight's hanging point 0.67 from its centre, a little stretch.
        EXPECT_LT(glm::distance(core, Vector3(0.0f, 4.0f, 0.0f)), 2.4f + 0.67f + 0.15f);
    }
    EXPECT_LT(lowestX, -0.3f);
    EXPECT_GT(highestX, 0.1f);
}

class PendulumRagdolls : public Ropes
{
protected:
    struct Level
    {
        PropFlowFake* flow;
        PendulumRagroll* pendulum;
        GameObject* root;
    };
    Level MakeLevel()
    {
        GameObject* stage = GameObject::Create("Stage");
        auto* flow = GameObject::Create("Level", &stage->transform())->AddComponent<PropFlowFake>();
        TemplateRef ref = _library->LoadTemplate("templates/actors/ragdolls/PendulumRagroll", _engine.get());
        GameObject* root = Instantiate(ref, &stage->transform());
        root->transform().SetPosition(Vector3(0.0f, 4.0f, 0.0f));
        stage->AddComponent<ManagerControllers>()->Awake();
        return {flow, root->GetComponent<PendulumRagroll>(), root};
    }
};

TEST_F(PendulumRagdolls, FailMarkerTouchFailsOnceWithBloodAndLetsTheRagdollGo)
{
    Level level = MakeLevel();
    GameObject* spikes = GameObject::Create("Spikes");
    spikes->transform().SetPosition(Vector3(0.0f, -1.0f, 0.0f));
    spikes->transform().SetLocalScale(Vector3(6.0f, 0.5f, 2.0f));
    spikes->AddComponent<BoxCollider>();
    spikes->AddComponent<FailMarker>();
    Run(0.1f);
    EXPECT_TRUE(level.pendulum->IsActive()) << "active from its first frame";
    EXPECT_EQ(level.flow->fails, 0);
    // Swung down onto the spikes: the axis is moved down until the legs touch.
    Rigidbody* axis = level.pendulum->AxisBody.Get();
    axis->transform().SetPosition(Vector3(0.0f, 2.2f, 0.0f));
    Run(1.0f);
    EXPECT_EQ(level.flow->fails, 1);
    EXPECT_FALSE(level.pendulum->IsActive());
    EXPECT_EQ(axis->GetComponent<Joint>(), nullptr) << "the axis lets the ragdoll go";
    auto* blood = level.root->transform().Find("Ragdoll/Torso/Blood");
    ASSERT_NE(blood, nullptr);
    EXPECT_TRUE(blood->gameObject().activeSelf());
    // More touches change nothing.
    level.pendulum->OnPartFailCollision(true);
    EXPECT_EQ(level.flow->fails, 1);
}

TEST_F(PendulumRagdolls, WonLevelIgnoresTheFailMarkerAndAJointBreakFailsWithoutBlood)
{
    {
        Level level = MakeLevel();
        level.flow->winActive = true;
        level.pendulum->Activate();
        level.pendulum->OnPartFailCollision(true);
        EXPECT_EQ(level.flow->fails, 0);
        EXPECT_TRUE(level.pendulum->IsActive());
        Object::DestroyImmediate(&level.root->transform().parent()->gameObject());
    }
    // A weak axis joint tears under the swinging ragdoll: logged with its force, failed without blood.
    Level level = MakeLevel();
    Run(0.1f);
    level.pendulum->AxisBody.Get()->GetComponent<HingeJoint>()->SetBreakForce(20.0f);
    LogCapture capture;
    Run(0.5f);
    EXPECT_EQ(level.flow->fails, 1);
    EXPECT_TRUE(capture.Contains("RendulumAxis A joint has just been broken!, force: 20"));
    EXPECT_FALSE(level.root->transform().Find("Ragdoll/Torso/Blood")->gameObject().activeSelf());
    EXPECT_FALSE(level.pendulum->IsActive());
}

} // namespace
