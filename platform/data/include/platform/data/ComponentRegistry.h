// The component registry: type name -> factory, and the type's editor fields (its VisitFields).
//
// Types register explicitly (static initialisers in static libraries are dropped by the linker): each
// module exposes a function the app and the tests call once on a registry,
//
//     void RegisterPhysicsComponents(ComponentRegistry& aRegistry)
//     {
//         aRegistry.Register<Rigidbody>("Rigidbody");
//         aRegistry.Register<BoxCollider>("BoxCollider");
//     }
//
// A registered type must be default-constructible and derive from Component; its editor fields are
// whatever its VisitFields names. The name is the key used in scene, template and dump files; by
// convention it is the C++ class name. Registering a name twice keeps the first entry and logs a warning
// (two modules disagreeing about a name is a bug to see, not to crash on). Presets (asset records that
// are not components) register with RegisterPreset<T>.
//
// Thread: main thread. Register everything before loading the first scene; lookups do not allocate.
#pragma once

#include <platform/core/Component.h>
#include <platform/data/FieldVisitor.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace platform
{

class Component;
class Preset;

// One registered component type.
struct ComponentType
{
    std::string name;
    std::type_index type;
    // A new, unattached instance with its member defaults; the loader attaches it to its object.
    std::unique_ptr<Component> (*create)();
    // True when aComponent is of this type or derives from it.
    bool (*isInstance)(const Component& aComponent);
    // The hooks the type overrides (for GameObject::AddComponent).
    ComponentHookMask hooks;
    // Sets the enabled flag ("enabled" in files); null for types without SetEnabled(bool).
    void (*setEnabled)(Component& aComponent, bool aEnabled);
};

// One registered preset type (content/presets/*.json, or a resource under content/resources/).
struct PresetType
{
    std::string name;
    std::type_index type;
    std::shared_ptr<Preset> (*create)();
};

// A field's name and kind, as a describing visitor sees it (tools, the format guide, error messages).
struct FieldInfo
{
    std::string name;
    std::string kind; // "bool", "int", "float", "string", "vector3", "enum", "list", "reference", ...
};

class ComponentRegistry
{
public:
    ComponentRegistry();
    ~ComponentRegistry();
    ComponentRegistry(const ComponentRegistry&) = delete;
    ComponentRegistry& operator=(const ComponentRegistry&) = delete;

    template <class T>
    void Register(std::string_view aName)
    {
        static_assert(std::is_base_of_v<Component, T>, "Register<T>: T must derive from Component");
        Add(ComponentType{
            std::string(aName),
            std::type_index(typeid(T)),
            +[]() -> std::unique_ptr<Component> { return std::make_unique<T>(); },
            +[](const Component& aComponent) { return dynamic_cast<const T*>(&aComponent) != nullptr; },
            HooksOf<T>(),
            EnabledSetter<T>(),
        });
    }

    template <class T>
    void RegisterPreset(std::string_view aName)
    {
        static_assert(std::is_base_of_v<Preset, T>, "RegisterPreset<T>: T must derive from Preset");
        AddPreset(PresetType{
            std::string(aName),
            std::type_index(typeid(T)),
            +[]() -> std::shared_ptr<Preset> { return std::make_shared<T>(); },
        });
    }

    // Null when no type has that name.
    const ComponentType* Find(std::string_view aName) const;
    // The entry of the component's exact dynamic type; null for an unregistered type.
    const ComponentType* Find(const Component& aComponent) const;
    const ComponentType* Find(std::type_index aType) const;
    template <class T>
    const ComponentType* Find() const
    {
        return Find(std::type_index(typeid(T)));
    }

    const PresetType* FindPreset(std::string_view aName) const;
    const PresetType* FindPreset(std::type_index aType) const;

    // The name under which aComponent's type is registered, or "" when it is not.
    std::string_view NameOf(const Component& aComponent) const;

    // The registered name as a view that lives as long as the registry (for Component::SetTypeName).
    std::string_view StableName(std::string_view aName) const;
    // The same for an entry of this registry, without a lookup by name.
    std::string_view StableName(const ComponentType& aType) const;

    // Every registered component type in registration order.
    const std::vector<ComponentType>& Types() const { return _types; }
    const std::vector<PresetType>& Presets() const { return _presets; }

    // The editor fields of a registered type, visiting a fresh instance. Empty for an unknown name.
    std::vector<FieldInfo> Fields(std::string_view aName) const;

    // The registry the running game uses (set by the app or a test fixture; may be null).
    static ComponentRegistry* Current();
    static void SetCurrent(ComponentRegistry* aRegistry);

private:
    template <class T>
    static constexpr void (*EnabledSetter())(Component&, bool)
    {
        if constexpr (requires(T& aT) { aT.SetEnabled(true); })
            return +[](Component& aComponent, bool aEnabled) { static_cast<T&>(aComponent).SetEnabled(aEnabled); };
        else
            return nullptr;
    }

    void Add(ComponentType aType);
    void AddPreset(PresetType aType);

    std::vector<ComponentType> _types;
    std::vector<PresetType> _presets;
    std::deque<std::string> _stableNames;
    std::map<std::string, std::size_t, std::less<>> _byName;
    std::unordered_map<std::type_index, std::size_t> _byType;
    // The last types looked up by component (a copy looks up every component of its original), by the
    // address of their type_info: a miss hashes the type's name.
    struct RecentType
    {
        const std::type_info* type = nullptr;
        const ComponentType* entry = nullptr;
    };
    mutable RecentType _recent[16];
    std::map<std::string, std::size_t, std::less<>> _presetByName;
    std::map<std::type_index, std::size_t> _presetByType;
};

} // namespace platform
