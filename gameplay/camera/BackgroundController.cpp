/*
 * Start records the target's position and the layer's offset from it; LateUpdate rebuilds the
 * layer's place from those two values, so rounding errors don't build up from frame to frame.
 */
#include "gameplay/camera/BackgroundController.h"

#include <platform/data/FieldVisitor.h>

using namespace platform;

void BackgroundController::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("Target", Target);
    aVisitor.Field("PositionFactor", PositionFactor);
}

void BackgroundController::Start()
{
    Transform* target = Target.Get();
    followTarget = target != nullptr;
    if (!target)
        return;
    _startTargetPos = target->position();
    _deltaPosition = target->position() - transform().position();
}

void BackgroundController::LateUpdate()
{
    Transform* target = Target.Get();
    if (!followTarget || !target)
        return;
    const Vector3 p = target->position();
    // With PositionFactor 0.25 and a target 8 units from its start, the layer has moved 8 - 0.25 *
    // 8 = 6 units.
    transform().SetPosition(p - _deltaPosition - PositionFactor * (p - _startTargetPos));
}
