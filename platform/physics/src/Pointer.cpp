// Press and release on colliders.
#include "World.h"

#include <platform/core/GameObject.h>
#include <platform/physics/Collider.h>
#include <platform/physics/PhysicsWorld.h>
#include <platform/physics/Rigidbody.h>

namespace platform
{

// The stored handle is resolved on each call instead of a pointer being kept; the result is null
// when it does not resolve to a Collider.
Collider* PhysicsWorld::pressedCollider() const
{
    return dynamic_cast<Collider*>(Object::Resolve(_pressed));
}

// A press casts a ray and stores handles that later calls reuse, so drag and release go to the
// objects hit at the press, wherever the pointer is by then. Press and drag exclude each other
// within one call, but release is tested separately: a press and release in the same call sends
// down, then up.
void PhysicsWorld::DispatchPointer(const PointerRay& aPointer)
{
    if (!_world || _world->busy())
        return;
    if (aPointer.pressed)
    {
        // Cleared before the cast, so a press that misses leaves no targets from the previous one.
        _pressed = {};
        _pressedTargets[0] = _pressedTargets[1] = {};
        RaycastHit hit;
        if (phys::IsFinite(aPointer.ray.origin) && phys::IsFinite(aPointer.ray.direction) &&
            _world->Raycast(phys::ToBt(aPointer.ray.origin), phys::ToBt(aPointer.ray.direction), aPointer.maxDistance,
                            aPointer.layerMask, phys::GlobalSettings().queriesHitTriggers, hit) &&
            hit.collider)
        {
            _pressed = hit.collider->handle();
            _pressedTargets[0] = hit.collider->gameObject().handle();
            // The body's object becomes a second target only when it differs from the collider's,
            // so a shared object is not told twice.
            if (hit.rigidbody && &hit.rigidbody->gameObject() != &hit.collider->gameObject())
                _pressedTargets[1] = hit.rigidbody->gameObject().handle();
            SendPointer(HookOnMouseDown);
        }
    }
    else if (aPointer.held && (_pressedTargets[0] || _pressedTargets[1]))
        SendPointer(HookOnMouseDrag);
    if (aPointer.released && (_pressedTargets[0] || _pressedTargets[1]))
    {
        SendPointer(HookOnMouseUp);
        _pressed = {};
        _pressedTargets[0] = _pressedTargets[1] = {};
    }
}

void PhysicsWorld::SendPointer(ComponentHook aHook)
{
    // Handlers may destroy or add anything: collect the receivers first.
    _pointerReceivers.clear();
    for (const ObjectHandle target : _pressedTargets)
    {
        auto* go = static_cast<GameObject*>(Object::Resolve(target));
        if (!go || !go->activeInHierarchy())
            continue;
        for (std::size_t i = 0; i < go->componentCount(); ++i)
        {
            Component* comp = go->GetComponentAt(i);
            if (comp && comp->HasHook(aHook) && comp->IsAlive())
                _pointerReceivers.push_back(comp->handle());
        }
    }
    for (const ObjectHandle h : _pointerReceivers)
    {
        // Resolved again because an earlier handler in this loop may have destroyed or disabled
        // this receiver.
        auto* comp = static_cast<Component*>(Object::Resolve(h));
        if (!comp || !comp->isActiveAndEnabled())
            continue;
        if (aHook == HookOnMouseDown)
            comp->OnMouseDown();
        else if (aHook == HookOnMouseDrag)
            comp->OnMouseDrag();
        else
            comp->OnMouseUp();
    }
}

} // namespace platform
