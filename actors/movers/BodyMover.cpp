/*
 * Moves a physics body along a list of points, and moves an object without its children. Move
 * starts one tween, whose completion advances _indPoint and calls Move again until the points run
 * out.
 */
#include "actors/movers/BodyMover.h"

#include <platform/core/GameObject.h>
#include <platform/data/FieldVisitor.h>
#include <platform/data/ReferenceSlot.h>
#include <platform/physics/Rigidbody.h>
#include <platform/tween/TweenShortcuts.h>

using namespace platform;

void BodyMover::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("Body", Body);
    aVisitor.Field("DurationMove", DurationMove);
    aVisitor.Field("MovePoints", MovePoints);
}

BodyMover& BodyMover::OnOver(std::function<void()> aCallback)
{
    _callbackOnOver = std::move(aCallback);
    return *this;
}

void BodyMover::Move()
{
    Rigidbody* body = Body.Get();
    if (!body)
        return;
    if (_indPoint < static_cast<int>(MovePoints.size()))
    {
        // The tween may finish after this component is gone, so its callback holds a handle and
        // not a bare this.
        _tween = DoMove(*body, MovePoints[static_cast<size_t>(_indPoint)], DurationMove)
                     .SetEase(Ease::Linear)
                     .SetUpdate(UpdateType::Fixed)
                     .OnComplete([self = Ref<BodyMover>(this)] {
                         if (BodyMover* mover = self.Get())
                         {
                             ++mover->_indPoint;
                             mover->Move();
                         }
                     });
        return;
    }
    // Reset before the callback, so the callback may call Move to start a new run. With no points
    // the callback runs at once.
    _indPoint = 0;
    if (_callbackOnOver)
        _callbackOnOver();
}

// _indPoint stays as it is, so the next Move heads for the interrupted point again.
void BodyMover::Stop()
{
    _tween.Kill();
}

void PositionWithoutChildren::SetMyPositionOnly(const Vector3& aPosition)
{
    _children.clear();
    // Detaching a child shrinks the list, so index 0 is the next one until none is left.
    while (transform().childCount() > 0)
    {
        Transform* child = transform().GetChild(0);
        child->SetParent(nullptr, true);
        _children.emplace_back(child);
    }
    transform().SetPosition(aPosition);
    for (const Ref<Transform>& child : _children)
        if (Transform* c = child.Get())
            c->SetParent(&transform(), true);
}
