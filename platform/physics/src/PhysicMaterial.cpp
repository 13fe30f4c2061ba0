/*
 * Lists a physics material's friction and bounce settings for a field visitor, with the combine
 * modes given by name.
 */
#include "ComponentWorld.h"
#include "World.h"

#include <platform/core/GameObject.h>
#include <platform/core/Log.h>
#include <platform/core/Transform.h>
#include <platform/data/FieldVisitor.h>
#include <platform/physics/Collider.h>
#include <platform/physics/Joint.h>
#include <platform/physics/PhysicsWorld.h>
#include <platform/physics/Rigidbody.h>

#include <cmath>
#include <string>

namespace platform
{

using phys::FromBt;
using phys::IsFinite;
using phys::ToBt;

namespace
{
// Shared by frictionCombine and bounceCombine, so both accept the same four names. These strings
// are what the visitor is given for the modes; renaming one changes the name for both fields.
constexpr EnumEntry<PhysicMaterialCombine> kCombineNames[] = {
    {"Average", PhysicMaterialCombine::Average},
    {"Minimum", PhysicMaterialCombine::Minimum},
    {"Multiply", PhysicMaterialCombine::Multiply},
    {"Maximum", PhysicMaterialCombine::Maximum},
};
} // namespace

void PhysicMaterial::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("dynamicFriction", dynamicFriction);
    aVisitor.Field("staticFriction", staticFriction);
    aVisitor.Field("bounciness", bounciness);
    aVisitor.Field("frictionCombine", frictionCombine, kCombineNames);
    aVisitor.Field("bounceCombine", bounceCombine, kCombineNames);
}

} // namespace platform
