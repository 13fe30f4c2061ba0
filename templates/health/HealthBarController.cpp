/*
 * Passes bar requests and updates on to a HealthBarView, created when the controller is added to
 * the engine and destroyed when it is removed. The World calls convert their point to UI space and
 * then go through the plain ones.
 */
#include "templates/health/HealthBarController.h"

#include "templates/health/HealthTypes.h"

#include "shell/ui/ScreenSupport.h"

#include <platform/render/Camera.h>

#include <cmath>

void HealthBarController::AddedToEngine()
{
    // Taken once, so WorldToUi keeps using this camera even if another becomes the main one later.
    _worldCamera = platform::Camera::main();
    screens::InjectSafely(this, "HealthBarController");
    EnsureHealthTypes();
    _view = screens::CreateTemplateView<HealthBarView>(kViewPath);
}

void HealthBarController::RemovedFromEngine()
{
    // Destroys the whole object, not just the component; clearing the reference then makes later
    // calls find no view.
    if (HealthBarView* view = _view.Get())
        platform::Object::Destroy(&view->gameObject());
    _view = nullptr;
}

void HealthBarController::Show()
{
    if (HealthBarView* view = _view.Get())
        view->Show();
}

void HealthBarController::Hide()
{
    if (HealthBarView* view = _view.Get())
        view->Hide();
}

int HealthBarController::RequestBar(HealthBarKind aKind)
{
    HealthBarView* view = _view.Get();
    // A caller may pass the -1 back to the other calls: the view finds no bar for it and ignores
    // it.
    return view ? view->RequestBar(aKind) : -1;
}

void HealthBarController::ReleaseBar(int aIndex)
{
    if (HealthBarView* view = _view.Get())
        view->ReleaseBar(aIndex);
}

platform::Vector3 HealthBarController::WorldToUi(const platform::Vector3& aWorldPosition) const
{
    return screens::WorldToUi(_worldCamera.Get(), aWorldPosition);
}

void HealthBarController::UpdateBarWorld(int aIndex, float aValue, const platform::Vector3& aWorldPosition)
{
    UpdateBar(aIndex, aValue, WorldToUi(aWorldPosition));
}

void HealthBarController::SetPositionWorld(int aIndex, const platform::Vector3& aWorldPosition)
{
    SetPosition(aIndex, WorldToUi(aWorldPosition));
}

// Expects aPosition in UI space already, as it becomes the bar's local position unchanged.
void HealthBarController::UpdateBar(int aIndex, float aValue, const platform::Vector3& aPosition)
{
    if (HealthBarView* view = _view.Get())
        view->UpdateBar(aIndex, aValue, aPosition);
}

void HealthBarController::SetPosition(int aIndex, const platform::Vector3& aPosition)
{
    if (HealthBarView* view = _view.Get())
        view->SetPosition(aIndex, aPosition);
}
