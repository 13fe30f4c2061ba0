// TouchStickView: the floating on-screen joystick. A press anywhere on its area brings the stick under the
// finger; dragging moves the knob up to `radius` from the centre and sets Direction (length 0..1); on
// release the stick goes back to its rest place (StickOffset of the UI height up from the bottom), its
// Direction is zero at once and the knob glides back to the centre. Only the finger that took the stick
// moves or frees it. A `radius` of 0 or less is refused when the view loads (one error; the default
// stays). Main thread only.
#pragma once

#include "shell/ui/UIElement.h"

#include <framework/ZilInject.h>
#include <platform/core/Event.h>
#include <platform/tween/Tween.h>
#include <platform/ui/PointerEvents.h>

#include <functional>

class ResizeScreenHandler;

class TouchStickView : public UIElement, public platform::IWidgetEvents
{
public:
    static constexpr float kDefaultRadius = 100.0f;
    using TouchStickViewDelegate = std::function<void()>;

    platform::Event<> EventTouch;
    platform::Event<> EventRelease;

    // ---- editor fields ----
    platform::Ref<platform::Transform> container;
    platform::Ref<platform::UISprite> sprStick;
    platform::Ref<platform::UISprite> sprBackground;
    float maxAlpha = 0.4f;
    float radius = kDefaultRadius;

    ResizeScreenHandler* ResizeHandler = nullptr;
    static void InjectMembers(ZilInjectMembers<TouchStickView>& aMembers);

    void Show();
    void Hide();
    void SetEnable(bool aEnable);
    void SetVisible(bool aVisible);
    void Reset();
    void OnTouch(TouchStickViewDelegate aCallback) { _touchCallback = std::move(aCallback); }
    void OnRelease(TouchStickViewDelegate aCallback) { _releaseCallback = std::move(aCallback); }
    void UpdateValue(platform::Vector2 aValue);

    platform::Vector2 Direction() const { return _axis; }
    float Angle() const;
    float Distance() const { return radius > 0.0f ? _dist / radius : 0.0f; }
    bool IsTouched() const { return _isTouched; }
    bool IsVisible() const { return _isVisible; }
    bool IsEnabled() const { return _isEnabled; }
    float StickOffset() const { return _stickOffset; }
    void SetStickOffset(float aOffset);
    platform::Vector2 StickPosition() const { return _stickPosition; }

    // The toolkit's events, also the way tests press and drag: a press or release by touch aTouchId at
    // aPixel, a drag by aDelta pixels.
    void Press(bool aPressed, int aTouchId, platform::Vector3 aPixel);
    void Drag(int aTouchId, platform::Vector2 aDelta);
    void OnPress(bool aIsDown) override;
    void OnDrag(platform::Vector2 aDelta) override;

    void Awake() override;
    void Update() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void SetUp();
    void ResetJoystickPosition();
    void Over();
    void Out();
    float UiWidth() const;
    float UiHeight() const;
    platform::Transform* Knob() const;

    TouchStickViewDelegate _touchCallback, _releaseCallback;
    platform::Vector3 _origPosition{0.0f};
    platform::Vector3 _stickPos{0.0f};
    float _dist = 0.0f;
    platform::Vector2 _axis{0.0f};
    bool _isTouched = false;
    bool _isVisible = false;
    bool _isEnabled = true;
    platform::Vector2 _deltaPos{0.0f};
    int _currentTouchID = 0;
    bool _isInit = false;
    float _stickOffset = 0.2f;
    platform::Vector2 _stickPosition{0.0f};
    platform::Tween _tweenTotalAlpha, _tweenStick, _tweenBackground, _tweenPosition;
};
