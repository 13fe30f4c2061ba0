/*
 * Pins down the conventions of the math helpers: rotation order, handedness, angle ranges,
 * rounding, and the answers for degenerate input. Rotations are mostly checked by turning a known
 * vector and comparing the result within a tolerance, so the tests do not depend on how a
 * quaternion is stored. Random keeps one generator behind static calls, so its test seeds it
 * before drawing.
 */
#include "platform/core/Math.h"
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{

using namespace platform;

void ExpectNear(const Vector3& aActual, const Vector3& aExpected, float aTolerance = 1e-3f)
{
    EXPECT_NEAR(aActual.x, aExpected.x, aTolerance);
    EXPECT_NEAR(aActual.y, aExpected.y, aTolerance);
    EXPECT_NEAR(aActual.z, aExpected.z, aTolerance);
}

TEST(MathTest, EulerAnglesRoundTripInZThenXThenYOrderAndReadInZeroTo360)
{
    struct Case
    {
        Vector3 in;
        Vector3 out;
    };
    // Angles read back wrapped into one turn: -0.5 becomes 359.5 and 450 becomes 450 - 360 = 90.
    const std::vector<Case> cases = {
        {{0, 0, -0.5f}, {0, 0, 359.5f}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-30, 0, 0}, {330, 0, 0}},
        {{0, 450, 0}, {0, 90, 0}},
        {{45, 180, 270}, {45, 180, 270}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
        ExpectNear(EulerAngles(Euler(c.in)), c.out);
    }
    // Order: z first, then x, then y. Applying (90, 90, 0) to +z: x turns it to -y, then y leaves it there.
    ExpectNear(Euler(90, 90, 0) * Vector3(0, 0, 1), {0, -1, 0});
    // z then x: +x rolled by z=90 becomes +y, pitched by x=90 becomes +z.
    ExpectNear(Euler(90, 0, 90) * Vector3(1, 0, 0), {0, 0, 1});
    // Straight down keeps a usable answer.
    ExpectNear(Euler(EulerAngles(Euler(90, 30, 0))) * Vector3(0, 0, 1), Euler(90, 30, 0) * Vector3(0, 0, 1));
}

TEST(MathTest, LookRotationAndFromTo)
{
    ExpectNear(LookRotation({1, 0, 0}) * Vector3(0, 0, 1), {1, 0, 0});
    ExpectNear(LookRotation({0, 1, 0}) * Vector3(0, 0, 1), {0, 1, 0}); // forward parallel to up
    // A zero vector gives no direction to look along, so the identity rotation is the agreed
    // answer.
    EXPECT_EQ(LookRotation({0, 0, 0}), QuaternionIdentity);
    // Opposite vectors have a zero cross product and so no unique turning axis; the check accepts
    // whichever half turn is chosen.
    ExpectNear(FromToRotation({0, 0, 1}, {0, 0, -1}) * Vector3(0, 0, 1), {0, 0, -1});
    EXPECT_NEAR(Angle(Euler(0, 0, 0), Euler(0, 90, 0)), 90.0f, 1e-3f);
    EXPECT_NEAR(Angle(Slerp(Euler(0, 0, 0), Euler(0, 90, 0), 0.5f), Euler(0, 45, 0)), 0.0f, 1e-2f);
    EXPECT_NEAR(Angle(RotateTowards(Euler(0, 0, 0), Euler(0, 90, 0), 30.0f), Euler(0, 30, 0)), 0.0f, 1e-2f);
}

TEST(MathTest, VectorHelpersHandleZeroAndClamp)
{
    EXPECT_EQ(Normalize(Vector3(0.0f)), Vector3(0.0f));
    EXPECT_EQ(Angle(Vector3(0.0f), Vector3(1, 0, 0)), 0.0f);
    EXPECT_NEAR(Angle(Vector3(1, 0, 0), Vector3(0, 1, 0)), 90.0f, 1e-4f);
    // Left-handed, y up: turning +x to +z is a negative turn about +y.
    EXPECT_NEAR(SignedAngle(Vector3(1, 0, 0), Vector3(0, 0, 1), Vector3(0, 1, 0)), -90.0f, 1e-4f);
    // The factor 2 is clamped to 1, so the result is the end point 10 and not 20.
    EXPECT_EQ(Lerp(Vector3(0.0f), Vector3(10.0f), 2.0f), Vector3(10.0f));
    EXPECT_EQ(MoveTowards(Vector3(0.0f), Vector3(10, 0, 0), 3.0f), Vector3(3, 0, 0));
    // Equal ends would mean dividing by zero; the result is 0 instead.
    EXPECT_EQ(Mathf::InverseLerp(2, 2, 5), 0.0f);
    // The shorter way crosses 360: 350 to 10 is +20, not -340.
    EXPECT_NEAR(Mathf::DeltaAngle(350, 10), 20.0f, 1e-4f);
    EXPECT_NEAR(Mathf::Repeat(-1.0f, 360.0f), 359.0f, 1e-4f);
    EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
    // The direction has length 5 but the point at distance 2 is (0, 0, 2), not (0, 0, 10): the ray
    // works with a unit direction.
    Ray r({0, 0, 0}, {0, 0, 5});
    ExpectNear(r.GetPoint(2), {0, 0, 2});
}

TEST(MathTest, RandomRepeatsForASeedAndStaysInRange)
{
    Random::InitState(42);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i)
        first.push_back(Random::Range(0, 3));
    Random::InitState(42);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Random::Range(0, 3), first[static_cast<size_t>(i)]);
    for (int v : first)
    {
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 3);
    }
    // For integers the upper end is excluded, so 5..5 is empty and gives back the lower end.
    EXPECT_EQ(Random::Range(5, 5), 5);
    for (int i = 0; i < 100; ++i)
    {
        const float f = Random::Range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
}

} // namespace

namespace
{

// Converting a float outside the int range is undefined behaviour in C++, so these functions must
// test the value before the cast.
TEST(MathRounding, ValuesBeyondIntSaturateAndNaNGivesZero)
{
    using platform::Mathf::CeilToInt;
    using platform::Mathf::FloorToInt;
    using platform::Mathf::RoundToInt;
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    EXPECT_EQ(RoundToInt(1e30f), kMax);
    EXPECT_EQ(FloorToInt(3e9f), kMax);
    EXPECT_EQ(CeilToInt(-1e30f), kMin);
    EXPECT_EQ(RoundToInt(std::numeric_limits<float>::infinity()), kMax);
    EXPECT_EQ(FloorToInt(std::numeric_limits<float>::quiet_NaN()), 0);
    // Ties go to the even neighbour: -2.5 gives -2, as 2.5 gives 2 above.
    EXPECT_EQ(RoundToInt(-2.5f), -2);
}

} // namespace
