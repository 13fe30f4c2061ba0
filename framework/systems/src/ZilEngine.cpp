/*
 * Holds the state the whole engine shares: the current root scenario, the list of registered
 * entities and the families. An entity that is added is offered to each family, then its component
 * events are subscribed, so later component changes reach the families through OnComponentAdded
 * and OnComponentRemoved. Removal goes through the families first as well, then undoes the
 * subscriptions and the list entry. The hierarchy methods find entities on scene objects and feed
 * them one by one into the same two paths.
 */
#include "framework/ZilEngine.h"

#include "framework/A.h"

#include <algorithm>
#include <string>

namespace
{

ZilBaseScenario& BuiltInRoot()
{
    // Built on first use, so it can be reached during static initialization of other source files.
    static ZilScenario root("Systems");
    return root;
}

// Not owned. Null means that the built-in root is current.
ZilBaseScenario* gScenario = nullptr;

struct FamilyEntry
{
    // Identifies the family for FindFamily and RemoveFamily.
    std::type_index Key;
    std::shared_ptr<IFamily> Family;
};

// In creation order, as families are offered entities in that order.
std::vector<FamilyEntry>& Families()
{
    static std::vector<FamilyEntry> families;
    return families;
}

std::vector<ZilEntity*>& EntityList()
{
    static std::vector<ZilEntity*> entities;
    return entities;
}

// Families may be added (GetNodes from a node event) while they are offered an entity: walk by index, and
// hold each one while it runs.
template <class Step> void ForEachFamily(Step aStep)
{
    auto& families = Families();
    // The size is read again at each step, so a family appended during the walk is offered the
    // same entity too.
    for (std::size_t i = 0; i < families.size(); ++i)
    {
        std::shared_ptr<IFamily> family = families[i].Family;
        aStep(*family);
    }
}

// The transform of the scene object named aName; null, with an assert message, when there is none.
platform::Transform* FindHierarchyRoot(std::string_view aName)
{
    platform::GameObject* root = platform::GameObject::Find(aName);
    if (root == nullptr)
    {
        A::Assert(true, "Can't find `" + std::string(aName) + "` object on scene.");
        return nullptr;
    }
    return &root->transform();
}

} // namespace

ZilBaseScenario& ZilEngine::Scenario()
{
    return gScenario != nullptr ? *gScenario : BuiltInRoot();
}

void ZilEngine::SetScenario(ZilBaseScenario* aScenario)
{
    // Only the pointer changes: systems stay in the scenario they were added to, and null brings
    // back the built-in root. The scenario must outlive its time as root.
    gScenario = aScenario;
}

// Nothing checks for an entity that is already registered. Adding it twice makes two list entries
// and two subscription pairs, and takes two RemoveEntity calls to undo.
void ZilEngine::AddEntity(ZilEntity* aEntity)
{
    if (aEntity == nullptr)
    {
        return;
    }
    ForEachFamily([aEntity](IFamily& aFamily) { aFamily.EntityAdded(*aEntity); });
    const platform::EventSubscription added = aEntity->EventComponentAdded.Subscribe(&ZilEngine::OnComponentAdded);
    const platform::EventSubscription removed =
        aEntity->EventComponentRemoved.Subscribe(&ZilEngine::OnComponentRemoved);
    aEntity->_engineSubscriptions.emplace_back(added, removed);
    EntityList().push_back(aEntity);
    aEntity->IsAddedToEngine = true;
    // Raised last, so handlers find the entity in the list with IsAddedToEngine set.
    aEntity->EventAddedToEngine.Raise(*aEntity);
}

void ZilEngine::RemoveEntity(ZilEntity* aEntity)
{
    if (aEntity == nullptr)
    {
        return;
    }
    ForEachFamily([aEntity](IFamily& aFamily) { aFamily.EntityRemoved(*aEntity); });
    // Takes back the newest subscription pair, one per call, to match one AddEntity. The stack is
    // empty when the entity was never added, and the removal then goes on without it.
    if (!aEntity->_engineSubscriptions.empty())
    {
        // Copied, because pop_back destroys the stored pair before the two handles are used.
        const auto subscriptions = aEntity->_engineSubscriptions.back();
        aEntity->_engineSubscriptions.pop_back();
        aEntity->EventComponentAdded.Unsubscribe(subscriptions.first);
        aEntity->EventComponentRemoved.Unsubscribe(subscriptions.second);
    }
    auto& entities = EntityList();
    if (auto at = std::find(entities.begin(), entities.end(), aEntity); at != entities.end())
    {
        entities.erase(at);
    }
    aEntity->IsAddedToEngine = false;
    aEntity->EventRemovedFromEngine.Raise(*aEntity);
}

void ZilEngine::AddEntity(platform::GameObject& aObject, bool aIncludeChildren)
{
    AddEntity(aObject.transform(), aIncludeChildren);
}

void ZilEngine::AddEntity(platform::Transform& aTransform, bool aIncludeChildren)
{
    // An object without a ZilEntity gives null here, which AddEntity ignores, and the children are
    // still searched.
    AddEntity(aTransform.gameObject().GetComponent<ZilEntity>());
    if (!aIncludeChildren)
    {
        return;
    }
    for (ZilEntity* entity : aTransform.gameObject().GetComponentsInChildren<ZilEntity>(true))
    {
        // Leaves out an entity on the object itself, as it was handled above and would otherwise
        // be registered a second time.
        if (&entity->gameObject() != &aTransform.gameObject())
        {
            AddEntity(entity);
        }
    }
}

// Goes depth first, each object before its children. An inactive child is skipped with its whole
// subtree, both when adding and when removing, but the active state of the starting object isn't
// tested.
void ZilEngine::AddHierarchy(platform::Transform& aParent, bool aAdd)
{
    ZilEntity* own = aParent.gameObject().GetComponent<ZilEntity>();
    if (own != nullptr)
    {
        aAdd ? AddEntity(own) : RemoveEntity(own);
    }
    // By index: adding an entity may run code that changes the hierarchy.
    for (std::size_t i = 0; i < aParent.children().size(); ++i)
    {
        platform::Transform& child = *aParent.children()[i];
        if (!child.gameObject().activeSelf())
        {
            continue;
        }
        AddHierarchy(child, aAdd);
    }
}

void ZilEngine::AddEntitiesFromHierarchy(platform::Transform& aParent)
{
    AddHierarchy(aParent, true);
}

void ZilEngine::RemoveEntitiesFromHierarchy(platform::Transform& aParent)
{
    AddHierarchy(aParent, false);
}

void ZilEngine::AddEntitiesFromHierarchy(std::string_view aTransformName)
{
    if (platform::Transform* root = FindHierarchyRoot(aTransformName))
    {
        AddHierarchy(*root, true);
    }
}

void ZilEngine::RemoveEntitiesFromHierarchy(std::string_view aTransformName)
{
    if (platform::Transform* root = FindHierarchyRoot(aTransformName))
    {
        AddHierarchy(*root, false);
    }
}

// Compares addresses without reading the entity, so it can be asked about one that is being
// destroyed.
bool ZilEngine::ContainsEntity(const ZilEntity* aEntity)
{
    const auto& entities = EntityList();
    return std::find(entities.begin(), entities.end(), aEntity) != entities.end();
}

// This is the live list, so adding or removing an entity while iterating over it invalidates the
// iterators.
const std::vector<ZilEntity*>& ZilEngine::Entities()
{
    return EntityList();
}

// Returns the first match, or null. The pointer is borrowed and lasts only while something still
// owns the family.
IFamily* ZilEngine::FindFamily(std::type_index aKey)
{
    for (const auto& entry : Families())
    {
        if (entry.Key == aKey)
        {
            return entry.Family.get();
        }
    }
    return nullptr;
}

// Only stores the family: entities already registered aren't offered to it here, and an existing
// entry with the same key isn't replaced.
void ZilEngine::AddFamily(std::type_index aKey, std::shared_ptr<IFamily> aFamily)
{
    Families().push_back({aKey, std::move(aFamily)});
}

void ZilEngine::RemoveFamily(std::type_index aKey)
{
    std::erase_if(Families(), [aKey](const FamilyEntry& aEntry) { return aEntry.Key == aKey; });
}

void ZilEngine::OnComponentAdded(ZilEntity& aEntity, std::type_index aType, platform::Component*)
{
    ForEachFamily([&](IFamily& aFamily) { aFamily.ComponentAdded(aEntity, aType); });
}

void ZilEngine::OnComponentRemoved(ZilEntity& aEntity, std::type_index aType, platform::Component* aComponent)
{
    ForEachFamily([&](IFamily& aFamily) { aFamily.ComponentRemoved(aEntity, aType, aComponent); });
}
