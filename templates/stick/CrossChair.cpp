/*
 * Plays the recoil of the crosshair: ShotAnimation puts the items at outPos at once and stamps
 * _time, and Update then eases them back until the time is up, so another shot during the return
 * restarts it.
 */
#include "templates/stick/CrossChair.h"

#include <platform/core/Time.h>
#include <platform/data/FieldVisitor.h>

#include <algorithm>

void CrossChair::Item::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("transform", transform);
    aVisitor.Field("defaultPos", defaultPos);
    aVisitor.Field("outPos", outPos);
}

void CrossChair::ShotAnimation()
{
    _time = platform::Time::time();
    _isAnimate = true;
    for (const Item& item : items)
        if (platform::Transform* t = item.transform.Get())
            t->SetLocalPosition(item.outPos);
}

void CrossChair::Update()
{
    if (!_isAnimate)
        return;
    const float elapsed = platform::Time::time() - _time;
    // An animationTime of 0 reads the curve at its end instead of dividing by zero.
    const float k = std::clamp(animationCurve.Evaluate(animationTime > 0.0f ? elapsed / animationTime : 1.0f), 0.0f, 1.0f);
    for (const Item& item : items)
        if (platform::Transform* t = item.transform.Get())
            t->SetLocalPosition(item.outPos + (item.defaultPos - item.outPos) * k);
    // Cleared after the items are placed, so the last frame still writes their final position.
    if (elapsed > animationTime)
        _isAnimate = false;
}

void CrossChair::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("animationCurve", animationCurve);
    aVisitor.Field("animationTime", animationTime);
    aVisitor.Field("items", items);
}
