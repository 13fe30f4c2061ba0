/*
 * Copies a live object hierarchy, starting either from an object or from a template's root. The
 * Instantiate overloads pack their arguments into CopyOptions and end in CopyHierarchy, directly
 * or through CopyTemplate. That function builds the objects and components first, then parents and
 * places the new root, and copies component fields last. CopyState travels through the recursion
 * and collects original-to-copy pairs, so a field that points inside the original hierarchy is
 * redirected to the matching copy, while one that points outside keeps its target.
 */
#include <platform/core/Engine.h>
#include <platform/core/Log.h>
#include <platform/data/ComponentRegistry.h>
#include <platform/data/Instantiate.h>
#include <platform/data/Template.h>

#include "FieldIO.h"

#include <algorithm>
#include <vector>

namespace platform
{

namespace
{

// Original -> copy, filled while copying, sorted once before the fields are copied.
class CopyMap final : public data::ReferenceMap
{
public:
    // Ordered by the address of the original once Seal has run. Find does a binary search, so a
    // lookup before Seal, or after a later Add, could miss existing entries.
    std::vector<std::pair<const Object*, Object*>> pairs;

    void Add(const Object* aOriginal, Object* aCopy) { pairs.emplace_back(aOriginal, aCopy); }
    void Seal() { std::sort(pairs.begin(), pairs.end()); }

    GameObject* MapObject(GameObject* aObject) const override
    {
        // The downcast holds because CopyContents pairs game objects with game objects and
        // components with components, so the result has the same kind as the key.
        return aObject ? static_cast<GameObject*>(Find(aObject)) : nullptr;
    }
    Component* MapComponent(Component* aComponent) const override
    {
        return aComponent ? static_cast<Component*>(Find(aComponent)) : nullptr;
    }

private:
    Object* Find(Object* aOriginal) const
    {
        auto it = std::lower_bound(pairs.begin(), pairs.end(), aOriginal,
                                   [](const auto& aPair, const Object* aKey) { return aPair.first < aKey; });
        // An original without a copy maps to itself. This keeps references to objects outside the
        // copied hierarchy pointing at the same shared target.
        return it != pairs.end() && it->first == aOriginal ? it->second : aOriginal;
    }
};

struct CopyState
{
    Engine& engine;
    const ComponentRegistry* registry;
    CopyMap map;
    // Pairs whose fields are still to be copied. Transforms are left out because their pose and
    // scale are set directly.
    std::vector<std::pair<Component*, Component*>> components;
};

// Fills a copy that already exists, then creates each living child and recurses into it, so a
// parent is in place before its children. Only the map and the component list are filled here; no
// fields are copied yet.
void CopyContents(const GameObject& aSource, GameObject& aCopy, CopyState& aState)
{
    aState.map.Add(&aSource, &aCopy);
    aState.map.Add(&aSource.transform(), &aCopy.transform());
    if (aCopy.tag() != aSource.tag())
        aCopy.SetTag(aSource.tag());
    if (aCopy.layer() != aSource.layer())
        aCopy.SetLayer(aSource.layer());
    // Starts at slot 1: the copy was created with its own transform, which is mapped above instead
    // of being added again.
    for (std::size_t i = 1; i < aSource.componentCount(); ++i)
    {
        Component* original = aSource.GetComponentAt(i);
        if (!original || !original->IsAlive())
            continue;
        const ComponentType* type = aState.registry ? aState.registry->Find(*original) : nullptr;
        if (!type)
        {
            LogWarning(aSource.Path(), "component " + std::string(original->TypeName()) +
                                           " is not registered and was not copied");
            // A skipped component gets no map entry either, so a copied field that refers to it
            // goes on referring to the original component.
            continue;
        }
        Component* copy = aCopy.AddComponent(type->create(), type->hooks);
        copy->SetTypeName(aState.registry->StableName(*type));
        if (type->setEnabled)
            type->setEnabled(*copy, original->enabled());
        aState.map.Add(original, copy);
        aState.components.emplace_back(original, copy);
    }
    for (Transform* child : aSource.transform().children())
    {
        const GameObject& source = child->gameObject();
        // Skipping a destroyed child drops its whole subtree from the copy.
        if (!source.IsAlive())
            continue;
        GameObject* copy = aState.engine.CreateGameObject(source.name(), nullptr, &aCopy.transform());
        copy->transform().SetLocalPositionAndRotation(child->localPosition(), child->localRotation());
        copy->transform().SetLocalScale(child->localScale());
        if (!source.activeSelf())
            copy->SetActive(false);
        CopyContents(source, *copy, aState);
    }
}

// Divides per axis and leaves the value alone where the divisor is almost zero, so a flattened
// parent yields no infinite scale. For example, (6, 6, 6) by (2, 0, 3) gives (3, 6, 2).
Vector3 SafeDivide(const Vector3& aValue, const Vector3& aBy)
{
    Vector3 out;
    for (int i = 0; i < 3; ++i)
        out[i] = std::abs(aBy[i]) > 1e-12f ? aValue[i] / aBy[i] : aValue[i];
    return out;
}

} // namespace

namespace data
{

GameObject* CopyHierarchy(const GameObject& aOriginal, const CopyOptions& aOptions)
{
    if (!aOriginal.IsAlive())
    {
        LogError("Instantiate", "the original is destroyed");
        return nullptr;
    }
    Engine& engine = aOriginal.engine();
    CopyState state{engine, ComponentRegistry::Current(), {}, {}};
    // Room for a small template (an object or two with a few components) without regrowing.
    state.map.pairs.reserve(16);
    state.components.reserve(8);
    if (!state.registry)
        LogWarning("Instantiate", "no component registry is current; components are not copied");

    CreationBatch batch(engine);
    Scene* scene = aOptions.scene;
    // A parent takes precedence over the scene option, since the copy has to live in its parent's
    // scene. The active scene is the fallback when neither is given.
    if (aOptions.parent)
        scene = &aOptions.parent->gameObject().scene();
    else if (!scene)
        scene = &engine.activeScene();

    std::string name = aOriginal.name();
    if (aOptions.cloneSuffix)
        name += "(Clone)";
    // Built unparented and parented once complete: a parent inside the original would otherwise hold
    // the copy while it is being copied, and the copy would copy itself without end.
    GameObject* root = engine.CreateGameObject(name, scene, nullptr);
    // A negative rootActive means "take the original's state"; 0 forces inactive and a positive
    // value forces active.
    root->SetActive(aOptions.rootActive < 0 ? aOriginal.activeSelf() : aOptions.rootActive != 0);
    CopyContents(aOriginal, *root, state);

    const Transform& source = aOriginal.transform();
    Transform& target = root->transform();
    if (aOptions.parent)
        target.SetParent(aOptions.parent, false);
    if (!aOptions.parent)
    {
        // Without a parent the copy appears at the original's world position and rotation, but
        // takes its local scale, so scaling inherited from the original's parent is not carried
        // over.
        target.SetLocalPositionAndRotation(source.position(), source.rotation());
        target.SetLocalScale(source.localScale());
    }
    else if (aOptions.worldPositionStays)
    {
        const Transform& parent = *aOptions.parent;
        // Expresses the original's world pose in the new parent's space. For scale, a world scale
        // of 6 under a parent scaled 2 becomes a local scale of 3.
        target.SetLocalPositionAndRotation(parent.InverseTransformPoint(source.position()),
                                           glm::inverse(parent.rotation()) * source.rotation());
        target.SetLocalScale(SafeDivide(source.lossyScale(), parent.lossyScale()));
    }
    else
    {
        target.SetLocalPositionAndRotation(source.localPosition(), source.localRotation());
        target.SetLocalScale(source.localScale());
    }
    // An explicit pose replaces the position and rotation chosen above, whereas the scale chosen
    // there stays.
    if (aOptions.hasPose)
        target.SetPositionAndRotation(aOptions.position, aOptions.rotation);

    // Fields last, so references into any part of the copy find their target. The tape keeps its
    // capacity between copies (main thread only).
    state.map.Seal();
    static FieldTape tape;
    for (auto& [original, copy] : state.components)
    {
        tape.Clear();
        tape.Record(*original);
        if (!tape.Play(*copy, state.map))
            LogWarning(copy->Path(), "editor fields of " + std::string(copy->TypeName()) +
                                         " changed shape while copying; some kept their defaults");
    }
    return root;
}

} // namespace data

namespace
{
data::CopyOptions UnderParent(Transform* aParent, bool aWorldPositionStays)
{
    data::CopyOptions options;
    options.parent = aParent;
    options.worldPositionStays = aWorldPositionStays;
    return options;
}

data::CopyOptions AtPose(const Vector3& aPosition, const Quaternion& aRotation, Transform* aParent)
{
    data::CopyOptions options;
    options.parent = aParent;
    options.hasPose = true;
    options.position = aPosition;
    options.rotation = aRotation;
    return options;
}

// Returns null after logging when the reference is empty or its objects are gone. aOut is written
// only on success.
const GameObject* TemplateRoot(const TemplateRef& aTemplate, const Template** aOut)
{
    if (!aTemplate)
    {
        LogError("Instantiate", "the template is empty");
        return nullptr;
    }
    const GameObject* root = aTemplate->Root();
    if (!root)
    {
        LogError(aTemplate.Path(), "the template's objects are gone (its engine was destroyed)");
        return nullptr;
    }
    *aOut = aTemplate.Get();
    return root;
}

// A copy of the template's root with its saved active state; null, logged, when the template is unusable.
GameObject* CopyTemplate(const TemplateRef& aTemplate, data::CopyOptions aOptions)
{
    const Template* tpl = nullptr;
    const GameObject* root = TemplateRoot(aTemplate, &tpl);
    if (!root)
        return nullptr;
    // The template's own saved flag decides the root's state, not the current state of the object
    // being copied.
    aOptions.rootActive = tpl->RootActive() ? 1 : 0;
    return data::CopyHierarchy(*root, aOptions);
}
} // namespace

GameObject* Instantiate(const GameObject& aOriginal, Transform* aParent, bool aWorldPositionStays)
{
    return data::CopyHierarchy(aOriginal, UnderParent(aParent, aWorldPositionStays));
}

GameObject* Instantiate(const GameObject& aOriginal, const Vector3& aPosition, const Quaternion& aRotation,
                        Transform* aParent)
{
    return data::CopyHierarchy(aOriginal, AtPose(aPosition, aRotation, aParent));
}

GameObject* Instantiate(const TemplateRef& aTemplate, Transform* aParent, bool aWorldPositionStays)
{
    return CopyTemplate(aTemplate, UnderParent(aParent, aWorldPositionStays));
}

GameObject* Instantiate(const TemplateRef& aTemplate, const Vector3& aPosition, const Quaternion& aRotation,
                        Transform* aParent)
{
    return CopyTemplate(aTemplate, AtPose(aPosition, aRotation, aParent));
}

} // namespace platform
