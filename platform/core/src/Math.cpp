/*
 * Vector, box, angle and rotation helpers on top of glm. Public angles are in degrees and become
 * radians just around the trigonometric and glm calls. No state is kept here: the velocity that
 * SmoothDamp carries from step to step belongs to the caller. The rotation helpers share one
 * convention, with +z as forward and Euler angles applied z, x, y, so Euler and EulerAngles must
 * change together.
 */
#include "platform/core/Math.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

namespace platform
{

Ray::Ray(const Vector3& aOrigin, const Vector3& aDirection) : origin(aOrigin), direction(Normalize(aDirection)) {}

bool Bounds::Contains(const Vector3& aPoint) const
{
    const Vector3 lo = min(), hi = max();
    return aPoint.x >= lo.x && aPoint.y >= lo.y && aPoint.z >= lo.z && aPoint.x <= hi.x && aPoint.y <= hi.y &&
           aPoint.z <= hi.z;
}

// A box from -1 to 1 on x that takes in a point at x = 3 gets lo -1 and hi 3, hence center 1 and
// extents 2. A point already inside changes nothing beyond rounding.
void Bounds::Encapsulate(const Vector3& aPoint)
{
    const Vector3 lo = glm::min(min(), aPoint), hi = glm::max(max(), aPoint);
    center = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
}

void Bounds::Encapsulate(const Bounds& aOther)
{
    // The boxes are axis-aligned, so taking in two opposite corners covers the whole other box.
    Encapsulate(aOther.min());
    Encapsulate(aOther.max());
}

bool Bounds::Intersects(const Bounds& aOther) const
{
    const Vector3 a0 = min(), a1 = max(), b0 = aOther.min(), b1 = aOther.max();
    // The boxes must overlap on all three axes; touching faces count as an overlap.
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

namespace Mathf
{

float SmoothDamp(float aCurrent, float aTarget, float& aVelocity, float aSmoothTime, float aDeltaTime,
                 float aMaxSpeed)
{
    // Critically damped spring, exact for a constant target (series approximation of exp).
    aSmoothTime = std::max(0.0001f, aSmoothTime);
    const float omega = 2.0f / aSmoothTime;
    const float x = omega * aDeltaTime;
    const float expo = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = aCurrent - aTarget;
    const float originalTo = aTarget;
    const float maxChange = aMaxSpeed * aSmoothTime;
    // Limits speed by pulling the target closer. With current 0, target 10, smooth time 1 and
    // maximum speed 3, change goes from -10 to -3 and the working target becomes 3.
    change = Clamp(change, -maxChange, maxChange);
    const float target = aCurrent - change;
    const float temp = (aVelocity + omega * change) * aDeltaTime;
    aVelocity = (aVelocity - omega * temp) * expo;
    float output = target + (change + temp) * expo;
    // True when the step reached or passed the real target: both sides are true when overshooting
    // upwards, both false when arriving from above. The result then snaps to the target and the
    // velocity becomes zero, so the value does not swing back.
    if ((originalTo - aCurrent > 0.0f) == (output > originalTo))
    {
        output = originalTo;
        aVelocity = aDeltaTime > 0.0f ? (output - originalTo) / aDeltaTime : 0.0f;
    }
    return output;
}

float NormalizeAngle(float aDegrees)
{
    float a = std::fmod(aDegrees, 360.0f);
    if (a < 0.0f)
        a += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360; this keeps the result below 360. An
    // ordinary case is -90, which gives 270.
    if (a >= 360.0f)
        a -= 360.0f;
    return a;
}

} // namespace Mathf

namespace
{
// Shared by the 2- and 3-vector forms.
template <class V> V NormalizeVector(const V& aV)
{
    const float len = glm::length(aV);
    // Too short a vector gives exactly zero, which AngleAxis, LookRotation and FromToRotation test
    // for to detect a missing direction.
    return len > 1e-5f ? aV / len : V(0.0f);
}

template <class V> V MoveVectorTowards(const V& aCurrent, const V& aTarget, float aMaxDistance)
{
    const V d = aTarget - aCurrent;
    const float len = glm::length(d);
    // The zero test matters when aMaxDistance is negative, which otherwise moves away from the
    // target: with equal points there is no direction to divide out.
    if (len <= aMaxDistance || len == 0.0f)
        return aTarget;
    return aCurrent + d / len * aMaxDistance;
}
} // namespace

Vector3 Normalize(const Vector3& aV)
{
    return NormalizeVector(aV);
}

Vector2 Normalize(const Vector2& aV)
{
    return NormalizeVector(aV);
}

Vector3 Lerp(const Vector3& aFrom, const Vector3& aTo, float aT)
{
    return aFrom + (aTo - aFrom) * Mathf::Clamp01(aT);
}

Vector2 Lerp(const Vector2& aFrom, const Vector2& aTo, float aT)
{
    return aFrom + (aTo - aFrom) * Mathf::Clamp01(aT);
}

Vector3 LerpUnclamped(const Vector3& aFrom, const Vector3& aTo, float aT)
{
    return aFrom + (aTo - aFrom) * aT;
}

Vector3 MoveTowards(const Vector3& aCurrent, const Vector3& aTarget, float aMaxDistance)
{
    return MoveVectorTowards(aCurrent, aTarget, aMaxDistance);
}

Vector2 MoveTowards(const Vector2& aCurrent, const Vector2& aTarget, float aMaxDistance)
{
    return MoveVectorTowards(aCurrent, aTarget, aMaxDistance);
}

Vector3 ClampMagnitude(const Vector3& aV, float aMaxLength)
{
    const float len = glm::length(aV);
    return len > aMaxLength && len > 0.0f ? aV * (aMaxLength / len) : aV;
}

float Angle(const Vector3& aFrom, const Vector3& aTo)
{
    const float denom = std::sqrt(SqrMagnitude(aFrom) * SqrMagnitude(aTo));
    if (denom < 1e-15f)
        return 0.0f;
    // Rounding can push the ratio slightly past 1 for parallel vectors, where acos would return
    // NaN.
    return std::acos(Mathf::Clamp(glm::dot(aFrom, aTo) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

float Angle(const Vector2& aFrom, const Vector2& aTo)
{
    const float denom = std::sqrt(SqrMagnitude(aFrom) * SqrMagnitude(aTo));
    if (denom < 1e-15f)
        return 0.0f;
    return std::acos(Mathf::Clamp(glm::dot(aFrom, aTo) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

float SignedAngle(const Vector3& aFrom, const Vector3& aTo, const Vector3& aAxis)
{
    const float a = Angle(aFrom, aTo);
    // Positive when the turn is counterclockwise around aAxis by the right-hand rule: x to y
    // around z gives +90, y to x gives -90. Only the sign is used, so aAxis need not be unit
    // length. Exactly opposite vectors give s = 0 and thus +180.
    const float s = glm::dot(aAxis, glm::cross(aFrom, aTo));
    return s < 0.0f ? -a : a;
}

float SignedAngle(const Vector2& aFrom, const Vector2& aTo)
{
    const float a = Angle(aFrom, aTo);
    return (aFrom.x * aTo.y - aFrom.y * aTo.x) < 0.0f ? -a : a;
}

Vector3 Project(const Vector3& aV, const Vector3& aOnNormal)
{
    const float sq = SqrMagnitude(aOnNormal);
    // Dividing by the squared length lets aOnNormal have any length. Reflect has no such division
    // and needs a unit normal.
    return sq < 1e-15f ? Vector3(0.0f) : aOnNormal * (glm::dot(aV, aOnNormal) / sq);
}

Vector3 ProjectOnPlane(const Vector3& aV, const Vector3& aPlaneNormal)
{
    return aV - Project(aV, aPlaneNormal);
}

Vector3 Reflect(const Vector3& aDirection, const Vector3& aNormal)
{
    return aDirection - 2.0f * glm::dot(aDirection, aNormal) * aNormal;
}

Vector3 Scale(const Vector3& aA, const Vector3& aB)
{
    return aA * aB;
}

Vector3 SmoothDamp(const Vector3& aCurrent, const Vector3& aTarget, Vector3& aVelocity, float aSmoothTime,
                   float aDeltaTime, float aMaxSpeed)
{
    Vector3 out;
    // Each axis is damped on its own, so aMaxSpeed caps each component and a diagonal move can be
    // faster.
    for (int i = 0; i < 3; ++i)
        out[i] = Mathf::SmoothDamp(aCurrent[i], aTarget[i], aVelocity[i], aSmoothTime, aDeltaTime, aMaxSpeed);
    return out;
}

// ---- rotations ----

Quaternion Euler(const Vector3& aDegrees)
{
    const Vector3 r = aDegrees * Mathf::Deg2Rad;
    const Quaternion qx = glm::angleAxis(r.x, Vector3(1, 0, 0));
    const Quaternion qy = glm::angleAxis(r.y, Vector3(0, 1, 0));
    const Quaternion qz = glm::angleAxis(r.z, Vector3(0, 0, 1));
    // z first, then x, then y.
    return glm::normalize(qy * qx * qz);
}

Vector3 EulerAngles(const Quaternion& aRotation)
{
    // R = Ry * Rx * Rz; glm matrices are column-major (m[column][row]).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(aRotation));
    // In this product, column 2 is (sin y cos x, -sin x, cos y cos x), so its middle entry yields
    // x, and the ratio of the outer two yields y because cos x cancels. The clamp keeps asin
    // within its domain.
    const float sx = Mathf::Clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Beyond about 89.7 degrees of pitch cos x is almost zero, and the atan2 arguments below would
    // be mostly rounding noise.
    if (std::fabs(sx) < 0.99999f)
    {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    }
    else
    {
        // Looking straight up or down: z folds into y.
        z = 0.0f;
        y = std::atan2(-m[0][2], m[0][0]);
    }
    // Negative angles come back wrapped: a pitch of -30 is returned as 330.
    return Vector3(Mathf::NormalizeAngle(x * Mathf::Rad2Deg), Mathf::NormalizeAngle(y * Mathf::Rad2Deg),
                   Mathf::NormalizeAngle(z * Mathf::Rad2Deg));
}

Quaternion AngleAxis(float aDegrees, const Vector3& aAxis)
{
    const Vector3 axis = Normalize(aAxis);
    if (SqrMagnitude(axis) == 0.0f)
        return QuaternionIdentity;
    return glm::angleAxis(aDegrees * Mathf::Deg2Rad, axis);
}

Quaternion LookRotation(const Vector3& aForward, const Vector3& aUp)
{
    const Vector3 f = Normalize(aForward);
    if (SqrMagnitude(f) == 0.0f)
        return QuaternionIdentity;
    Vector3 r = glm::cross(aUp, f);
    // aUp is parallel to the direction or nearly zero, so it cannot fix the roll; the shortest
    // turn from +z is used.
    if (SqrMagnitude(r) < 1e-10f)
        return FromToRotation(Vector3(0, 0, 1), f);
    r = glm::normalize(r);
    const Vector3 u = glm::cross(f, r);
    // The columns are the images of x, y and z. Forward +z with up +y gives r = +x and u = +y, the
    // identity.
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

Quaternion FromToRotation(const Vector3& aFrom, const Vector3& aTo)
{
    const Vector3 a = Normalize(aFrom), b = Normalize(aTo);
    if (SqrMagnitude(a) == 0.0f || SqrMagnitude(b) == 0.0f)
        return QuaternionIdentity;
    return glm::normalize(glm::rotation(a, b));
}

Quaternion Slerp(const Quaternion& aFrom, const Quaternion& aTo, float aT)
{
    return glm::normalize(glm::slerp(aFrom, aTo, Mathf::Clamp01(aT)));
}

Quaternion Lerp(const Quaternion& aFrom, const Quaternion& aTo, float aT)
{
    const float t = Mathf::Clamp01(aT);
    Quaternion to = aTo;
    // q and -q are the same rotation; flipping one makes the blend take the shorter way round.
    if (glm::dot(aFrom, aTo) < 0.0f)
        to = -to;
    const Quaternion q(aFrom.w + (to.w - aFrom.w) * t, aFrom.x + (to.x - aFrom.x) * t,
                       aFrom.y + (to.y - aFrom.y) * t, aFrom.z + (to.z - aFrom.z) * t);
    return glm::normalize(q);
}

float Angle(const Quaternion& aA, const Quaternion& aB)
{
    const float d = std::min(std::fabs(glm::dot(glm::normalize(aA), glm::normalize(aB))), 1.0f);
    // Angles under roughly 0.16 degrees count as 0, since acos is imprecise near 1. RotateTowards
    // then returns its target outright.
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

Quaternion RotateTowards(const Quaternion& aFrom, const Quaternion& aTo, float aMaxDegrees)
{
    const float angle = Angle(aFrom, aTo);
    if (angle == 0.0f)
        return aTo;
    // For rotations 90 degrees apart and a limit of 30, the fraction is 1/3; the cap at 1 prevents
    // overshooting.
    return glm::normalize(glm::slerp(aFrom, aTo, std::min(1.0f, aMaxDegrees / angle)));
}

Quaternion Inverse(const Quaternion& aRotation)
{
    return glm::inverse(aRotation);
}

Quaternion Normalize(const Quaternion& aRotation)
{
    const float len = glm::length(aRotation);
    return len > 1e-12f ? aRotation / len : QuaternionIdentity;
}

Matrix4x4 TRS(const Vector3& aPosition, const Quaternion& aRotation, const Vector3& aScale)
{
    Matrix4x4 m = glm::mat4_cast(aRotation);
    // Scaling the columns applies the scale before the rotation, along the object's own axes; the
    // translation comes last.
    m[0] *= aScale.x;
    m[1] *= aScale.y;
    m[2] *= aScale.z;
    m[3] = Vector4(aPosition, 1.0f);
    return m;
}

} // namespace platform
