/*
 * Turns one finger's press, drag and release into a direction and moves the stick's sprites to
 * match. Press claims the stick for a touch id, Drag adds up that finger's movement into _axis and
 * _dist, and the release zeroes _axis while Update shrinks _dist. SetUp runs from the first
 * Update, and ResetJoystickPosition and Reset do nothing before it. The widget's own position
 * holds the rest place, while the container carries the offset to the finger.
 */
#include "templates/stick/TouchStickView.h"

#include "shell/ui/ResizeScreenHandler.h"
#include "shell/ui/ScreenSupport.h"
#include "shell/ui/WidgetTweens.h"

#include <framework/A.h>
#include <framework/ZilDelayed.h>
#include <platform/core/GameObject.h>
#include <platform/core/Time.h>
#include <platform/data/FieldVisitor.h>
#include <platform/input/Input.h>
#include <platform/input/Screen.h>

#include <algorithm>
#include <cmath>

using platform::Ease;

void TouchStickView::InjectMembers(ZilInjectMembers<TouchStickView>& aMembers)
{
    aMembers.Field(&TouchStickView::ResizeHandler);
}

void TouchStickView::Awake()
{
    UIElement::Awake();
    // Written as a negation so that NaN is refused too. Drag and UpdateValue divide by radius
    // without checking it.
    if (!(radius > 0.0f))
    {
        A::Error("The touch stick's radius must be above 0 (it is " + std::to_string(radius) + "); " +
                     std::to_string(static_cast<int>(kDefaultRadius)) + " is used",
                 "[TouchStick]");
        radius = kDefaultRadius;
    }
}

float TouchStickView::UiWidth() const
{
    // With no handler the view assumes a canvas of 828 by 1792 units.
    return ResizeHandler ? ResizeHandler->Width() : 828.0f;
}

float TouchStickView::UiHeight() const
{
    return ResizeHandler ? ResizeHandler->Height() : 1792.0f;
}

platform::Transform* TouchStickView::Knob() const
{
    platform::UISprite* knob = sprStick.Get();
    return knob ? &knob->transform() : nullptr;
}

void TouchStickView::SetUp()
{
    if (_isInit)
        return;
    _isInit = true;
    screens::InjectSafely(this, "TouchStickView");
    // A new screen size moves the rest place, but not while a finger holds the stick; the release
    // works it out again.
    screens::FollowScreenSize(ResizeHandler, *this, [this](platform::Vector2, float) {
        if (!_isTouched)
            ResetJoystickPosition();
    });
    if (platform::UISprite* s = sprStick.Get())
        s->SetAlpha(maxAlpha);
    if (platform::UISprite* s = sprBackground.Get())
        s->SetAlpha(maxAlpha);
    _stickPos = platform::Vector3(0.0f);
    Reset();
    ResetJoystickPosition();
}

void TouchStickView::ResetJoystickPosition()
{
    if (!_isInit)
        return;
    _axis = platform::Vector2(0.0f);
    _tweenPosition.Kill();
    // The stick comes back to its rest place; it was under the finger.
    if (platform::Transform* c = container.Get())
        c->SetLocalPosition({0.0f, 0.0f, 0.0f});
    // Height is measured from the centre: an offset of 0.2 on 1792 units gives (0.2 - 0.5) * 1792
    // = -537.6.
    if (platform::UIWidget* w = Widget())
        _tweenPosition =
            UIWidgetExtension::DoPosition(*w, {0.0f, (_stickOffset - 0.5f) * UiHeight(), 0.0f}, 0.25f).SetEase(Ease::OutCubic);
    _isTouched = false;
}

void TouchStickView::SetStickOffset(float aOffset)
{
    // Stored even before SetUp, which then applies it through ResetJoystickPosition.
    _stickOffset = aOffset;
    ResetJoystickPosition();
}

void TouchStickView::Press(bool aPressed, int aTouchId, platform::Vector3 aPixel)
{
    if (!_isEnabled || ResizeHandler == nullptr)
        return;
    if (aPressed)
    {
        // A second finger can't take over a held stick.
        if (_isTouched)
            return;
        _tweenTotalAlpha.Kill();
        // A glide back to rest still running would move the widget away from under the finger.
        _tweenPosition.Kill();
        const float w = UiWidth(), h = UiHeight();
        const float sw = static_cast<float>(platform::Screen::width());
        const float sh = static_cast<float>(platform::Screen::height());
        // Pixels become UI units around the centre: on a screen 1080 wide and 828 units across,
        // pixel 810 gives 621 - 414 = 207.
        const platform::Vector3 screenPoint{aPixel.x / sw * w - w / 2.0f, aPixel.y / sh * h - h / 2.0f, aPixel.z};
        // The touch point in the view's own space, so the stick appears under the finger wherever the view rests.
        if (platform::Transform* c = container.Get())
            c->SetLocalPosition(screenPoint - transform().localPosition());
        // State is set before the event and callback run, so listeners already see a touched
        // stick.
        _isTouched = true;
        _currentTouchID = aTouchId;
        _deltaPos = platform::Vector2(0.0f);
        Over();
        if (!EventTouch.Empty())
            EventTouch.Raise();
        if (_touchCallback)
        {
            // Each callback serves one press. It is moved out and the member cleared before the
            // call, so it can register its successor from inside.
            auto callback = std::move(_touchCallback);
            _touchCallback = nullptr;
            callback();
        }
        return;
    }
    if (aTouchId != _currentTouchID || !_isTouched)
        return;
    _isTouched = false;
    // Zeroes the direction before listeners hear of the release; _dist is left for Update to
    // shrink.
    ResetJoystickPosition();
    Out();
    if (!EventRelease.Empty())
        EventRelease.Raise();
    if (_releaseCallback)
    {
        auto callback = std::move(_releaseCallback);
        _releaseCallback = nullptr;
        callback();
    }
}

void TouchStickView::Drag(int aTouchId, platform::Vector2 aDelta)
{
    if (!_isEnabled || aTouchId != _currentTouchID || !_isTouched)
        return;
    // The width ratio scales both axes, so a drag keeps its angle.
    const float factor = UiWidth() / static_cast<float>(platform::Screen::width());
    // The sum is not capped, so a finger 150 units out must come back 50 before a radius of 100
    // lets the knob move inward.
    _deltaPos = _deltaPos + aDelta * factor;
    const float a = std::atan2(_deltaPos.y, _deltaPos.x);
    _dist = std::min(std::sqrt(_deltaPos.x * _deltaPos.x + _deltaPos.y * _deltaPos.y), radius);
    if (platform::Transform* knob = Knob())
        knob->SetLocalPosition({std::cos(a) * _dist, std::sin(a) * _dist, 0.0f});
    // With radius 100, a drag of (30, 40) gives _dist 50 and an axis of (0.3, 0.4).
    _axis = platform::Vector2(std::cos(a), std::sin(a)) * (_dist / radius);
}

void TouchStickView::OnPress(bool aIsDown)
{
    Press(aIsDown, platform::UICamera::currentTouchID(), platform::Input::mousePosition());
}

void TouchStickView::OnDrag(platform::Vector2 aDelta)
{
    Drag(platform::UICamera::currentTouchID(), aDelta);
}

void TouchStickView::Update()
{
    SetUp();
    if (_isTouched)
        return;
    // At 0.02 s per frame this keeps 92 percent: 100, 92, then 84.64.
    _dist = _dist * (1.0f - 4.0f * platform::Time::deltaTime());
    if (platform::Transform* knob = Knob())
    {
        const platform::Vector3 p = knob->localPosition();
        // The direction is read back from the knob itself, because _axis is already zero after a
        // release. A centred knob has none and stays put.
        const float length = std::sqrt(p.x * p.x + p.y * p.y);
        const platform::Vector3 dir = length > 0.0f ? platform::Vector3(p.x / length, p.y / length, 0.0f) : platform::Vector3(0.0f);
        _stickPos = {dir.x * _dist, dir.y * _dist, p.z};
        knob->SetLocalPosition(_stickPos);
    }
}

float TouchStickView::Angle() const
{
    // Radians to degrees, in -180 to 180; a stick at rest reads 0.
    return std::atan2(_axis.y, _axis.x) * 57.295776f;
}

void TouchStickView::Over()
{
    if (!_isVisible || !_isEnabled)
        return;
    if (platform::UIWidget* w = Widget())
        _tweenTotalAlpha = UIWidgetExtension::DoAlpha(*w, 0.75f, 0.25f).SetEase(Ease::OutCubic);
}

void TouchStickView::Out()
{
    if (!_isVisible || !_isEnabled)
        return;
    if (platform::UIWidget* w = Widget())
        _tweenTotalAlpha = UIWidgetExtension::DoAlpha(*w, 0.1f, 0.5f).SetEase(Ease::InCubic);
}

void TouchStickView::Show()
{
    if (_isVisible)
        return;
    _isVisible = true;
    ResetJoystickPosition();
    // The delayed call may outlive the view, so the widget reference is tested first and
    // _isVisible, a member, is read only if it still lives. A Hide within the 0.2 s cancels the
    // fade this way.
    platform::Ref<platform::UIWidget> widget(Widget());
    ZilDelayed::Call(0.2f, [this, widget] {
        if (platform::UIWidget* w = widget.Get(); w != nullptr && _isVisible)
        {
            _tweenTotalAlpha.Kill();
            _tweenTotalAlpha = UIWidgetExtension::DoAlpha(*w, 1.0f, 0.1f).SetEase(Ease::OutCubic);
        }
    });
}

void TouchStickView::Hide()
{
    if (!_isVisible)
        return;
    _isVisible = false;
    // Frees a held stick and tells its listeners. As _isVisible is already false, Out starts no
    // fade against the one below.
    Press(false, _currentTouchID, platform::Input::mousePosition());
    _tweenTotalAlpha.Kill();
    if (platform::UIWidget* w = Widget())
        _tweenTotalAlpha = UIWidgetExtension::DoAlpha(*w, 0.0f, 0.1f).SetEase(Ease::InCubic);
}

void TouchStickView::SetEnable(bool aEnable)
{
    _isEnabled = aEnable;
    // Drops a held touch without raising EventRelease.
    if (!aEnable)
        Reset();
}

void TouchStickView::Reset()
{
    if (!_isInit)
        return;
    _origPosition = platform::Vector3(0.0f);
    if (platform::Transform* knob = Knob())
        knob->SetLocalPosition({0.0f, 0.0f, 0.0f});
    _dist = 0.0f;
    _isTouched = false;
    _stickPosition = platform::Vector2(0.0f);
    ResetJoystickPosition();
}

void TouchStickView::SetVisible(bool aVisible)
{
    // Fades the two sprites only; _isVisible and the widget's own alpha, which Show and Hide
    // drive, stay as they are.
    const float alpha = aVisible ? maxAlpha : 0.0f;
    if (platform::UISprite* s = sprBackground.Get())
        _tweenBackground = UIWidgetExtension::DoAlpha(*s, alpha, 0.1f);
    if (platform::UISprite* s = sprStick.Get())
        _tweenStick = UIWidgetExtension::DoAlpha(*s, alpha, 0.1f);
}

void TouchStickView::UpdateValue(platform::Vector2 aValue)
{
    _stickPosition = {(aValue.x - _origPosition.x) / radius, (aValue.y - _origPosition.y) / radius};
}

void TouchStickView::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("container", container);
    aVisitor.Field("sprStick", sprStick);
    aVisitor.Field("sprBackground", sprBackground);
    aVisitor.Field("maxAlpha", maxAlpha);
    aVisitor.Field("radius", radius);
}
