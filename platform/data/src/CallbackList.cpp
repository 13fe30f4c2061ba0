/*
 * Delivers a list of stored callbacks as messages to their target objects. Invoke turns each
 * stored argument into a message argument, then either messages the whole object or offers the
 * message to its components of the named type until one accepts. A callback that finds no target
 * or receiver is logged, and the loop goes on with the next.
 */
#include <platform/core/GameObject.h>
#include <platform/core/Log.h>
#include <platform/data/CallbackList.h>
#include <platform/data/ComponentRegistry.h>

namespace platform
{

namespace
{

// Kind::None leaves the switch and ends in the empty argument at the bottom.
MessageArg ToMessageArg(const CallbackArgument& aArgument)
{
    switch (aArgument.kind)
    {
    case CallbackArgument::Kind::None:
        break;
    case CallbackArgument::Kind::Bool:
        return aArgument.boolValue;
    case CallbackArgument::Kind::Int:
        return aArgument.intValue;
    case CallbackArgument::Kind::Float:
        return aArgument.floatValue;
    case CallbackArgument::Kind::String:
        return aArgument.stringValue;
    case CallbackArgument::Kind::Object:
        return Ref<Object>(aArgument.objectValue.Get());
    }
    return {};
}

// A registered name is decided by its isInstance test; without a registry or an entry, the
// component's own TypeName must equal the name exactly.
bool IsOfType(const Component& aComponent, std::string_view aTypeName, const ComponentRegistry* aRegistry)
{
    if (aRegistry)
        if (const ComponentType* type = aRegistry->Find(aTypeName))
            return type->isInstance(aComponent);
    return aComponent.TypeName() == aTypeName;
}

} // namespace

void CallbackList::Invoke() const
{
    // Handlers may change this list or destroy its owner.
    const std::vector<Callback> snapshot = callbacks;
    const ComponentRegistry* registry = ComponentRegistry::Current();
    for (const Callback& callback : snapshot)
    {
        // Looked up only when its turn comes, so a target destroyed by an earlier callback of this
        // run is skipped.
        GameObject* target = callback.target.Get();
        if (!target)
        {
            LogWarning("callbacks", "callback \"" + callback.method + "\" skipped: its target is gone");
            continue;
        }
        const MessageArg arg = ToMessageArg(callback.argument);
        if (callback.component.empty())
        {
            if (target->SendMessage(callback.method, arg) == 0)
                LogWarning(target->Path(), "callback \"" + callback.method + "\" has no receiver");
            continue;
        }
        bool received = false;
        // The count is read again on each pass because a receiver may change the component list.
        // With two components of the type, the second is asked only if the first returned false.
        for (std::size_t i = 0; i < target->componentCount() && !received; ++i)
        {
            Component* component = target->GetComponentAt(i);
            if (component && component->IsAlive() && IsOfType(*component, callback.component, registry))
                received = component->ReceiveMessage(callback.method, arg);
        }
        if (!received)
            LogWarning(target->Path(),
                       "callback \"" + callback.component + "." + callback.method + "\" has no receiver");
    }
}

} // namespace platform
