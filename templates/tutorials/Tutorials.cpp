/*
 * Moves two tutorial hands. The drag hand is advanced by Step, which Update calls with the frame
 * time: it steers toward _currentPoint and picks the next way point on arrival. The tap hand is
 * run by a task chain that calls Tilt every turn until it returns true, first forward and then
 * back. Both tilts share _time, so each must leave it at 0 for the other.
 */
#include "templates/tutorials/Tutorials.h"

#include <framework/A.h>
#include <framework/ZilMath.h>
#include <framework/ZilTaskManager.h>
#include <platform/core/GameObject.h>
#include <platform/core/Time.h>
#include <platform/data/FieldVisitor.h>

#include <algorithm>
#include <cmath>

namespace
{
// Works per component and leaves negatives alone: (-20, 15, 3) with a cap of 12 becomes (-20, 12,
// 3).
platform::Vector3 Truncate(const platform::Vector3& aValue, float aMax)
{
    return {std::min(aValue.x, aMax), std::min(aValue.y, aMax), std::min(aValue.z, aMax)};
}

// The normalised linear blend, not clamped to 0..1 (a curve may overshoot).
platform::Quaternion BlendUnclamped(const platform::Quaternion& aFrom, platform::Quaternion aTo, float aT)
{
    // A quaternion and its negative are the same rotation; flipping one makes the blend take the
    // shorter way.
    if (glm::dot(aFrom, aTo) < 0.0f)
        aTo = -aTo;
    const platform::Quaternion q = aFrom * (1.0f - aT) + aTo * aT;
    return platform::Normalize(q);
}

float Length(const platform::Vector3& aValue)
{
    return std::sqrt(aValue.x * aValue.x + aValue.y * aValue.y + aValue.z * aValue.z);
}
} // namespace

// ---- TutorialDragToMove ----

platform::Vector3 TutorialDragToMove::PointAt(int aIndex) const
{
    platform::Transform* t = wayPoints[static_cast<size_t>(aIndex)].Get();
    // An unset way point yields the current target, so the hand is already within reach and the
    // next Step moves on.
    return t ? t->localPosition() : _currentPoint;
}

void TutorialDragToMove::Awake()
{
    UIElement::Awake();
    _index = 0;
    _hasPoints = !wayPoints.empty();
    if (_hasPoints)
        _currentPoint = PointAt(0);
}

void TutorialDragToMove::Update()
{
    Step(platform::Time::deltaTime());
}

void TutorialDragToMove::Step(float aDeltaTime)
{
    platform::Transform* hand = handPivot.Get();
    if (!_hasPoints || hand == nullptr)
        return;
    const platform::Vector3 d = _currentPoint - hand->localPosition();
    const float length = Length(d);
    // Avoids dividing by zero when the hand is exactly on its target.
    const platform::Vector3 direction = length > 0.00001f ? d * (1.0f / length) : platform::Vector3(0.0f);
    _desiredVelocity = direction * maxVelocity;
    // From rest with a far target along x: desired 12, steering 12 / 2 = 6, so after 0.02 s the
    // velocity is 0.12.
    _steering = Truncate(_desiredVelocity - _velocity, maxForce) * (1.0f / mass);
    _velocity = Truncate(_velocity + _steering * aDeltaTime, maxSpeed);
    hand->SetLocalPosition(hand->localPosition() + _velocity * aDeltaTime);
    if (Length(_currentPoint - hand->localPosition()) <= arriveDistance)
    {
        _index = (_index + 1) % static_cast<int>(wayPoints.size());
        _currentPoint = PointAt(_index);
    }
}

void TutorialDragToMove::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("handPivot", handPivot);
    aVisitor.Field("maxVelocity", maxVelocity);
    aVisitor.Field("maxForce", maxForce);
    aVisitor.Field("maxSpeed", maxSpeed);
    aVisitor.Field("arriveDistance", arriveDistance);
    aVisitor.Field("mass", mass);
    aVisitor.Field("wayPoints", wayPoints);
}

// ---- TutorialTapToPlay ----

void TutorialTapToPlay::Awake()
{
    UIElement::Awake();
    // The negation also refuses NaN, which would never let Tilt finish.
    if (!(rotationDuration > 0.0f))
    {
        A::Error("The tap hand's rotationDuration must be above 0; the hand stands still", "[Tutorial]");
        _refused = true;
    }
}

void TutorialTapToPlay::Start()
{
    if (_refused)
        return;
    _tasks = ZilTaskManager::Do(true);
    _tasks->Task([this] { return Tilt(false); }).Task([this] { return Tilt(true); }).Delay(0.5f);
}

bool TutorialTapToPlay::Tilt(bool aBack)
{
    _time += platform::Time::deltaTime();
    // The last frame passes a ratio slightly above 1.
    const float k = rotationCurve.Evaluate(_time / rotationDuration);
    const platform::Quaternion from = platform::Euler(aBack ? toRotation : fromRotation);
    const platform::Quaternion to = platform::Euler(aBack ? fromRotation : toRotation);
    if (platform::Transform* hand = handPivot.Get())
        hand->SetLocalRotation(BlendUnclamped(from, to, k));
    // Only the return tilt touches the wave, which grows and fades together.
    if (aBack)
        if (platform::UISprite* wave = handWave.Get())
        {
            wave->transform().SetLocalScale(fromScale + (toScale - fromScale) * k);
            wave->SetAlpha(ZilMath::Lerp(1.0f, 0.0f, k));
        }
    if (_time >= rotationDuration)
    {
        // Time beyond the duration is discarded, so the next tilt starts from its beginning.
        _time = 0.0f;
        return true;
    }
    return false;
}

void TutorialTapToPlay::OnDestroy()
{
    // The tasks hold this object's pointer, so they must stop before it goes.
    if (_tasks)
        _tasks->Kill();
    _tasks = nullptr;
}

void TutorialTapToPlay::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("handPivot", handPivot);
    aVisitor.Field("rotationDuration", rotationDuration);
    aVisitor.Field("fromRotation", fromRotation);
    aVisitor.Field("toRotation", toRotation);
    aVisitor.Field("rotationCurve", rotationCurve);
    aVisitor.Field("handWave", handWave);
    aVisitor.Field("fromScale", fromScale);
    aVisitor.Field("toScale", toScale);
}
