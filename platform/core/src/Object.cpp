/*
 * Enters every object into the process-wide slot table on construction and takes it out on
 * destruction, and passes destroy requests on to the engine that owns the object. Null or no
 * longer alive objects are ignored, as are those that are neither a game object nor a component,
 * since no engine can be found for them.
 */
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"

#include "ObjectRegistry.h"

#include <vector>

namespace platform
{

namespace detail
{
const ObjectSlot* gObjectSlots = nullptr;
std::size_t gObjectSlotCount = 0;
} // namespace detail

void UnregisterObject(Object& aObject)
{
    ObjectRegistry::Unregister(aObject);
}

Object::Object()
{
    ObjectRegistry::Register(*this);
}

Object::~Object()
{
    // If UnregisterObject ran earlier, the slot's generation no longer matches the handle and this
    // call does nothing.
    ObjectRegistry::Unregister(*this);
}

namespace
{
Engine* EngineOf(Object* aObject)
{
    if (auto* go = dynamic_cast<GameObject*>(aObject))
        return &go->engine();
    if (auto* c = dynamic_cast<Component*>(aObject))
        return &c->gameObject().engine();
    return nullptr;
}
} // namespace

void Object::Destroy(Object* aObject, float aDelaySeconds)
{
    if (!aObject || !aObject->IsAlive())
        return;
    if (Engine* e = EngineOf(aObject))
        e->Destroy(aObject, aDelaySeconds);
}

void Object::DestroyImmediate(Object* aObject)
{
    if (!aObject || !aObject->IsAlive())
        return;
    if (Engine* e = EngineOf(aObject))
        e->DestroyImmediate(aObject);
}

} // namespace platform
