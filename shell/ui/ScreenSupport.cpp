/*
 * Finds the UI root, converts world points to its canvas, and prepares views and their layout for
 * the screens. Creating a view first makes sure the UI types are registered and then hands over to
 * the object factory. FollowScreenSize ties a layout function to the resize handler's reports and
 * runs it once straight away.
 */
#include "shell/ui/ScreenSupport.h"

#include "shell/registry/ObjectFactory.h"
#include "shell/ui/UiComponents.h"

#include <platform/core/Engine.h>
#include <platform/data/ComponentRegistry.h>
#include <platform/data/Instantiate.h>
#include <platform/data/Resources.h>
#include <platform/input/Screen.h>
#include <platform/render/Camera.h>

#include <cmath>

namespace screens
{

platform::UIRoot* FindUiRoot()
{
    if (ZilInjectContainer* container = ZilInject::Container())
    {
        // Asking first avoids an exception when the root is not registered. A failed or null
        // Resolve falls through to the scene search below.
        if (container->FindTypeData(typeid(platform::UIRoot)) != nullptr)
        {
            try
            {
                if (auto* root = container->Resolve<platform::UIRoot>())
                    return root;
            }
            catch (const ZilInjectError&)
            {
            }
        }
    }
    return platform::FindObjectOfType<platform::UIRoot>(true);
}

platform::Vector3 WorldToUi(const platform::Camera* aCamera, const platform::Vector3& aWorldPosition)
{
    const platform::Camera* camera = aCamera != nullptr ? aCamera : platform::Camera::main();
    const platform::Vector3 v = camera ? camera->WorldToViewportPoint(aWorldPosition) : platform::Vector3(0.5f);
    const platform::UIRoot* root = FindUiRoot();
    const float rootHeight = root ? static_cast<float>(root->activeHeight()) : 1792.0f;
    const float screenWidth = static_cast<float>(platform::Screen::width());
    const float screenHeight = static_cast<float>(platform::Screen::height());
    // Rounds up as ResizeScreenHandler::Compute does, so positions match the reported canvas size.
    // On a 414 x 896 screen with root height 1792 the canvas is 828 x 1792, and viewport point
    // (0.75, 0.5) becomes (207, 0).
    const float w = std::ceil(rootHeight / screenHeight * screenWidth);
    const float h = std::ceil(rootHeight / screenHeight * screenHeight);
    return {v.x * w - w / 2.0f, v.y * h - h / 2.0f, 0.0f};
}

void EnsureUiTypes()
{
    // A game that has not registered the screens' view types yet still gets its cover and buttons.
    platform::ComponentRegistry* registry = platform::ComponentRegistry::Current();
    // TransitionView stands for the whole set: if it is registered, nothing more is added.
    if (registry != nullptr && registry->Find("TransitionView") == nullptr)
        RegisterShellUiComponents(*registry);
}

platform::GameObject* CreateViewObject(std::string_view aPath, platform::Transform* aParent)
{
    EnsureUiTypes();
    // The factory logs the missing or broken resource with its path.
    return ObjectFactory::CreateObject(aPath, aParent);
}

} // namespace screens

#include "shell/ui/ResizeScreenHandler.h"

namespace screens
{

void FollowScreenSize(ResizeScreenHandler*& aHandler, const platform::Object& aOwner,
                      std::function<void(platform::Vector2, float)> aUpdate)
{
    if (aHandler == nullptr)
        aHandler = platform::FindObjectOfType<ResizeScreenHandler>(true);
    // Nothing is subscribed in this case, so the layout keeps the design size until the caller
    // asks again.
    if (aHandler == nullptr)
    {
        aUpdate(platform::Vector2(828.0f, 1792.0f), 1.0f);
        return;
    }
    // Passed as a copy because aUpdate is still needed for the immediate call on the next line.
    // That call is needed because subscribing does not replay the last report.
    aHandler->OnResizeEvent(aUpdate, &aOwner);
    aUpdate(platform::Vector2(aHandler->Width(), aHandler->Height()), aHandler->Scale());
}

} // namespace screens
