/*
 * Turns pointer callbacks and polled mouse state into events for subscribers. The two forwarding
 * classes keep no state, while SwipeYDetector carries the last position and delta from one Update
 * to the next, so the press frame must set the base that the held frames measure from.
 */
#include "actors/base/PointerDetectors.h"

#include <framework/A.h>
#include <platform/core/GameObject.h>
#include <platform/data/FieldVisitor.h>
#include <platform/input/Input.h>
#include <platform/input/Screen.h>

#include <cmath>
#include <string>

using namespace platform;

void TouchDetector::OnPointerDown(PointerEventData& aEvent)
{
    if (IsActive())
        EventPointerDown.Raise(aEvent);
}

void TouchDetector::OnPointerUp(PointerEventData& aEvent)
{
    if (IsActive())
        EventPointerUp.Raise(aEvent);
}

void MouseTrigger::OnMouseDown()
{
    EventOnMouseDown.Raise();
}

void MouseTrigger::OnMouseUp()
{
    EventOnMouseUp.Raise();
}

void SwipeYDetector::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("allowScreenHeight", allowScreenHeight);
    aVisitor.Field("SlowDownKoeffOnUp", SlowDownKoeffOnUp);
}

void SwipeYDetector::Update()
{
    if (!IsActive())
        return;
    const float y = Input::mousePosition().y;
    if (Input::GetMouseButtonDown(0))
    {
        // Rebases the position, so the first held frame does not report the distance from where
        // the previous swipe ended.
        _lastY = y;
        EventDown.Raise();
    }
    else if (Input::GetMouseButton(0))
    {
        // The height test also prevents a division by zero. Moving from 200 to 250 on a 1000 pixel
        // high screen gives 0.05, or 50 without allowScreenHeight.
        const float height = allowScreenHeight && Screen::height() > 0 ? static_cast<float>(Screen::height()) : 1.0f;
        _deltaY = (y - _lastY) / height;
        _lastY = y;
        EventSwipe.Raise(_deltaY);
    }
    else if (Input::GetMouseButtonUp(0))
    {
        EventUp.Raise();
    }
    else if (_deltaY != 0.0f)
    {
        // A factor of 1 or more (either sign) would report for ever; such data stops after one report.
        float factor = SlowDownKoeffOnUp;
        if (std::fabs(factor) >= 1.0f)
        {
            if (!_warned)
                A::Error("SwipeYDetector on `" + gameObject().name() + "`: SlowDownKoeffOnUp " +
                             std::to_string(factor) + " never slows down; taken as 0",
                         "[SwipeYDetector]");
            _warned = true;
            factor = 0.0f;
        }
        // With a factor of 0.5 a last delta of 8 reports 4, 2, 1 and so on.
        _deltaY *= factor;
        EventSlowdown.Raise(_deltaY);
    }
}
