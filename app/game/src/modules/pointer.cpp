/*
 * Gives the engine's physics world a callback that fills a pointer ray from mouse button 0, the
 * mouse position and the main camera.
 */
#include "Module.h"

#include <platform/input/Input.h>
#include <platform/physics/PhysicsWorld.h>
#include <platform/render/Camera.h>
#include <platform/ui/UiSystem.h>

namespace game::modules
{
// Taps on colliders go through the main camera; a press the UI took stays with the UI.
extern const Module pointer{
    .name = "pointer",
    .install = [](platform::Engine& aEngine, const ModuleOptions&) {
        platform::PhysicsWorld::Of(aEngine).SetPointerSource([](platform::PointerRay& aPointer) {
            platform::Camera* camera = platform::Camera::main();
            // Without a main camera there is no ray to build, so the pointer is left unfilled.
            if (!camera)
                return false;
            aPointer.pressed = platform::Input::GetMouseButtonDown(0);
            aPointer.held = platform::Input::GetMouseButton(0);
            aPointer.released = platform::Input::GetMouseButtonUp(0);
            // Only the press is dropped; held and released still go through as read.
            if (platform::UiSystem* ui = platform::UiSystem::Current(); ui && ui->pressHeldByUi())
                aPointer.pressed = false;
            aPointer.ray = camera->ScreenPointToRay(platform::Input::mousePosition());
            // Clip planes at 1 and 101 give a reach of 100.
            aPointer.maxDistance = camera->farClipPlane - camera->nearClipPlane;
            // A layer has to be in both masks to stay in the result.
            aPointer.layerMask = camera->cullingMask & platform::Physics::DefaultRaycastLayers;
            return true;
        });
        return true;
    },
};
} // namespace game::modules
