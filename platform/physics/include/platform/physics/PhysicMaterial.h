// Surface properties of a collider: friction and bounciness.
//
// Values are taken when the collider's shape is built (call MarkShapeDirty after writing them directly) and
// apply to contacts that start after that. Friction is the
// Coulomb coefficient (0 = ice, usually 0.4-1); bounciness 0 (no bounce) to 1 (elastic). Two colliders
// combine their values by the larger-ranked combine mode of the two (Average < Minimum < Multiply <
// Maximum). A collider without a material uses the defaults below.
#pragma once

#include <platform/data/FieldVisitor.h>
#include <platform/data/Preset.h>

namespace platform
{

enum class PhysicMaterialCombine
{
    Average,
    Minimum,
    Multiply,
    Maximum,
};

class PhysicMaterial : public Preset
{
public:
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

    void VisitFields(FieldVisitor& aVisitor) override;
};

} // namespace platform
