/*
 * Start runs Activate, which gathers the props, initialises them and schedules a single sleep
 * pass. GlassBreaked is independent of that list and keeps its own time stamp.
 */
#include "actors/base/DynamicObjectController.h"

#include "actors/base/ActorServices.h"
#include "actors/base/DynamicObject.h"

#include <platform/core/Engine.h>
#include <platform/core/GameObject.h>
#include <platform/core/Time.h>
#include <platform/data/FieldVisitor.h>
#include <platform/physics/Rigidbody.h>

#include <string>

using namespace platform;

void DynamicObjectController::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("SleepDelay", SleepDelay);
    aVisitor.Field("CooldownGlassBreaked", CooldownGlassBreaked);
}

void DynamicObjectController::Start()
{
    Activate();
}

void DynamicObjectController::Activate()
{
    ActiveObject::Activate();
    _nonrecurringRandom = std::make_unique<NonrecurringRandom>(1, 5);
    _dynamicObjects.clear();
    for (DynamicObject* prop : gameObject().engine().FindObjectsOfType<DynamicObject>())
        _dynamicObjects.emplace_back(prop);
    // Must come before the delayed pass: Initialize fills in the body that Rigidbody() returns
    // there.
    for (const Ref<DynamicObject>& prop : _dynamicObjects)
        if (DynamicObject* p = prop.Get())
            p->Initialize();
    // Each reference is tested again because a prop may be destroyed during the wait.
    ActorServices::DelaySeconds(*this, SleepDelay, [this] {
        for (const Ref<DynamicObject>& prop : _dynamicObjects)
            if (DynamicObject* p = prop.Get())
                if (platform::Rigidbody* body = p->Rigidbody())
                    body->Sleep();
    });
}

void DynamicObjectController::GlassBreaked()
{
    const float now = Time::time();
    // A silent break leaves the stamp alone, so with 0.25 and breaks at 1.0, 1.2 and 1.3 s, the
    // first and third sound.
    if (now - _timeSinceGlassBreaked <= CooldownGlassBreaked)
        return;
    const int n = _nonrecurringRandom ? _nonrecurringRandom->GetRandomNumber() : 1;
    ActorServices::PlaySound("Steklo_" + std::to_string(n));
    _timeSinceGlassBreaked = now;
}
