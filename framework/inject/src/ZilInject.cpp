/*
 * Registers classes, creates their objects on demand and fills their members. One table leads from
 * lookup type and key to a class, a second holds one record per class with its instance, factory
 * and member list. Resolve goes through both and injects each object it creates, which resolves
 * that object's members in turn, so whole dependency graphs are built by recursion.
 */
#include "framework/ZilInject.h"

#include <cxxabi.h>

#include <cstdlib>

namespace
{
std::string TypeName(std::type_index aType)
{
    int status = 0;
    char* demangled = abi::__cxa_demangle(aType.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : aType.name();
    // __cxa_demangle allocates its result with malloc, so it is freed here; on failure the pointer
    // is null, which free accepts.
    std::free(demangled);
    return name;
}
} // namespace

std::string zil_inject_detail::TypeName(const std::type_info& aType) { return ::TypeName(aType); }

ZilInjectContainer::ZilInjectContainer()
{
    TypeData self;
    self.IsSingleton = true;
    // The empty deleter keeps the container from deleting itself when its records are destroyed.
    self.Instance = std::shared_ptr<void>(static_cast<IServiceLocator*>(this), [](void*) {});
    // The instance is stored as an IServiceLocator pointer already.
    RegisterErased(typeid(IServiceLocator), typeid(ZilInjectContainer), [](void* p) -> void* { return p; },
                   std::move(self), {});
}

void ZilInjectContainer::RegisterErased(std::type_index aLookup, std::type_index aClass, void* (*aToLookup)(void*),
                                        TypeData aData, const std::optional<std::string>& aKey)
{
    // Resolve replaces a missing key with the same text, so the two must stay in step.
    const std::string key = aKey.value_or("");
    try
    {
        auto& inner = _types[aLookup];
        if (!inner.emplace(key, Implementation{aClass, aToLookup}).second)
        {
            throw ZilInjectError("An item with the same key has already been added. Key: " + key);
        }
        // A class has a single record, so registering it again fails even under another interface
        // or key.
        if (!_typeDatas.emplace(aClass, std::move(aData)).second)
        {
            throw ZilInjectError("An item with the same key has already been added. Key: " + TypeName(aClass));
        }
    }
    catch (...)
    {
        // The outer message is generic; the cause is the nested exception, reached with
        // std::rethrow_if_nested.
        std::throw_with_nested(ZilInjectError("Register type is failed!"));
    }
}

ZilInjectContainer::TypeData* ZilInjectContainer::FindTypeData(std::type_index aType)
{
    const auto it = _typeDatas.find(aType);
    return it == _typeDatas.end() ? nullptr : &it->second;
}

void* ZilInjectContainer::Resolve(std::type_index aType, const std::optional<std::string>& aKey)
{
    const auto types = _types.find(aType);
    if (types == _types.end())
    {
        throw ZilInjectError("The type `" + TypeName(aType) + "` is not registered.");
    }
    const auto impl = types->second.find(aKey.value_or(""));
    if (impl == types->second.end())
    {
        throw ZilInjectError("There is no implementation registered with the key `" + aKey.value_or("") +
                             "` for the type `" + TypeName(aType) + "`.");
    }
    // Nested resolves may add records while this reference is in use; inserting into a std::map
    // leaves it valid.
    TypeData& data = _typeDatas.at(impl->second.type);
    if (data.IsSingleton && data.Instance)
    {
        return impl->second.toLookup(data.Instance.get());
    }
    if (!data.create)
    {
        throw ZilInjectError("The type `" + TypeName(impl->second.type) + "` cannot be created by the container.");
    }
    if (data.resolving)
    {
        // A lazily created object that needs itself, directly or through others, would recurse for ever.
        throw ZilInjectError("Cyclic dependency while resolving `" + TypeName(impl->second.type) + "`.");
    }
    // If A needs B and B needs A, resolving A sets this, creates B, and B's request for A finds it
    // still set and throws.
    data.resolving = true;
    std::shared_ptr<void> object;
    try
    {
        object = data.create();
        InjectMembers(data, object.get());
    }
    catch (...)
    {
        // Without this, a later attempt would be reported as a cycle.
        data.resolving = false;
        throw;
    }
    data.resolving = false;
    // Stored only after injection succeeded, so a half-filled singleton is not kept.
    if (data.IsSingleton)
    {
        data.Instance = object;
    }
    else
    {
        // Callers get raw pointers, so every object made is kept: three resolves hold three
        // objects until the container dies.
        _owned.push_back(object);
    }
    return impl->second.toLookup(object.get());
}

void ZilInjectContainer::InjectMembers(TypeData& aData, void* aObject)
{
    // Copies: resolving may register new classes and move the records.
    const std::vector<ZilInjectMember> fields = aData.Fields;
    const std::vector<ZilInjectMember> properties = aData.Properties;
    for (const ZilInjectMember& member : fields)
    {
        member.set(aObject, Resolve(member.type, member.attribute.Key));
    }
    for (const ZilInjectMember& member : properties)
    {
        member.set(aObject, Resolve(member.type, member.attribute.Key));
    }
}

void* ZilInjectContainer::Inject(std::type_index aType, void* aObject)
{
    TypeData* data = FindTypeData(aType);
    if (data == nullptr)
    {
        // A class never seen and without a recorded member list: recorded with no members.
        RegisterErased(aType, aType, [](void* p) -> void* { return p; }, TypeData{}, {});
        data = FindTypeData(aType);
    }
    // An unresolvable member throws midway, leaving the members before it already set.
    InjectMembers(*data, aObject);
    return aObject;
}
