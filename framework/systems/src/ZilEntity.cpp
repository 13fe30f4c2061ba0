/*
 * Ties a scene object to the engine: it looks up and removes components on its object, reports
 * removals through its event, and takes itself out of the engine when destroyed.
 */
#include "framework/ZilEntity.h"

#include "framework/ZilEngine.h"

ZilEntity::~ZilEntity()
{
    // OnDestroy runs only for awoken components; an entity registered while its object was inactive
    // still leaves here.
    LeaveEngine();
}

void ZilEntity::OnDestroy()
{
    LeaveEngine();
}

void ZilEntity::LeaveEngine()
{
    // One pass per registration: an entity added twice is removed twice. One that isn't registered
    // raises no removal event.
    while (ZilEngine::ContainsEntity(this))
    {
        ZilEngine::RemoveEntity(this);
    }
}

void ZilEntity::Init()
{
    _cachedTransform = &gameObject().transform();
    _isInit = true;
}

platform::Transform& ZilEntity::Transform()
{
    if (!_isInit)
    {
        Init();
    }
    return *_cachedTransform;
}

platform::Component* ZilEntity::Get(std::type_index aType) const
{
    const platform::GameObject& object = gameObject();
    for (std::size_t i = 0; i < object.componentCount(); ++i)
    {
        platform::Component* component = object.GetComponentAt(i);
        // Matches the exact dynamic type, so asking for a base class doesn't find a component of a
        // derived class.
        if (component != nullptr && component->IsAlive() && std::type_index(typeid(*component)) == aType)
        {
            return component;
        }
    }
    return nullptr;
}

platform::Component* ZilEntity::Remove(platform::Component* aComponent)
{
    if (aComponent == nullptr)
    {
        return nullptr;
    }
    DestroyComponent(aComponent);
    // The component is still read here, for its type and by the handlers, so DestroyComponent must
    // not free it at once.
    EventComponentRemoved.Raise(*this, std::type_index(typeid(*aComponent)), aComponent);
    return aComponent;
}

void ZilEntity::DestroyComponent(platform::Component* aComponent)
{
    platform::Object::Destroy(aComponent);
}
