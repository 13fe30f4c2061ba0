/*
 * Drives the demo player from the touch stick and keeps its health bar above it. Start looks up
 * both controllers once and requests a bar; Update then uses the kept pointers each frame, and
 * OnDestroy gives the bar back. Either controller may be null, and the other half still works.
 */
#include "templates/stick/PlayerMovement.h"

#include "templates/health/HealthBarController.h"
#include "templates/stick/TouchStickController.h"

#include "shell/boot/BootScene.h"
#include "shell/screens/MenuLookup.h"

#include <framework/A.h>
#include <platform/core/GameObject.h>
#include <platform/data/FieldVisitor.h>
#include <platform/physics/Rigidbody.h>
#include <platform/render/Camera.h>

void PlayerMovement::Awake()
{
    _body = gameObject().GetComponent<platform::Rigidbody>();
}

void PlayerMovement::Start()
{
    // Opened alone, the scene is about to make way for the boot, which brings it back.
    if (!BootScene::Loaded())
        return;
    _controller = screens::FindInMenu<TouchStickController>();
    _healthBarController = screens::FindInMenu<HealthBarController>();
    if (_controller == nullptr || _healthBarController == nullptr)
        A::Warning("The demo player needs the touch stick and the health bars in the Menu scenario", "[Demo]");
    if (_healthBarController != nullptr)
        _healthBarIndex = _healthBarController->RequestBar(HealthBarKind::Player);
}

void PlayerMovement::Update()
{
    // Health of 100 is a full bar, so 65 is sent as 0.65.
    if (_healthBarController != nullptr)
        _healthBarController->UpdateBarWorld(_healthBarIndex, Health / 100.0f, transform().position() + healthBarOffset);
    platform::Rigidbody* body = _body.Get();
    if (body == nullptr)
        return;
    const platform::Vector2 direction = _controller ? _controller->Direction() : platform::Vector2(0.0f);
    platform::Vector3 move{direction.x, 0.0f, direction.y};
    if (platform::Camera* camera = platform::Camera::main())
        move = camera->transform().rotation() * move;
    // The vertical part left by the camera's tilt is dropped, and y velocity is written as 0 every
    // frame.
    body->SetVelocity({move.x * movementSpeed, 0.0f, move.z * movementSpeed});
}

void PlayerMovement::OnDestroy()
{
    // The controller may have gone before the player, so the stored pointer is only compared with
    // a fresh lookup before it is used.
    if (_healthBarController != nullptr && screens::FindInMenu<HealthBarController>() == _healthBarController)
        _healthBarController->ReleaseBar(_healthBarIndex);
}

void PlayerMovement::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("movementSpeed", movementSpeed);
    aVisitor.Field("healthBarOffset", healthBarOffset);
    aVisitor.Field("target", target);
}
