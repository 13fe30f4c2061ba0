#include "actors/base/DynamicObjectController.h"

#include "actors/base/ActorServices.h"
#include "actors/base/DynamicObject.h"

#include <platform/core/Engine.h>
#include <platform/core/GameObject.h>
#include <platform/core/Random.h>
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
    _dynamicObjects.clear();
    for (DynamicObject* prop : gameObject().engine().FindObjectsOfType<DynamicObject>())
        _dynamicObjects.emplace_back(prop);
    for (const Ref<DynamicObject>& prop : _dynamicObjects)
        if (DynamicObject* p = prop.Get())
            p->Initialize();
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
    if (now - _timeSinceGlassBreaked <= CooldownGlassBreaked)
        return;
    // A draw over 1..5 that never repeats the last number.
    int n = Random::Range(1, _lastGlass == 0 ? 6 : 5);
    if (_lastGlass != 0 && n >= _lastGlass)
        ++n;
    _lastGlass = n;
    ActorServices::PlaySound("Steklo_" + std::to_string(n));
    _timeSinceGlassBreaked = now;
}
