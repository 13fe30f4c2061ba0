// TouchStickController: the template joystick, kept in the Menu scenario. Its view is created under the
// UI root and stays where it is (not anchored, not hidden); Show fades it in 0.2 s later. Without its view
// resource (one error) it reads as a stick at rest. Main thread only.
#pragma once

#include "shell/registry/IController.h"

#include <framework/ISystem.h>
#include <platform/core/Math.h>
#include <platform/core/Ref.h>

#include <functional>

class TouchStickView;

class TouchStickController : public IController, public ISystem
{
public:
    static constexpr const char* kViewPath = "UI/TouchStickView/TouchStickView";

    void AddedToEngine() override;
    void RemovedFromEngine() override;
    void Show() override;
    void Hide() override;

    TouchStickController& SetEnable(bool aEnable);
    TouchStickController& SetVisible(bool aVisible);
    TouchStickController& Reset();
    TouchStickController& OnTouch(std::function<void()> aCallback);
    TouchStickController& OnRelease(std::function<void()> aCallback);
    platform::Vector2 Direction() const;
    float Angle() const;
    float Force() const;
    bool IsTouched() const;
    float StickOffset() const;
    void SetStickOffset(float aOffset);

    TouchStickView* View() const { return _view.Get(); }

private:
    platform::Ref<TouchStickView> _view;
};
