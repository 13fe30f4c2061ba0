// FailObject and FailMarker: the fail triggers of pendulum levels. A FailObject fails the level on
// contact with anything that is not a target; ragdoll parts fail it when they touch a FailMarker.
#pragma once

#include "actors/base/DynamicMarker.h"
#include "actors/base/Ground.h"
#include "actors/base/MarkerIgnorPlatformTiggered.h"
#include "actors/base/Stick.h"
#include "actors/base/MarkSelector.h"
#include "actors/base/StaticObject.h"
#include "actors/base/TransformData.h"
#include "actors/base/Mover.h"
#include "actors/base/FailMarker.h"

#include <platform/core/Behaviour.h>

class FailObject : public platform::Behaviour
{
public:
    void OnCollisionEnter(const platform::Collision& aCollision) override;
};
