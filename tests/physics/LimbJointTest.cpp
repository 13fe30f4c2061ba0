// The limb joint of ragdolls: anchors held together, twist and swings stopped at their limits with the
// sign of this body relative to the connected one, breaking under load.
#include "PhysicsFixture.h"

#include <cmath>

namespace physics_test
{

namespace
{
// A 1 m rod along x whose left end (local -0.5, 0, 0) is the joint's anchor.
CharacterJoint* Rod(GameObject* aRod, const Vector3& aSwingAxis, float aSwing1, float aSwing2)
{
    auto* limb = aRod->AddComponent<CharacterJoint>();
    limb->anchor = Vector3(-0.5f, 0.0f, 0.0f);
    limb->axis = Vector3(1.0f, 0.0f, 0.0f);
    limb->SetSwingAxis(aSwingAxis);
    limb->SetSwingLimits(aSwing1, aSwing2);
    return limb;
}
} // namespace

TEST_F(PhysicsTest, LimbFallsToItsSwingLimitAndRestsThere)
{
    struct Case
    {
        Vector3 swingAxis;
        float swing1, swing2;
        float restDegrees; // below the horizontal, where the limit holds the rod
        bool fromSwing1;
    };
    const Case cases[] = {
        {Vector3(0, 0, 1), 30.0f, 0.0f, 30.0f, true},
        {Vector3(0, 1, 0), 0.0f, 45.0f, 45.0f, false},
        {Vector3(0, 0, 1), 60.0f, 10.0f, 60.0f, true},
        // A limit past straight down: the rod comes to hang (past the old gimbal-locked 90).
        {Vector3(0, 0, 1), 120.0f, 0.0f, 90.0f, true},
    };
    for (const Case& c : cases)
    {
        GameObject* rod = Box("Rod", Vector3(0.5f, 2.0f, 0.0f), Vector3(1.0f, 0.1f, 0.1f), true);
        rod->GetComponent<Rigidbody>()->SetAngularDrag(3.0f);
        CharacterJoint* limb = Rod(rod, c.swingAxis, c.swing1, c.swing2);
        float worst = 0;
        for (int i = 0; i < 300; ++i)
        {
            Steps(1);
            worst = std::max(worst, std::fabs(c.fromSwing1 ? limb->swing1Angle() : limb->swing2Angle()));
            // The anchor stays at the pivot.
            EXPECT_LT(glm::length(rod->transform().TransformPoint(Vector3(-0.5f, 0, 0)) - Vector3(0, 2, 0)), 0.02f);
        }
        const float rad = glm::radians(c.restDegrees);
        const Vector3 p = rod->transform().position();
        // The hanging rod still sways a little about the bottom.
        EXPECT_NEAR(p.x, 0.5f * std::cos(rad), 0.035f) << c.restDegrees;
        EXPECT_NEAR(p.y, 2.0f - 0.5f * std::sin(rad), 0.02f) << c.restDegrees;
        EXPECT_NEAR(std::fabs(c.fromSwing1 ? limb->swing1Angle() : limb->swing2Angle()), c.restDegrees, 4.0f);
        EXPECT_LT(worst, std::max(c.swing1, c.swing2) + 4.0f) << "overshoot past the limit";
        Object::DestroyImmediate(rod);
    }
}

TEST_F(PhysicsTest, LimbTwistStopsAtItsLowAndHighLimitWithTheBodysOwnSign)
{
    Physics::SetGravity(Vector3(0.0f));
    for (const float torque : {2.0f, -2.0f})
    {
        GameObject* rod = Box("Rod", Vector3(0.5f, 0.0f, 0.0f), Vector3(1.0f, 0.1f, 0.1f), true);
        GameObject* post = Box("Post", Vector3(-0.5f, 0.0f, 0.0f), Vector3(1.0f, 0.1f, 0.1f), true);
        post->GetComponent<Rigidbody>()->SetIsKinematic(true);
        CharacterJoint* limb = Rod(rod, Vector3(0, 1, 0), 20.0f, 20.0f);
        limb->SetTwistLimits(-10.0f, 60.0f);
        limb->SetConnectedBody(post->GetComponent<Rigidbody>());
        auto* body = rod->GetComponent<Rigidbody>();
        body->SetAngularDrag(2.0f);
        for (int i = 0; i < 120; ++i)
        {
            body->AddTorque(Vector3(torque, 0.0f, 0.0f));
            Steps(1);
        }
        // A right-handed turn about +x takes the rod's up towards +z.
        const Vector3 up = rod->transform().TransformDirection(Vector3(0, 1, 0));
        const float turned = glm::degrees(std::atan2(up.z, up.y));
        const float expected = torque > 0 ? 60.0f : -10.0f;
        EXPECT_NEAR(turned, expected, 2.0f) << torque;
        EXPECT_NEAR(limb->twistAngle(), expected, 2.0f) << torque;
        Object::DestroyImmediate(rod);
        Object::DestroyImmediate(post);
    }
}

TEST_F(PhysicsTest, LimbChainHoldsTogetherOnTheGroundAndBreaksUnderLoad)
{
    // Upper arm hung from the world, forearm from the upper arm; dropped sideways onto the ground.
    Ground(0.0f);
    GameObject* upper = Box("Upper", Vector3(0.5f, 1.5f, 0.0f), Vector3(1.0f, 0.25f, 0.25f), true);
    GameObject* fore = Box("Fore", Vector3(1.5f, 1.5f, 0.0f), Vector3(1.0f, 0.25f, 0.25f), true);
    CharacterJoint* shoulder = Rod(upper, Vector3(0, 0, 1), 80.0f, 30.0f);
    CharacterJoint* elbow = Rod(fore, Vector3(0, 0, 1), 45.0f, 10.0f);
    elbow->SetTwistLimits(-5.0f, 5.0f);
    elbow->SetConnectedBody(upper->GetComponent<Rigidbody>());
    fore->GetComponent<Rigidbody>()->AddForce(Vector3(0, 0, 3.0f), ForceMode::Impulse);
    for (int i = 0; i < 200; ++i)
    {
        Steps(1);
        const Vector3 a = upper->transform().TransformPoint(Vector3(0.5f, 0, 0));
        const Vector3 b = fore->transform().TransformPoint(Vector3(-0.5f, 0, 0));
        ASSERT_LT(glm::length(a - b), 0.03f) << "step " << i;
        EXPECT_LT(std::fabs(elbow->swing1Angle()), 45.0f + 4.0f);
        EXPECT_LT(std::fabs(elbow->swing2Angle()), 10.0f + 4.0f);
        EXPECT_LT(std::fabs(elbow->twistAngle()), 5.0f + 4.0f);
    }
    EXPECT_GT(fore->transform().position().y, 0.0f);

    // A 1 kg weight on a limb joint of break force 5 N tears it at once and falls.
    class Listener : public Component, public IJointBreakListener
    {
    public:
        int breaks = 0;
        void OnJointBreak(float) override { ++breaks; }
    };
    GameObject* weight = Ball("Weight", Vector3(10.0f, 0.5f + 3.0f, 0.0f), 0.2f);
    auto* hold = weight->AddComponent<CharacterJoint>();
    hold->anchor = Vector3(0.0f, 0.5f, 0.0f);
    hold->SetBreakForce(5.0f);
    auto* listener = weight->AddComponent<Listener>();
    Steps(30);
    EXPECT_EQ(listener->breaks, 1);
    EXPECT_EQ(weight->GetComponent<CharacterJoint>(), nullptr);
    EXPECT_LT(weight->transform().position().y, 3.0f);
    EXPECT_NE(shoulder, nullptr);
}

} // namespace physics_test
