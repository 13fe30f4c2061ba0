// StaticObjectController: on its first frame tags every direct child of its object as StaticObject.
// DefaultLevelObject: a prop's answer to a bomb blast (may be pushed; may turn dynamic).
#pragma once

#include "actors/base/IBlastReact.h"

#include <platform/core/Behaviour.h>
#include <platform/core/Ref.h>

namespace platform
{
class Rigidbody;
}

class StaticObjectController : public platform::Behaviour
{
public:
    void Start() override;
};

class DefaultLevelObject : public platform::Behaviour, public IBlastReact
{
public:
    // ---- editor fields ----
    bool AllowReactOnBlast = true;
    bool CreateDynamicOnBlast = false;

    bool AllowOutsideBlastForce() const override { return AllowReactOnBlast; }
    void SetAllowOutsideBlastForce(bool aAllow) override { AllowReactOnBlast = aAllow; }
    // With CreateDynamicOnBlast the body stops being kinematic (the blast's push then moves it).
    void OutsideBlastReaction() override;

    void Start() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    platform::Ref<platform::Rigidbody> _body;
};
