#include "platform/tween/TweenShortcuts.h"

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
    Ref<Transform> ref(aTarget);
    return TweenManager::Current()
        .Create(
            [ref, aGet, aAxis](TweenValue& v)
            {
                const Transform* t = ref.Get();
                if (t == nullptr)
                    return false;
                v = TweenValue(((t->*aGet)())[aAxis], 0, 0, 0);
                return true;
            },
                [ref, aGet, aSet, aAxis](const TweenValue& v)
                {
                    Transform* t = ref.Get();
                    if (t == nullptr)
                        return false;
                    Vector3 p = (t->*aGet)();
                    p[aAxis] = v.x;
                    (t->*aSet)(p);
                    return true;
                },
                TweenValue(aEnd, 0, 0, 0), aDuration)
        .SetTarget(&aTarget);
}

} // namespace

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
    return TransformTween(aTarget, &Transform::eulerAngles, &Transform::SetEulerAngles, aEulerEnd, aDuration);
}

Tween DoLocalRotate(Transform& aTarget, const Vector3& aEulerEnd, float aDuration)
{
    return TransformTween(aTarget, &Transform::localEulerAngles, &Transform::SetLocalEulerAngles, aEulerEnd,
                          aDuration);
}

} // namespace platform
