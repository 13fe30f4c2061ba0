// BaseButton: press feedback for any canvas button. While held it swells to 1.1 times its rest scale (a
// 0.15 s real-time tween, so it answers under a modal popup at time scale 0); on release it shrinks back
// and plays "ButtonTap" unless muted. The static EventDown / EventUp tell the line drawing that a button
// holds the pointer, so a touch on a button does not also draw.
//
// Up is raised exactly once for every Down: a button hidden or destroyed while held raises it from
// OnDisable and snaps back to its rest scale, so drawing is never left paused. Presses before the first
// frame (Start) are ignored.
#pragma once

#include <platform/core/Behaviour.h>
#include <platform/core/Event.h>
#include <platform/ui/PointerEvents.h>

class BaseButton : public platform::Behaviour, public platform::IPointerDownHandler, public platform::IPointerUpHandler
{
public:
    static platform::Event<> EventDown;
    static platform::Event<> EventUp;

    bool MuteSound = false;

    static constexpr float kPressSeconds = 0.15f;

    void Start() override;
    void OnDisable() override;
    void OnPointerDown(platform::PointerEventData& aEvent) override;
    void OnPointerUp(platform::PointerEventData& aEvent) override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

    // The same steps as a pointer (for code-driven presses and tests).
    void Press();
    void Release();

    bool IsHeld() const { return _held; }
    float UpScale() const { return _upScale; }
    float DownScale() const { return _downScale; }

private:
    void TweenScale(float aScale);

    float _koeffDownScale = 1.1f;
    float _upScale = 1.0f;
    float _downScale = 1.0f;
    bool _started = false;
    bool _held = false;
};
