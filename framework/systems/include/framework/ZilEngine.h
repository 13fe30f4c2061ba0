// The engine: one root scenario named "Systems" that the game drives, and the registry of entities and
// their node families; used only through static members.
//
// The boot object calls Execute once per rendered frame and ExecuteFixed once per physics step; level
// loading adds the entities under "Stage" and calls Initialize after a level scene has loaded, and removes
// them and calls Cleanup when one starts to unload. Each phase call forwards to the root scenario (see
// ZilBaseScenario.h for order and ownership).
// Entities: AddEntity offers the entity to every family and follows its component events; there is no
// duplicate check (a second AddEntity lists it twice, families hold one node). A destroyed entity leaves
// by itself. The engine holds entities by pointer and owns no scene object.
// Main thread only.
#pragma once

#include "framework/ZilBaseScenario.h"
#include "framework/ZilFamily.h"

#include <memory>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

class ZilEngine
{
public:
    ZilEngine() = delete;

    // The root. SetScenario swaps in another root the caller keeps alive (tests start from a fresh one);
    // null restores the built-in "Systems" root.
    static ZilBaseScenario& Scenario();
    static void SetScenario(ZilBaseScenario* aScenario);

    template <class T> static T* Add(int aPriority) { return Scenario().Add<T>(aPriority); }
    template <class T> static T* Add(T* aSystem, int aPriority)
    {
        Scenario().Add(static_cast<ISystem*>(aSystem), aPriority);
        return aSystem;
    }
    template <class T> static T* Remove() { return Scenario().Remove<T>(); }
    template <class T> static T* Remove(T* aSystem)
    {
        Scenario().Remove(static_cast<ISystem*>(aSystem));
        return aSystem;
    }
    template <class T> static T* Get() { return Scenario().Get<T>(); }

    static void Initialize() { Scenario().Initialize(); }
    static void Deinitialize() { Scenario().Deinitialize(); }
    static void Execute() { Scenario().Execute(); }
    static void ExecuteFixed() { Scenario().ExecuteFixed(); }
    static void ExecuteLate() { Scenario().ExecuteLate(); }
    static void Cleanup() { Scenario().Cleanup(); }
    static void Disable() { Scenario().Disable(); }
    static void Enable() { Scenario().Enable(); }
    static void Reset() { Scenario().Reset(); }

    // ---- entities ----
    // Null is refused.
    static void AddEntity(ZilEntity* aEntity);
    // Takes out the first entry; an entity that is not registered changes no family and no list.
    static void RemoveEntity(ZilEntity* aEntity);
    // The entity of aObject (or aTransform) and, with aIncludeChildren, of every descendant, active or not.
    // Objects without an entity are skipped.
    static void AddEntity(platform::GameObject& aObject, bool aIncludeChildren);
    static void AddEntity(platform::Transform& aTransform, bool aIncludeChildren);
    // The active object of that name (an assertion "Can't find `NAME` object on scene." and nothing else
    // when there is none), then its entities: the root's, then each child in order, skipping a child whose
    // own active flag is off together with its whole subtree.
    static void AddEntitiesFromHierarchy(std::string_view aTransformName);
    static void AddEntitiesFromHierarchy(platform::Transform& aParent);
    static void RemoveEntitiesFromHierarchy(std::string_view aTransformName);
    static void RemoveEntitiesFromHierarchy(platform::Transform& aParent);
    static bool ContainsEntity(const ZilEntity* aEntity);
    static const std::vector<ZilEntity*>& Entities();

    // The live list of every registered entity carrying T's components; one family per node type, built on
    // the first call and filled from the registered entities in order.
    template <class T> static std::shared_ptr<ZilNodeList<T>> GetNodes()
    {
        const std::type_index key(typeid(T));
        if (IFamily* found = FindFamily(key))
        {
            return static_cast<IFamilyOf<T>*>(found)->Nodes();
        }
        auto family = std::make_shared<ZilFamily<T>>();
        AddFamily(key, family);
        const std::vector<ZilEntity*>& entities = Entities();
        const std::size_t count = entities.size();
        for (std::size_t i = 0; i < count && i < entities.size(); ++i)
        {
            family->EntityAdded(*entities[i]);
        }
        return family->Nodes();
    }
    // Drops the family of T (for every holder of that node type); the list stays valid but is no longer
    // updated. Nothing happens when T has no family.
    template <class T> static void ReleaseNodes(const std::shared_ptr<ZilNodeList<T>>&)
    {
        RemoveFamily(std::type_index(typeid(T)));
    }

private:
    static IFamily* FindFamily(std::type_index aKey);
    static void AddFamily(std::type_index aKey, std::shared_ptr<IFamily> aFamily);
    static void RemoveFamily(std::type_index aKey);
    static void AddHierarchy(platform::Transform& aParent, bool aAdd);
    static void OnComponentAdded(ZilEntity& aEntity, std::type_index aType, platform::Component* aComponent);
    static void OnComponentRemoved(ZilEntity& aEntity, std::type_index aType, platform::Component* aComponent);
};
