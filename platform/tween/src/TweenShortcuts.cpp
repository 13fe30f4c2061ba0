#include "platform/tween/TweenShortcuts.h"

#include "platform/core/Random.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace platform
{
namespace
{

// Getter and setter pair on a Transform, as plain member pointers so the tween holds no allocation
// beyond the two small callables.
using Vector3Get = Vector3 (Transform::*)() const;
using Vector3Set = void (Transform::*)(const Vector3&);

Tween TransformTween(Transform& aTarget, Vector3Get aGet, Vector3Set aSet, const Vector3& aEnd, float aDuration)
{
    return DoVectorProperty(aTarget, aGet, aSet, aEnd, aDuration);
}

// One axis of a Transform vector; the other two follow the live value.
Tween AxisTween(Transform& aTarget, Vector3Get aGet, Vector3Set aSet, int aAxis, float aEnd, float aDuration)
{
    return detail::DoObjectTween(
        aTarget, [aGet, aAxis](Transform& t) { return TweenValue(((t.*aGet)())[aAxis], 0, 0, 0); },
        [aGet, aSet, aAxis](Transform& t, const TweenValue& v)
        {
            Vector3 p = (t.*aGet)();
            p[aAxis] = v.x;
            (t.*aSet)(p);
        },
        TweenValue(aEnd, 0, 0, 0), aDuration);
}

// Euler angles read at the start are moved by whole turns so that each axis runs the shorter way to
// its end value.
Tween RotationTween(Transform& aTarget, Vector3Get aGet, Vector3Set aSet, const Vector3& aEnd, float aDuration)
{
    return detail::DoObjectTween(
        aTarget,
        [aGet, aEnd](Transform& t)
        {
            const Vector3 start = (t.*aGet)();
            Vector3 near;
            for (int axis = 0; axis < 3; ++axis)
                near[axis] = aEnd[axis] - Mathf::DeltaAngle(start[axis], aEnd[axis]);
            return TweenValue(near, 0.0f);
        },
        [aSet](Transform& t, const TweenValue& v) { (t.*aSet)(Vector3(v)); }, TweenValue(aEnd, 0.0f), aDuration);
}

// The shake's points, drawn once at the call: point i is reached at time (i + 1) / count; the last one
// is the start value.
struct ShakePath
{
    Vector3 base{1.0f};
    std::vector<Vector3> points;

    Vector3 At(float aT) const
    {
        if (aT >= 1.0f)
            return base; // exactly, whatever the arithmetic on the way
        const int count = static_cast<int>(points.size());
        const float scaled = std::clamp(aT, 0.0f, 1.0f) * static_cast<float>(count);
        const int i = std::min(static_cast<int>(scaled), count - 1);
        const Vector3 from = i == 0 ? Vector3(0.0f) : points[static_cast<std::size_t>(i - 1)];
        const Vector3 to = points[static_cast<std::size_t>(i)];
        return base + from + (to - from) * (scaled - static_cast<float>(i));
    }
};

} // namespace

Tween DoShakeScale(Transform& aTarget, float aDuration, float aStrength, int aVibrato, float aRandomness,
                   bool aFadeOut)
{
    auto path = std::make_shared<ShakePath>();
    // A shake point per vibration, at most kMaxShakePoints however long the shake (the count comes from
    // content or scripts).
    constexpr int kMaxShakePoints = 4096;
    const double points = std::nearbyint(static_cast<double>(std::max(aVibrato, 1)) * std::max(aDuration, 0.0f));
    const int count = std::clamp(Mathf::SaturatedInt(points), 2, kMaxShakePoints);
    path->points.reserve(static_cast<std::size_t>(count));
    const float randomness = std::clamp(aRandomness, 0.0f, 180.0f);
    Vector3 direction = Random::onUnitSphere();
    for (int i = 0; i < count - 1; ++i)
    {
        const float strength = aFadeOut ? aStrength * (1.0f - static_cast<float>(i) / static_cast<float>(count - 1))
                                        : aStrength;
        // Back the other way each time, turned off that line by up to the randomness.
        Vector3 axis = glm::cross(direction, Random::onUnitSphere());
        if (glm::length(axis) < 1e-3f)
            axis = glm::cross(direction, std::fabs(direction.x) < 0.9f ? Vector3(1, 0, 0) : Vector3(0, 1, 0));
        const float turn = glm::radians(Random::Range(0.0f, randomness));
        direction = glm::normalize(glm::angleAxis(turn, glm::normalize(axis)) * -direction);
        path->points.push_back(direction * strength);
    }
    path->points.push_back(Vector3(0.0f));
    return detail::DoObjectTween(
               aTarget,
               [path](Transform& t)
               {
                   path->base = t.localScale();
                   return TweenValue(0.0f);
               },
               [path](Transform& t, const TweenValue& v) { t.SetLocalScale(path->At(v.x)); },
               TweenValue(1.0f, 0.0f, 0.0f, 0.0f), aDuration)
        .SetEase(Ease::Linear);
}

Tween DoMove(Transform& aTarget, const Vector3& aEnd, float aDuration)
{
    return TransformTween(aTarget, &Transform::position, &Transform::SetPosition, aEnd, aDuration);
}

Tween DoMoveX(Transform& aTarget, float aEnd, float aDuration)
{
    return AxisTween(aTarget, &Transform::position, &Transform::SetPosition, 0, aEnd, aDuration);
}

Tween DoMoveY(Transform& aTarget, float aEnd, float aDuration)
{
    return AxisTween(aTarget, &Transform::position, &Transform::SetPosition, 1, aEnd, aDuration);
}

Tween DoMoveZ(Transform& aTarget, float aEnd, float aDuration)
{
    return AxisTween(aTarget, &Transform::position, &Transform::SetPosition, 2, aEnd, aDuration);
}

Tween DoLocalMoveY(Transform& aTarget, float aEnd, float aDuration)
{
    return AxisTween(aTarget, &Transform::localPosition, &Transform::SetLocalPosition, 1, aEnd, aDuration);
}

Tween DoLocalMove(Transform& aTarget, const Vector3& aEnd, float aDuration)
{
    return TransformTween(aTarget, &Transform::localPosition, &Transform::SetLocalPosition, aEnd, aDuration);
}

Tween DoLocalMove(Transform& aTarget, const Vector3& aFrom, const Vector3& aEnd, float aDuration)
{
    aTarget.SetLocalPosition(aFrom);
    return DoLocalMove(aTarget, aEnd, aDuration);
}

Tween DoScale(Transform& aTarget, const Vector3& aEnd, float aDuration)
{
    return TransformTween(aTarget, &Transform::localScale, &Transform::SetLocalScale, aEnd, aDuration);
}

Tween DoScale(Transform& aTarget, float aEnd, float aDuration)
{
    return DoScale(aTarget, Vector3(aEnd), aDuration);
}

Tween DoScale(Transform& aTarget, const Vector3& aFrom, const Vector3& aEnd, float aDuration)
{
    aTarget.SetLocalScale(aFrom);
    return DoScale(aTarget, aEnd, aDuration);
}

Tween DoRotate(Transform& aTarget, const Vector3& aEulerEnd, float aDuration)
{
    return RotationTween(aTarget, &Transform::eulerAngles, &Transform::SetEulerAngles, aEulerEnd, aDuration);
}

Tween DoLocalRotate(Transform& aTarget, const Vector3& aEulerEnd, float aDuration)
{
    return RotationTween(aTarget, &Transform::localEulerAngles, &Transform::SetLocalEulerAngles, aEulerEnd,
                         aDuration);
}

} // namespace platform
