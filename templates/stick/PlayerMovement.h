// PlayerMovement: the demo player. It walks on the ground plane as the touch stick points (turned by the
// main camera's rotation), movementSpeed units per second, and carries a player health bar above it.
// It finds the stick and the health bars in the Menu scenario on its first frame; without them it stands
// still (one warning). Health is lowered by the demo hazards. Main thread only.
#pragma once

#include <platform/core/Behaviour.h>
#include <platform/core/Math.h>
#include <platform/core/Ref.h>

namespace platform
{
class Rigidbody;
}
class HealthBarController;
class TouchStickController;

class PlayerMovement : public platform::Behaviour
{
public:
    // ---- editor fields ----
    float movementSpeed = 2.8f;
    platform::Vector3 healthBarOffset{0.0f, 0.75f, 0.0f};
    platform::Ref<platform::Transform> target;

    float Health = 100.0f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

    int HealthBarIndex() const { return _healthBarIndex; }

private:
    platform::Ref<platform::Rigidbody> _body;
    TouchStickController* _controller = nullptr;
    HealthBarController* _healthBarController = nullptr;
    int _healthBarIndex = -1;
};
