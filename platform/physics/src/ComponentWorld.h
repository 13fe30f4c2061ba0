// The world a physics component's object lives in, for the component files.
#pragma once

#include "World.h"

#include <platform/core/GameObject.h>
#include <platform/physics/PhysicsWorld.h>

namespace platform
{

inline phys::World& WorldOf(const Component& aComponent)
{
    return PhysicsWorld::Of(aComponent.gameObject().engine()).impl();
}

} // namespace platform
