// IEggRotationControl: brings a tilted egg back upright.
#pragma once

#include <platform/core/Behaviour.h>
#include <platform/core/Event.h>
#include <platform/core/Math.h>
#include <platform/core/Ref.h>

#include <functional>
#include <utility>

namespace platform
{
class AudioSource;
class Collision;
class Rigidbody;
class Transform;
} // namespace platform

class IEggRotationControl
{
public:
    // Virtual, so an implementation can be destroyed correctly through a pointer to this
    // interface.
    virtual ~IEggRotationControl() = default;
    // Takes the transform by reference, so a caller must have a target before calling.
    virtual void Init(platform::Transform& aTarget) = 0;
    virtual void StartCorrectYRotation() = 0;
    virtual void Stop() = 0;
};
