/*
 * Keeps the component and preset types that content files can name, and finds them by name or by
 * C++ type. Entries sit in lists, and the maps beside them hold indices into those lists, so
 * lookups survive a list that grows. Looking up a live component goes through a small cache that
 * Add empties. The name functions return views into a separate name list instead of the entries
 * themselves.
 */
#include <platform/core/Component.h>
#include <platform/core/Log.h>
#include <platform/data/ComponentRegistry.h>
#include <platform/data/Preset.h>

#include "FieldIO.h"

#include <cstdint>
#include <functional>
#include <iterator>

namespace platform
{

namespace
{
ComponentRegistry* gCurrent = nullptr;
}

ComponentRegistry::ComponentRegistry() = default;

// Clears the global pointer only if it is this registry, so that destroying another one leaves the
// current one in place.
ComponentRegistry::~ComponentRegistry()
{
    if (gCurrent == this)
        gCurrent = nullptr;
}

ComponentRegistry* ComponentRegistry::Current()
{
    return gCurrent;
}

// Stores the pointer without owning it; null means no current registry.
void ComponentRegistry::SetCurrent(ComponentRegistry* aRegistry)
{
    gCurrent = aRegistry;
}

// Both the name and the C++ type must be new. A clash with either is logged and changes nothing.
void ComponentRegistry::Add(ComponentType aType)
{
    if (_byName.count(aType.name))
    {
        LogWarning("data", "component type \"" + aType.name + "\" registered twice; the first one stays");
        return;
    }
    if (_byType.count(aType.type))
    {
        LogWarning("data", "C++ type of \"" + aType.name + "\" is already registered under \"" +
                               _types[_byType.at(aType.type)].name + "\"; the first name stays");
        return;
    }
    // _types.size() is the new entry's index only until the push_back: with three types
    // registered, both maps get 3. The name is also copied to _stableNames before aType is moved
    // from.
    _byName.emplace(aType.name, _types.size());
    _byType.emplace(aType.type, _types.size());
    _stableNames.push_back(aType.name);
    _types.push_back(std::move(aType));
    // The list may have moved.
    for (RecentType& recent : _recent)
        recent = {};
}

void ComponentRegistry::AddPreset(PresetType aType)
{
    if (_presetByName.count(aType.name) || _presetByType.count(aType.type))
    {
        LogWarning("data", "preset type \"" + aType.name + "\" registered twice; the first one stays");
        return;
    }
    _presetByName.emplace(aType.name, _presets.size());
    _presetByType.emplace(aType.type, _presets.size());
    _presets.push_back(std::move(aType));
}

// The pointer leads into _types, so do not keep it across a later Add.
const ComponentType* ComponentRegistry::Find(std::string_view aName) const
{
    auto it = _byName.find(aName);
    return it == _byName.end() ? nullptr : &_types[it->second];
}

const ComponentType* ComponentRegistry::Find(std::type_index aType) const
{
    auto it = _byType.find(aType);
    return it == _byType.end() ? nullptr : &_types[it->second];
}

// Matches the exact dynamic type: an unregistered subclass of a registered type is not found.
const ComponentType* ComponentRegistry::Find(const Component& aComponent) const
{
    const std::type_info& type = typeid(aComponent);
    // The type_info address picks the slot, without its low four bits, which aligned addresses
    // hardly vary. With 8 slots, 0x1230 becomes 0x123 = 291 and lands in slot 3. Types that share
    // a slot just replace each other.
    RecentType& recent = _recent[(reinterpret_cast<std::uintptr_t>(&type) >> 4) % std::size(_recent)];
    if (recent.type == &type)
        return recent.entry;
    const ComponentType* entry = Find(std::type_index(type));
    // Only hits are kept (a type registered later must still be found); registering clears the list.
    if (entry)
        recent = {&type, entry};
    return entry;
}

const PresetType* ComponentRegistry::FindPreset(std::string_view aName) const
{
    auto it = _presetByName.find(aName);
    return it == _presetByName.end() ? nullptr : &_presets[it->second];
}

const PresetType* ComponentRegistry::FindPreset(std::type_index aType) const
{
    auto it = _presetByType.find(aType);
    return it == _presetByType.end() ? nullptr : &_presets[it->second];
}

std::string_view ComponentRegistry::NameOf(const Component& aComponent) const
{
    auto it = _byType.find(std::type_index(typeid(aComponent)));
    return it == _byType.end() ? std::string_view{} : std::string_view(_stableNames[it->second]);
}

std::string_view ComponentRegistry::StableName(const ComponentType& aType) const
{
    // std::less orders unrelated pointers too, which a plain < does not guarantee. An entry
    // outside the list, such as a caller's copy, is looked up by name instead.
    const std::less<const ComponentType*> before;
    if (_types.empty() || before(&aType, _types.data()) || !before(&aType, _types.data() + _types.size()))
        return StableName(aType.name);
    return _stableNames[static_cast<std::size_t>(&aType - _types.data())];
}

std::string_view ComponentRegistry::StableName(std::string_view aName) const
{
    auto it = _byName.find(aName);
    return it == _byName.end() ? std::string_view{} : std::string_view(_stableNames[it->second]);
}

// Field information comes from a temporary instance, so the type's create() runs on each call. An
// unknown name gives an empty list.
std::vector<FieldInfo> ComponentRegistry::Fields(std::string_view aName) const
{
    const ComponentType* type = Find(aName);
    if (!type)
        return {};
    std::unique_ptr<Component> instance = type->create();
    return data::DescribeFields(*instance);
}

} // namespace platform
