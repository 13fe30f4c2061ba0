// A small injection container.
//
// The boot object (a ZilAbstractBootstrapper) builds one ZilInjectContainer, installs it as the global
// injector and registers its singletons. Any object then fills its marked members by passing itself to
// ZilInject::Inject (plain objects) or ZilInject::InjectMono (scene components).
//
// C++ has no reflection, so a class that wants members injected lists them once:
//
//     class GameOverController
//     {
//     public:
//         Game* game = nullptr;
//         void SetLevels(LevelManager* aLevels);
//         static void InjectMembers(ZilInjectMembers<GameOverController>& aMembers)
//         {
//             aMembers.Field(&GameOverController::game);             // no key
//             aMembers.Property(&GameOverController::SetLevels, "main");
//         }
//     };
//
// Fields are injected first, then properties, each in the order listed. Injected members are raw pointers
// to objects the container keeps (created singletons) or was given (registered instances); both live as
// long as the container. Errors are programming errors and are thrown as ZilInjectError. Main thread only.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace platform
{
class Component;
}

class ZilInjectError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The mark on an injected member: an optional key naming one of several implementations.
struct InjectAttribute
{
    std::optional<std::string> Key;
    InjectAttribute() = default;
    explicit InjectAttribute(std::string aKey) : Key(std::move(aKey)) {}
};

class ZilInjectContainer;

// Type-erased pieces of one class's member list.
struct ZilInjectMember
{
    InjectAttribute attribute;
    std::type_index type;
    // Sets the member of aObject (pointing at the class) to aValue (pointing at the member's type).
    std::function<void(void* aObject, void* aValue)> set;
};

template <class T> class ZilInjectMembers
{
public:
    template <class M> void Field(M* T::*aField, std::optional<std::string> aKey = {})
    {
        _fields.push_back({Attribute(aKey), typeid(M), [aField](void* o, void* v) {
                               static_cast<T*>(o)->*aField = static_cast<M*>(v);
                           }});
    }
    template <class M> void Property(void (T::*aSetter)(M*), std::optional<std::string> aKey = {})
    {
        _properties.push_back({Attribute(aKey), typeid(M), [aSetter](void* o, void* v) {
                                   (static_cast<T*>(o)->*aSetter)(static_cast<M*>(v));
                               }});
    }
    std::vector<ZilInjectMember> _fields;
    std::vector<ZilInjectMember> _properties;

private:
    static InjectAttribute Attribute(const std::optional<std::string>& aKey)
    {
        InjectAttribute a;
        a.Key = aKey;
        return a;
    }
};

namespace zil_inject_detail
{
template <class T>
concept HasInjectMembers = requires(ZilInjectMembers<T>& m) { T::InjectMembers(m); };

std::string TypeName(const std::type_info& aType);
} // namespace zil_inject_detail

class IServiceLocator
{
public:
    virtual ~IServiceLocator() = default;
    // Returns a pointer to an object of type aType (the lookup type).
    virtual void* Resolve(std::type_index aType, const std::optional<std::string>& aKey) = 0;
    template <class T> T* Resolve(const std::optional<std::string>& aKey = {})
    {
        return static_cast<T*>(Resolve(typeid(T), aKey));
    }
};

class IInjector
{
public:
    virtual ~IInjector() = default;
    virtual void* Inject(std::type_index aType, void* aObject) = 0;
    template <class T> T* Inject(T* aObject);
};

class ZilInjectContainer : public IServiceLocator, public IInjector
{
public:
    struct TypeData
    {
        std::shared_ptr<void> Instance; // the singleton, or null
        std::vector<ZilInjectMember> Properties;
        std::vector<ZilInjectMember> Fields;
        bool IsSingleton = false;
        // Makes a new object of the class with its parameterless constructor.
        std::function<std::shared_ptr<void>()> create;
        bool resolving = false; // guards lazily created singletons against cycles

        template <class T> static TypeData Create(bool aIsSingleton, std::shared_ptr<void> aInstance);
    };

    ZilInjectContainer();

    template <class T> void Register() { RegisterAs<T, T>(TypeData::template Create<T>(false, nullptr), {}); }
    template <class TInterface, class TClass> void Register(std::optional<std::string> aKey)
    {
        RegisterAs<TInterface, TClass>(TypeData::template Create<TClass>(false, nullptr), aKey);
    }
    template <class T> void RegisterSingleton()
    {
        RegisterAs<T, T>(TypeData::template Create<T>(true, nullptr), {});
    }
    // A given instance: not owned (it must outlive the container) and never injected by it.
    template <class T> void RegisterSingleton(T* aInstance, std::optional<std::string> aKey = {})
    {
        RegisterAs<T, T>(TypeData::template Create<T>(true, std::shared_ptr<void>(aInstance, [](void*) {})), aKey);
    }
    template <class TInterface, class TClass> void RegisterSingleton(std::optional<std::string> aKey)
    {
        RegisterAs<TInterface, TClass>(TypeData::template Create<TClass>(true, nullptr), aKey);
    }

    void* Resolve(std::type_index aType, const std::optional<std::string>& aKey) override;
    using IServiceLocator::Resolve;
    void* Inject(std::type_index aType, void* aObject) override;
    using IInjector::Inject;

    // Creates an object of the type and injects it; the container keeps it.
    template <class T> T* Setup()
    {
        auto object = std::make_shared<T>();
        _owned.push_back(object);
        return Inject(object.get());
    }

    // The record of a class, registering the class under itself (not singleton, no key) if it has none.
    template <class T> TypeData& GetTypeData()
    {
        const std::type_index type = typeid(T);
        if (_typeDatas.find(type) == _typeDatas.end())
        {
            RegisterAs<T, T>(TypeData::template Create<T>(false, nullptr), {});
        }
        return _typeDatas.at(type);
    }
    TypeData* FindTypeData(std::type_index aType);

private:
    struct Implementation
    {
        std::type_index type;
        // Converts a pointer to the class into a pointer to the lookup type.
        void* (*toLookup)(void*);
    };

    template <class TInterface, class TClass>
    void RegisterAs(TypeData aData, const std::optional<std::string>& aKey)
    {
        static_assert(std::is_base_of_v<TInterface, TClass> || std::is_same_v<TInterface, TClass>);
        RegisterErased(typeid(TInterface), typeid(TClass),
                       [](void* p) -> void* { return static_cast<TInterface*>(static_cast<TClass*>(p)); },
                       std::move(aData), aKey);
    }
    void RegisterErased(std::type_index aLookup, std::type_index aClass, void* (*aToLookup)(void*), TypeData aData,
                        const std::optional<std::string>& aKey);
    void InjectMembers(TypeData& aData, void* aObject);

    std::map<std::type_index, std::map<std::string, Implementation>> _types;
    std::map<std::type_index, TypeData> _typeDatas;
    std::vector<std::shared_ptr<void>> _owned;
};

template <class T>
ZilInjectContainer::TypeData ZilInjectContainer::TypeData::Create(bool aIsSingleton, std::shared_ptr<void> aInstance)
{
    TypeData data;
    data.Instance = std::move(aInstance);
    data.IsSingleton = aIsSingleton;
    if constexpr (zil_inject_detail::HasInjectMembers<T>)
    {
        ZilInjectMembers<T> members;
        T::InjectMembers(members);
        data.Fields = std::move(members._fields);
        data.Properties = std::move(members._properties);
    }
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
    {
        data.create = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
    }
    return data;
}

template <class T> T* IInjector::Inject(T* aObject)
{
    if (auto* container = dynamic_cast<ZilInjectContainer*>(this))
    {
        container->GetTypeData<T>(); // an unregistered class gets its member list recorded first
    }
    return static_cast<T*>(Inject(typeid(T), aObject));
}

class ZilInject
{
public:
    static void SetInjector(IInjector* aInjector) { _injector = aInjector; }
    static IInjector* Injector() { return _injector; }
    static ZilInjectContainer* Container() { return dynamic_cast<ZilInjectContainer*>(_injector); }

    // Both leave the object unchanged while no injector is installed.
    template <class T> static T* Inject(T* aObject) { return _injector ? _injector->Inject(aObject) : aObject; }
    template <class T> static T* InjectMono(T* aComponent) { return Inject(aComponent); }

private:
    static inline IInjector* _injector = nullptr;
};
