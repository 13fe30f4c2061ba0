/*
 * Pointer handlers and code-driven calls share Press and Release, and the _held flag pairs each
 * press with one release. Start must run first, because it measures the rest scale from which the
 * pressed scale is derived. Press and Release tween towards those scales, while OnDisable ends an
 * interrupted press at once.
 */
#include "meta/widgets/BaseButton.h"

#include "meta/widgets/MetaSound.h"

#include <platform/core/GameObject.h>
#include <platform/core/Transform.h>
#include <platform/data/FieldVisitor.h>
#include <platform/tween/TweenShortcuts.h>

platform::Event<> BaseButton::EventDown;
platform::Event<> BaseButton::EventUp;

void BaseButton::Start()
{
    // Only x is read, so the scale is taken as uniform; a rest scale of 0.8 with the factor 1.1
    // gives 0.88 while held.
    _upScale = transform().localScale().x;
    _downScale = _upScale * _koeffDownScale;
    _started = true;
}

void BaseButton::OnDisable()
{
    if (!_held)
        return;
    // Hidden or destroyed while held: the release will never come through the pointer.
    _held = false;
    platform::Tweens::Kill(&transform());
    transform().SetLocalScale(platform::Vector3(_upScale));
    EventUp.Raise();
}

void BaseButton::OnPointerDown(platform::PointerEventData&)
{
    Press();
}

void BaseButton::OnPointerUp(platform::PointerEventData&)
{
    Release();
}

void BaseButton::Press()
{
    if (!_started || _held || !isActiveAndEnabled())
        return;
    _held = true;
    TweenScale(_downScale);
    EventDown.Raise();
}

void BaseButton::Release()
{
    if (!_started || !_held)
        return;
    _held = false;
    TweenScale(_upScale);
    if (!MuteSound)
        MetaSound::Play("ButtonTap");
    EventUp.Raise();
}

void BaseButton::TweenScale(float aScale)
{
    // A quick tap releases in mid-swell; killing the earlier tween keeps two from driving the same
    // scale.
    platform::Tweens::Kill(&transform());
    platform::DoScale(transform(), aScale, kPressSeconds).SetUpdate(true);
}

void BaseButton::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("MuteSound", MuteSound);
    aVisitor.Field("_koeffDownScale", _koeffDownScale);
}
