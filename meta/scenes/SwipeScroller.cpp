/*
 * Polls the pointer in Update and turns it into vertical motion of one object. A press stops
 * running tweens and arms the glide, held frames move the object by the pointer's delta, and a
 * release either snaps it back into bounds or leaves the last delta to decay over idle frames.
 * SwipeUIScroller reuses this loop and overrides only the position, move, tween, kill and unit
 * methods, so those have to agree on one coordinate and one tween target.
 */
#include "meta/scenes/SwipeScroller.h"

#include <framework/A.h>
#include <platform/core/GameObject.h>
#include <platform/core/Transform.h>
#include <platform/data/FieldVisitor.h>
#include <platform/input/Input.h>
#include <platform/input/Screen.h>
#include <platform/tween/Tween.h>
#include <platform/tween/TweenShortcuts.h>
#include <platform/ui/Canvas.h>
#include <platform/ui/RectTransform.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
constexpr float kSnapSeconds = 0.2f;

float ScreenHeight()
{
    // The height divides pointer deltas, so a height of 0 is replaced by 1 to avoid a division by
    // zero.
    return platform::Screen::height() > 0 ? static_cast<float>(platform::Screen::height()) : 1.0f;
}
} // namespace

void SwipeScroller::Activate()
{
    KillTweens();
    _needSlowdown = false;
    _isActive = true;
}

void SwipeScroller::Deactivate()
{
    _isActive = false;
    KillTweens();
    _needSlowdown = false;
}

// Only the tweens stop here; the active flag and the armed glide stay as they are, unlike in
// Deactivate.
void SwipeScroller::OnDisable()
{
    KillTweens();
}

// The value is taken as given, without clamping it to ClampYPosition.
void SwipeScroller::SetPosition(float aNewPosY)
{
    if (_isActive)
        MoveY(aNewPosY);
}

float SwipeScroller::PositionY() const
{
    return transform().position().y;
}

void SwipeScroller::MoveY(float aY)
{
    platform::Vector3 position = transform().position();
    position.y = aY;
    transform().SetPosition(position);
}

void SwipeScroller::TweenY(float aY, float aSeconds)
{
    platform::DoMoveY(transform(), aY, aSeconds).SetEase(platform::Ease::InOutFlash);
}

// Tweens are found by their target, so TweenY has to animate the same object that is passed here.
void SwipeScroller::KillTweens()
{
    platform::Tweens::Kill(&transform());
}

float SwipeScroller::UnitsPerScreen() const
{
    // A canvas object's world y is in screen pixels; anything else moves in world units.
    return gameObject().GetComponent<platform::RectTransform>() != nullptr ? ScreenHeight() : 1.0f;
}

// A magnitude below 1 shrinks the delta; anything else, NaN included, yields 0. The error is
// logged once per object because this runs in every gliding frame.
float SwipeScroller::GlideFactor()
{
    if (std::fabs(SlowDownKoeffOnUp) < 1.0f)
        return SlowDownKoeffOnUp;
    if (!_warned)
    {
        _warned = true;
        A::Error("SwipeScroller on `" + gameObject().name() + "`: SlowDownKoeffOnUp " + std::to_string(SlowDownKoeffOnUp) +
                     " never slows down; taken as 0",
                 "[SwipeScroller]");
    }
    return 0.0f;
}

void SwipeScroller::Update()
{
    if (!_isActive)
        return;
    const float y = platform::Input::mousePosition().y;
    if (platform::Input::GetMouseButtonDown(0))
    {
        // Deltas start from the press point, so the first held frame does not jump by the distance
        // from an earlier touch.
        _lastY = y;
        KillTweens();
        _needSlowdown = true;
        _distSwipeMoved = 0.0f;
        EventDown.Raise();
    }
    else if (platform::Input::GetMouseButton(0))
    {
        // On a 2000 pixel screen a 100 pixel move gives 0.05; with ScaleFactor 1 a canvas object
        // then moves 0.05 * 2000 = 100 pixels, any other object 0.05 units.
        _deltaY = (y - _lastY) / ScreenHeight();
        _lastY = y;
        const float step = ScaleFactor * _deltaY;
        MoveY(PositionY() + step * UnitsPerScreen());
        // Absolute steps add up, so 0.1 one way and 0.1 back count as 0.2, not 0.
        _distSwipeMoved += std::fabs(step);
        EventSwipe.Raise(step, _distSwipeMoved);
    }
    else if (platform::Input::GetMouseButtonUp(0))
    {
        _distSwipeMoved = 0.0f;
        KillTweens();
        const float at = PositionY();
        if (at > ClampYPosition.y || at < ClampYPosition.x)
        {
            TweenY(at > ClampYPosition.y ? ClampYPosition.y : ClampYPosition.x, kSnapSeconds);
            // A glide left armed would write the position in the next frames and fight the snap
            // tween.
            _needSlowdown = false;
        }
        EventUp.Raise();
    }
    else if (_deltaY != 0.0f)
    {
        // With a factor of 0.9 a delta of 0.05 becomes 0.045, then 0.0405; with 0 the glide ends
        // in its first idle frame.
        _deltaY *= GlideFactor();
        if (_needSlowdown)
        {
            // std::clamp requires low <= high, so the bounds are sorted in case they were set the
            // other way round.
            const float low = std::min(ClampYPosition.x, ClampYPosition.y);
            const float high = std::max(ClampYPosition.x, ClampYPosition.y);
            MoveY(std::clamp(PositionY() + _deltaY * UnitsPerScreen(), low, high));
        }
    }
}

// ClampYPosition is not visited, so it stays {0, 0} until code sets it.
void SwipeScroller::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("SlowDownKoeffOnUp", SlowDownKoeffOnUp);
    aVisitor.Field("ScaleFactor", ScaleFactor);
}

// ---------------------------------------------------------------- SwipeUIScroller

void SwipeUIScroller::Activate()
{
    if (gameObject().GetComponent<platform::RectTransform>() == nullptr)
        A::Error("SwipeUIScroller on `" + gameObject().name() + "` needs a RectTransform", "[SwipeScroller]");
    SwipeScroller::Activate();
}

float SwipeUIScroller::PositionY() const
{
    const auto* rect = gameObject().GetComponent<platform::RectTransform>();
    return rect ? rect->anchoredPosition.y : 0.0f;
}

void SwipeUIScroller::MoveY(float aY)
{
    if (auto* rect = gameObject().GetComponent<platform::RectTransform>())
        rect->anchoredPosition.y = aY;
}

// The rectangle is set as the tween's target because KillTweens looks it up by that; otherwise a
// press could not stop the snap.
void SwipeUIScroller::TweenY(float aY, float aSeconds)
{
    auto* rect = gameObject().GetComponent<platform::RectTransform>();
    if (rect == nullptr)
        return;
    // The rectangle may be destroyed while the tween runs; through the Ref the getter then returns
    // 0 and the setter skips its write.
    platform::Ref<platform::RectTransform> ref(rect);
    platform::Tweens::To<float>([ref] { return ref.Get() ? ref.Get()->anchoredPosition.y : 0.0f; },
                                [ref](float aValue) {
                                    if (platform::RectTransform* r = ref.Get())
                                        r->anchoredPosition.y = aValue;
                                },
                                aY, aSeconds)
        .SetTarget(rect)
        .SetEase(platform::Ease::InOutFlash);
}

void SwipeUIScroller::KillTweens()
{
    platform::Tweens::Kill(gameObject().GetComponent<platform::RectTransform>());
}

float SwipeUIScroller::UnitsPerScreen() const
{
    // Canvas units per screen height: the pixels over the canvas's scale factor.
    const platform::Canvas* canvas = gameObject().GetComponentInParent<platform::Canvas>(true);
    // A missing canvas or a scale of 0 counts as 1, which keeps the division valid. At 2000 pixels
    // and scale 2 the result is 1000 canvas units.
    const float scale = canvas && canvas->appliedScaleFactor() > 0.0f ? canvas->appliedScaleFactor() : 1.0f;
    return ScreenHeight() / scale;
}
