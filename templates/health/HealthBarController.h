// HealthBarController: the template health bars, kept in the Menu scenario. Callers request a bar per
// tracked character and update it with a value and a world position each frame; the view starts hidden
// (Show fades it in). Without its view resource (one error) every call does nothing and RequestBar gives
// -1. Main thread only.
#pragma once

#include "shell/registry/IController.h"
#include "templates/health/HealthBarView.h"

#include <framework/ISystem.h>
#include <platform/core/Ref.h>

namespace platform
{
class Camera;
}

class HealthBarController : public IController, public ISystem
{
public:
    static constexpr const char* kViewPath = "UI/HealthBarView/HealthBarView";

    void AddedToEngine() override;
    void RemovedFromEngine() override;
    void Show() override;
    void Hide() override;

    int RequestBar(HealthBarKind aKind);
    void ReleaseBar(int aIndex);
    void UpdateBarWorld(int aIndex, float aValue, const platform::Vector3& aWorldPosition);
    void SetPositionWorld(int aIndex, const platform::Vector3& aWorldPosition);
    void UpdateBar(int aIndex, float aValue, const platform::Vector3& aPosition);
    void SetPosition(int aIndex, const platform::Vector3& aPosition);
    platform::Vector3 WorldToUi(const platform::Vector3& aWorldPosition) const;

    HealthBarView* View() const { return _view.Get(); }

private:
    platform::Ref<HealthBarView> _view;
    platform::Ref<platform::Camera> _worldCamera;
};
