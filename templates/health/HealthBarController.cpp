#include "templates/health/HealthBarController.h"

#include "templates/health/HealthTypes.h"

#include "shell/ui/ScreenSupport.h"

#include <platform/input/Screen.h>
#include <platform/render/Camera.h>

#include <cmath>

void HealthBarController::AddedToEngine()
{
    _worldCamera = platform::Camera::main();
    screens::InjectSafely(this, "HealthBarController");
    EnsureHealthTypes();
    _view = screens::CreateTemplateView<HealthBarView>(kViewPath);
}

void HealthBarController::RemovedFromEngine()
{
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
    return view ? view->RequestBar(aKind) : -1;
}

void HealthBarController::ReleaseBar(int aIndex)
{
    if (HealthBarView* view = _view.Get())
        view->ReleaseBar(aIndex);
}

platform::Vector3 HealthBarController::WorldToUi(const platform::Vector3& aWorldPosition) const
{
    const platform::Camera* camera = _worldCamera.Get();
    if (camera == nullptr)
        camera = platform::Camera::main();
    const platform::Vector3 v = camera ? camera->WorldToViewportPoint(aWorldPosition) : platform::Vector3(0.5f);
    const platform::UIRoot* root = screens::FindUiRoot();
    const float rootHeight = root ? static_cast<float>(root->activeHeight()) : 1792.0f;
    const float sw = static_cast<float>(platform::Screen::width());
    const float sh = static_cast<float>(platform::Screen::height());
    const float w = std::ceil(rootHeight / sh * sw);
    const float h = std::ceil(rootHeight / sh * sh);
    return {v.x * w - w / 2.0f, v.y * h - h / 2.0f, 0.0f};
}

void HealthBarController::UpdateBarWorld(int aIndex, float aValue, const platform::Vector3& aWorldPosition)
{
    UpdateBar(aIndex, aValue, WorldToUi(aWorldPosition));
}

void HealthBarController::SetPositionWorld(int aIndex, const platform::Vector3& aWorldPosition)
{
    SetPosition(aIndex, WorldToUi(aWorldPosition));
}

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
