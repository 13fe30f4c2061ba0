// What the template screens share to find their place in the boot scene and to build their views.
//
// The screens are created under the UI root. The boot registers the UI root in the injection container;
// until it does (tests, a scene opened without the boot) the first UI root of the loaded scenes serves.
// A view resource that is missing, broken or lacks its view component makes that one screen unavailable
// with one error naming the path; the caller goes on without a view.
// Main thread only.
#pragma once

#include "shell/ui/UIElement.h"

#include <framework/A.h>
#include <framework/ZilInject.h>
#include <platform/core/GameObject.h>
#include <platform/ui/Widgets.h>

#include <string>
#include <string_view>
#include <functional>

namespace platform
{
class Camera;
}

namespace screens
{

// The UI root the screens live under, or null (logged by the caller).
platform::UIRoot* FindUiRoot();

// A world point on the UI root's canvas (origin in the middle, the root's height in canvas units; 1792
// without a root), as aCamera sees it, or the main camera when aCamera is null; the canvas middle
// without either. Screens that put a widget over the world use it.
platform::Vector3 WorldToUi(const platform::Camera* aCamera, const platform::Vector3& aWorldPosition);

// Fills aObject's injected members. A partner the container does not hold is one logged warning, and
// the members it could not fill stay as they were.
template <class T>
void InjectSafely(T* aObject, std::string_view aWho)
{
    try
    {
        ZilInject::Inject(aObject);
    }
    catch (const ZilInjectError& aError)
    {
        A::Warning(std::string(aWho) + ": injection failed: " + aError.what(), "[Screens]");
    }
}

// Registers the UI base types (buttons, the cover, the spinner) with the current registry when the game
// has not registered them yet, so that their view resources load.
void EnsureUiTypes();

// Instantiates the view resource at aPath (content/resources/PATH.json) under aParent, without keeping
// the world position, and returns its T (on the root, else the first among its children). Null after one
// logged error naming the path when the resource is missing, broken or has no T; nothing is left behind.
platform::GameObject* CreateViewObject(std::string_view aPath, platform::Transform* aParent);
template <class T>
T* CreateView(std::string_view aPath, platform::Transform* aParent)
{
    platform::GameObject* go = CreateViewObject(aPath, aParent);
    if (go == nullptr)
        return nullptr;
    T* view = go->GetComponent<T>();
    if (view == nullptr)
        view = go->GetComponentInChildren<T>(true);
    if (view == nullptr)
    {
        A::Error("The view resource `" + std::string(aPath) + "` does not hold its view; the screen is unavailable",
                 "[Screens]");
        platform::Object::Destroy(go);
        return nullptr;
    }
    return view;
}

// The template controller's view: created from aPath under the UI root, anchored to cover the root and
// reach 10 units beyond each edge, and (unless aStayActive) deactivated. Null after one logged error.
template <class T>
T* CreateTemplateView(std::string_view aPath, bool aStayActive = false)
{
    platform::UIRoot* root = FindUiRoot();
    if (root == nullptr)
    {
        A::Error("No UI root to put `" + std::string(aPath) + "` under; the screen is unavailable", "[Screens]");
        return nullptr;
    }
    T* view = CreateView<T>(aPath, &root->transform());
    if (view == nullptr)
        return nullptr;
    view->SetAnchor(root->transform(), -10.0f, 10.0f, 10.0f, -10.0f);
    if (!aStayActive)
        view->SetActive(false);
    return view;
}

} // namespace screens

class ResizeScreenHandler;

namespace screens
{
// A view's layout step: aHandler (injected, else the scene's handler) is stored back, aUpdate is
// subscribed to its resize reports for the life of aOwner and run once now with the handler's current
// size (the design size without a handler).
void FollowScreenSize(ResizeScreenHandler*& aHandler, const platform::Object& aOwner,
                      std::function<void(platform::Vector2, float)> aUpdate);
} // namespace screens
