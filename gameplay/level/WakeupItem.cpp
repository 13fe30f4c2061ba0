/*
 * Holds an item asleep until it is tapped, then wakes it once. Init picks the starting state. A
 * press only arms _hasMouseDown; the release calls Wakeup, which marks the item awake at once and
 * leaves the change of body and sprites to the Release routine. _wakeuped and _allowWakeup
 * together decide whether the sprites pulse and whether a release counts.
 */
#include "gameplay/level/WakeupItem.h"

#include <platform/core/GameObject.h>
#include <platform/data/FieldVisitor.h>
#include <platform/physics/Rigidbody.h>
#include <platform/render/SpriteRenderer.h>

#include <platform/core/Time.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace platform;

void WakeupItem::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("IgnorTestSpeed", IgnorTestSpeed);
    aVisitor.Field("DelayWakeup", DelayWakeup);
    aVisitor.Field("StartAlpha", StartAlpha);
    aVisitor.Field("Sprites", Sprites);
    aVisitor.Field("WakeapOnStart", WakeapOnStart);
}

float WakeupItem::GetVelocity() const
{
    const Rigidbody* body = _rigidbody.Get();
    return body ? glm::length(body->velocity()) : 0.0f;
}

void WakeupItem::Init()
{
    _rigidbody = GetComponent<Rigidbody>();
    if (WakeapOnStart)
        Wakeup(false);
    else
        Sleep();
}

void WakeupItem::Sleep()
{
    SetAlpha(StartAlpha);
    _wakeuped = false;
}

void WakeupItem::SetAlpha(float aAlpha)
{
    for (const Ref<SpriteRenderer>& sprite : Sprites)
        if (SpriteRenderer* s = sprite.Get())
            s->color.a = aAlpha;
}

void WakeupItem::SetAllowWakeup(bool aAllow)
{
    if (aAllow && !_allowWakeup)
        _pulseTime = 0.0f; // the pulse starts at StartAlpha, with no jump
    _allowWakeup = aAllow;
    // Update stops pulsing once taps are barred, so without this reset the sprites would freeze at
    // a mid-pulse brightness.
    if (!_allowWakeup && !_wakeuped)
        SetAlpha(StartAlpha);
}

void WakeupItem::Update()
{
    if (_wakeuped || !_allowWakeup)
        return;
    _pulseTime = std::fmod(_pulseTime + Time::deltaTime(), kPulsePeriod);
    // The wave runs 0, 1, 0 over one period: at 0.6 s of 1.2 it is 1, so a StartAlpha of 0.4 peaks
    // at 0.75. A StartAlpha above 0.65 is capped at opaque.
    const float wave = 0.5f - 0.5f * std::cos(2.0f * std::numbers::pi_v<float> * _pulseTime / kPulsePeriod);
    SetAlpha(std::min(1.0f, StartAlpha + kPulseDepth * wave));
}

void WakeupItem::OnTapDown()
{
    if (_allowWakeup && !_hasMouseDown)
        _hasMouseDown = true;
}

void WakeupItem::OnMouseUp()
{
    if (_allowWakeup && !_wakeuped && _hasMouseDown)
    {
        _hasMouseDown = false;
        Wakeup(true);
    }
}

void WakeupItem::Wakeup(bool aWithSound)
{
    if (_wakeuped)
        return;
    // Set before the routine starts, so a second call during the delay returns above and starts no
    // second Release.
    _wakeuped = true;
    StartRoutine(Release(aWithSound));
}

Routine WakeupItem::Release(bool aWithSound)
{
    // Next frame at the earliest, even for 0: an item woken inside Init is heard by the controller, which
    // subscribes right after Init.
    co_await Wait::Seconds(DelayWakeup);
    if (Rigidbody* body = _rigidbody.Get())
    {
        body->SetIsKinematic(false);
        body->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousSpeculative);
    }
    SetAlpha(1.0f);
    _eventWakeuped.Raise(aWithSound);
}
