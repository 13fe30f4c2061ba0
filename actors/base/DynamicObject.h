// DynamicObject: a loose prop of the level (a rigid body) that the dynamic-object controller looks after.
// MetallObject and WoodObject only say which kind of prop it is.
#pragma once

#include "actors/base/ActiveObject.h"

#include <platform/core/Ref.h>
#include <platform/physics/Rigidbody.h>

class DynamicObject : public ActiveObject
{
public:
    platform::Rigidbody* Rigidbody() const { return _rigidbody.Get(); }
    void SetRigidbody(platform::Rigidbody* aBody) { _rigidbody.Reset(aBody); }

    // The base step, then takes the body on the same object (none when absent).
    void Initialize() override;

private:
    platform::Ref<platform::Rigidbody> _rigidbody;
};

class MetallObject : public DynamicObject
{
};

class WoodObject : public DynamicObject
{
};
