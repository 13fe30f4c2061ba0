// FailObject and FailMarker: the fail triggers of pendulum levels. A FailObject fails the level on
// contact with anything that is not a target; ragdoll parts fail it when they touch a FailMarker.
#pragma once

#include "actors/base/Markers.h"

#include <platform/core/Behaviour.h>

class FailObject : public platform::Behaviour
{
public:
    void OnCollisionEnter(const platform::Collision& aCollision) override;
};
