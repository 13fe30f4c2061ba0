// BackgroundController: a parallax layer. From its first frame it follows Target by (1 - PositionFactor)
// of the target's travel: 1 stays put, 0 moves with the target, 0.5 moves half as far. Without a target
// it stays where it is.
#pragma once

#include "actors/base/ActiveObject.h"

#include <platform/core/Math.h>
#include <platform/core/Ref.h>
#include <platform/core/Transform.h>

class BackgroundController : public ActiveObject
{
public:
    platform::Ref<platform::Transform> Target;
    float PositionFactor = 1.0f;

    void Start() override;
    void LateUpdate() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    bool followTarget = false;
    platform::Vector3 _deltaPosition{0.0f};
    platform::Vector3 _startTargetPos{0.0f};
};
