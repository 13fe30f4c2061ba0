// Port: a door on a spring hinge. Closed, its body is kinematic and the lock shows; opened (OpenOnStart or
// Activate) it turns dynamic, gets one push of OpenImpuls straight up and swings; when the door itself
// reaches its stop trigger the spring goes off and the CameraMover on the door hands the camera on.
// Taking the port's key changes nothing. A level opens it with the message "Activate" (a switch's call).
#pragma once

#include "actors/base/ActiveObject.h"

#include <platform/core/Event.h>
#include <platform/core/Math.h>
#include <platform/core/Ref.h>

namespace platform
{
class Collider;
class MeshRenderer;
class Transform;
} // namespace platform

class PhysicTrigger;

class Port : public ActiveObject
{
public:
    // ---- editor fields ----
    platform::Ref<PhysicTrigger> PhysicTriggerRef;
    float OpenImpuls = 300.0f;
    platform::Ref<platform::Behaviour> GoldKeyRef; // the GoldKey
    platform::Ref<platform::MeshRenderer> myMeshRenderer;
    platform::Ref<platform::Transform> KeyTarget;
    platform::Ref<platform::Transform> Lock;
    bool OpenOnStart = false;
    platform::Color MatOpen{0.45f, 0.8f, 0.45f, 1.0f};
    platform::Color MatClose{0.75f, 0.35f, 0.3f, 1.0f};

    bool IsSettled() const { return _settled; }

    void Activate() override;
    void Deactivate() override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void OnStop(platform::Collider* aOther);

    platform::EventSubscription _stop = 0;
    bool _settled = false;
};
