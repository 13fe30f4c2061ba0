// Awake / OnEnable / Start / OnDisable / OnDestroy bookkeeping, activation, destruction and the hook lists.
#include "EngineInternal.h"

#include <algorithm>
#include <array>
#include <vector>

namespace platform
{

bool EngineImpl::ShouldBeLive(const Component& aComponent)
{
    const GameObject& go = *aComponent._gameObject;
    return !aComponent._marked && aComponent._enabled && aComponent._awoken && !aComponent._batched &&
           go._activeInHierarchy && !go._marked;
}

void EngineImpl::EnsureAwake(Component& aComponent)
{
    const GameObject& go = *aComponent._gameObject;
    if (aComponent._awoken || aComponent._marked || aComponent._batched || !go._activeInHierarchy || go._marked)
        return;
    aComponent._awoken = true;
    Call(Of(aComponent), [&] { aComponent.Awake(); });
}

void EngineImpl::UpdateLive(Component& aComponent)
{
    const bool want = ShouldBeLive(aComponent);
    Engine::Impl& im = Of(aComponent);
    if (want && !aComponent._live)
    {
        aComponent._live = true;
        if (aComponent._started)
            AddToLists(im, aComponent);
        else
            QueueStart(im, aComponent);
        Call(im, [&] { aComponent.OnEnable(); });
    }
    else if (!want && aComponent._live)
    {
        aComponent._live = false;
        RemoveFromLists(im, aComponent);
        Call(im, [&] { aComponent.OnDisable(); });
    }
}

void EngineImpl::Refresh(Component& aComponent)
{
    EnsureAwake(aComponent);
    UpdateLive(aComponent);
}

namespace
{
void CollectChanged(GameObject& aObject, bool aParentActive, std::vector<GameObject*>& aOut)
{
    const bool now = aObject.activeSelf() && aParentActive;
    if (now == aObject.activeInHierarchy())
        return;
    aOut.push_back(&aObject);
    for (Transform* child : aObject.transform().children())
        CollectChanged(child->gameObject(), now, aOut);
}
} // namespace

void EngineImpl::PropagateActive(GameObject& aRoot)
{
    Engine::Impl& im = Of(aRoot);
    // Pooled objects are switched on and off every frame: the lists come from a per-depth scratch that
    // keeps its capacity (hooks may activate other subtrees, hence one scratch per nesting level).
    if (im.activationDepth == im.activationScratch.size())
        im.activationScratch.push_back(std::make_unique<ActivationScratch>());
    ActivationScratch& scratch = *im.activationScratch[im.activationDepth];
    ++im.activationDepth;
    struct DepthGuard
    {
        size_t& depth;
        ~DepthGuard() { --depth; }
    } guard{im.activationDepth};

    Transform* parent = aRoot._transform->parent();
    const bool parentActive = parent ? parent->gameObject()._activeInHierarchy : true;
    std::vector<GameObject*>& changed = scratch.changed;
    changed.clear();
    CollectChanged(aRoot, parentActive, changed);
    if (changed.empty())
        return;
    const bool activating = !changed.front()->_activeInHierarchy;
    // Flags first (the whole subtree agrees before any hook runs), then hooks in hierarchy order.
    for (GameObject* go : changed)
        go->_activeInHierarchy = activating;
    std::vector<Ref<GameObject>>& refs = scratch.refs;
    refs.assign(changed.begin(), changed.end());
    // A hook may remove a component of the same object at once, which shifts the object's list; walk a copy
    // so no component is skipped (it would keep its per-frame hooks on an inactive object). Removed memory
    // is freed only when the frame ends, so the copy's pointers stay valid here.
    std::vector<Component*>& comps = scratch.components;
    for (auto& r : refs)
    {
        GameObject* go = r.Get();
        if (!go || go->_activeInHierarchy != activating)
            continue;
        comps.clear();
        for (auto& owned : go->_components)
            comps.push_back(owned.get());
        for (Component* component : comps)
        {
            Component& c = *component;
            if (c._removed)
                continue;
            if (activating)
                Refresh(c);
            else
            {
                UpdateLive(c);
                if (c._routineCount > 0)
                    StopRoutinesOf(im, c);
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
// Destruction

void EngineImpl::Mark(Engine::Impl& aImpl, Object& aObject)
{
    if (auto* go = dynamic_cast<GameObject*>(&aObject))
    {
        if (go->_marked)
            return;
        MarkObjectTree(aImpl, *go);
        aImpl.destroyQueue.push_back(go);
        return;
    }
    auto* c = dynamic_cast<Component*>(&aObject);
    if (!c || c->_marked)
        return;
    if (dynamic_cast<Transform*>(c))
    {
        LogError(c->gameObject().Path(), "a Transform cannot be destroyed; destroy its game object");
        return;
    }
    MarkComponent(aImpl, *c);
    aImpl.destroyQueue.push_back(c);
}

void EngineImpl::MarkComponent(Engine::Impl& aImpl, Component& aComponent)
{
    if (aComponent._marked)
        return;
    aComponent._marked = true;
    UnregisterObject(aComponent);
    RemoveFromLists(aImpl, aComponent);
    if (aComponent._routineCount > 0)
        StopRoutinesOf(aImpl, aComponent);
    if (aComponent._invokeCount > 0)
        CancelInvokes(aImpl, aComponent, {}, true);
}

void EngineImpl::MarkObjectTree(Engine::Impl& aImpl, GameObject& aObject)
{
    if (aObject._marked)
        return;
    aObject._marked = true;
    UnregisterObject(aObject);
    // By index: stopping a routine destroys its frame, whose destructors may add components or children.
    auto& comps = aObject._components;
    for (size_t i = 0; i < comps.size(); ++i)
        MarkComponent(aImpl, *comps[i]);
    auto& children = aObject._transform->_children;
    for (size_t i = 0; i < children.size(); ++i)
        MarkObjectTree(aImpl, children[i]->gameObject());
}

void EngineImpl::Remove(Engine::Impl& aImpl, Object& aObject)
{
    if (auto* go = dynamic_cast<GameObject*>(&aObject))
        RemoveObjectTree(aImpl, *go);
    else if (auto* c = dynamic_cast<Component*>(&aObject))
        RemoveComponent(aImpl, *c);
}

void EngineImpl::RemoveObjectTree(Engine::Impl& aImpl, GameObject& aObject)
{
    if (aObject._removed)
        return;
    aObject._removed = true;
    MarkObjectTree(aImpl, aObject);
    // Children first; hooks may add children, so loop until none is left. A child whose own removal is
    // under way further up the stack (its hook destroyed this object at once) is skipped: it leaves the
    // list itself when its removal finishes, and this object's memory lives until the frame ends.
    auto& children = aObject._transform->_children;
    for (;;)
    {
        GameObject* next = nullptr;
        for (Transform* child : children)
            if (!child->gameObject()._removed)
            {
                next = &child->gameObject();
                break;
            }
        if (!next)
            break;
        MarkObjectTree(aImpl, *next);
        RemoveObjectTree(aImpl, *next);
    }
    auto& comps = aObject._components;
    for (size_t i = 0; i < comps.size(); ++i)
    {
        Component& c = *comps[i];
        MarkComponent(aImpl, c);
        if (c._live)
        {
            c._live = false;
            Call(aImpl, [&] { c.OnDisable(); });
        }
    }
    for (size_t i = 0; i < comps.size(); ++i)
    {
        Component& c = *comps[i];
        MarkComponent(aImpl, c);
        if (c._awoken && !c._removed)
        {
            c._removed = true;
            Call(aImpl, [&] { c.OnDestroy(); });
        }
        c._removed = true;
    }
    // Out of the hierarchy.
    Transform* t = aObject._transform;
    if (Transform* parent = t->_parent)
    {
        // A child appears once: the search ends at it (children of a removed tree go from the front).
        auto& siblings = parent->_children;
        if (const auto at = std::find(siblings.begin(), siblings.end(), t); at != siblings.end())
            siblings.erase(at);
        t->_parent = nullptr;
        if (!parent->gameObject()._marked)
            NotifyChildrenChanged(parent->gameObject());
    }
    else
        RemoveRoot(*aObject._scene, aObject);
    for (auto& c : comps)
        aImpl.deadComponents.push_back(std::move(c));
    comps.clear();
    // Out of the engine's list (swap-remove).
    const size_t index = aObject._engineIndex;
    auto& objects = aImpl.objects;
    if (index < objects.size() && objects[index].get() == &aObject)
    {
        aImpl.deadObjects.push_back(std::move(objects[index]));
        if (index + 1 != objects.size())
        {
            objects[index] = std::move(objects.back());
            objects[index]->_engineIndex = index;
        }
        objects.pop_back();
    }
}

void EngineImpl::RemoveComponent(Engine::Impl& aImpl, Component& aComponent)
{
    if (aComponent._removed)
        return;
    MarkComponent(aImpl, aComponent);
    if (aComponent._live)
    {
        aComponent._live = false;
        Call(aImpl, [&] { aComponent.OnDisable(); });
    }
    if (aComponent._removed)
        return;
    aComponent._removed = true;
    if (aComponent._awoken)
        Call(aImpl, [&] { aComponent.OnDestroy(); });
    GameObject& go = *aComponent._gameObject;
    if (go._removed)
        return; // the object's removal owns the memory now
    auto& comps = go._components;
    for (size_t i = 0; i < comps.size(); ++i)
        if (comps[i].get() == &aComponent)
        {
            aImpl.deadComponents.push_back(std::move(comps[i]));
            comps.erase(comps.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
}

void EngineImpl::FlushDestroyQueue(Engine::Impl& aImpl)
{
    // Hooks run here may destroy more or unload another scene; those join the lists and are removed in
    // the same flush, so nothing marked outlives the memory freed after it. By index: the lists grow.
    size_t queued = 0;
    size_t dropped = 0;
    while (queued < aImpl.destroyQueue.size() || dropped < aImpl.droppedScenes.size())
    {
        for (; queued < aImpl.destroyQueue.size(); ++queued)
            Remove(aImpl, *aImpl.destroyQueue[queued]);
        if (dropped < aImpl.droppedScenes.size())
        {
            // Objects created into a scene after its unload began: remove them too.
            std::vector<GameObject*> roots = aImpl.droppedScenes[dropped++]->_roots;
            for (GameObject* go : roots)
                RemoveObjectTree(aImpl, *go);
        }
    }
    aImpl.destroyQueue.clear();
    aImpl.droppedScenes.clear();
}

void EngineImpl::FreeDead(Engine::Impl& aImpl)
{
    if (aImpl.hookDepth > 0)
        return;
    // Components before objects: a component's destructor may still look at its object.
    while (!aImpl.deadComponents.empty() || !aImpl.deadObjects.empty())
    {
        std::vector<std::unique_ptr<Component>> comps;
        comps.swap(aImpl.deadComponents);
        comps.clear();
        std::vector<std::unique_ptr<GameObject>> objects;
        objects.swap(aImpl.deadObjects);
        objects.clear();
    }
}

// ---------------------------------------------------------------------------------------------------------
// Hook lists

namespace
{
constexpr ComponentHook kListHooks[ListCount] = {HookUpdate, HookFixedUpdate, HookLateUpdate};
}

void EngineImpl::AddToLists(Engine::Impl& aImpl, Component& aComponent)
{
    // A marked component is never listed again: its removal does not look at the lists.
    if (aComponent._marked)
        return;
    for (int l = 0; l < ListCount; ++l)
        if (aComponent.HasHook(kListHooks[l]) && aComponent._slot[l] < 0)
        {
            auto& items = aImpl.lists[l].items;
            aComponent._slot[l] = static_cast<int32_t>(items.size());
            items.push_back(&aComponent);
        }
}

void EngineImpl::RemoveFromLists(Engine::Impl& aImpl, Component& aComponent)
{
    for (int l = 0; l < ListCount; ++l)
        if (aComponent._slot[l] >= 0)
        {
            aImpl.lists[l].items[static_cast<size_t>(aComponent._slot[l])] = nullptr;
            ++aImpl.lists[l].holes;
            aComponent._slot[l] = -1;
        }
}

void EngineImpl::CompactLists(Engine::Impl& aImpl)
{
    for (int l = 0; l < ListCount; ++l)
    {
        HookList& list = aImpl.lists[l];
        if (list.holes == 0)
            continue;
        size_t out = 0;
        for (size_t i = 0; i < list.items.size(); ++i)
            if (Component* c = list.items[i])
            {
                c->_slot[l] = static_cast<int32_t>(out);
                list.items[out++] = c;
            }
        list.items.resize(out);
        list.holes = 0;
    }
}

void EngineImpl::RunList(Engine::Impl& aImpl, HookListIndex aList)
{
    auto& items = aImpl.lists[aList].items;
    // Components enabled during the sweep are appended past n and wait for the next frame.
    const size_t n = items.size();
    switch (aList)
    {
    case ListUpdate:
        for (size_t i = 0; i < n; ++i)
            if (Component* c = items[i])
                c->Update();
        break;
    case ListFixedUpdate:
        for (size_t i = 0; i < n; ++i)
            if (Component* c = items[i])
                c->FixedUpdate();
        break;
    case ListLateUpdate:
        for (size_t i = 0; i < n; ++i)
            if (Component* c = items[i])
                c->LateUpdate();
        break;
    default:
        break;
    }
}

void EngineImpl::QueueStart(Engine::Impl& aImpl, Component& aComponent)
{
    if (aComponent._startQueued)
        return;
    aComponent._startQueued = true;
    aImpl.startQueue.emplace_back(&aComponent);
}

void EngineImpl::RunStarts(Engine::Impl& aImpl)
{
    const size_t n = std::min(aImpl.startCutoff, aImpl.startQueue.size());
    if (n == 0)
        return;
    for (size_t i = 0; i < n; ++i)
    {
        Component* c = aImpl.startQueue[i].Get();
        if (!c)
            continue;
        c->_startQueued = false;
        if (!c->_live || c->_started)
            continue;
        c->_started = true;
        Call(aImpl, [&] { c->Start(); });
        if (c->_live)
            AddToLists(aImpl, *c);
    }
    aImpl.startQueue.erase(aImpl.startQueue.begin(), aImpl.startQueue.begin() + static_cast<std::ptrdiff_t>(n));
    aImpl.startCutoff = 0;
}

// ---------------------------------------------------------------------------------------------------------
// Hierarchy helpers

void EngineImpl::SetSceneRecursive(GameObject& aObject, Scene& aScene)
{
    aObject._scene = &aScene;
    for (Transform* child : aObject._transform->children())
        SetSceneRecursive(child->gameObject(), aScene);
}

void EngineImpl::RemoveRoot(Scene& aScene, GameObject& aObject)
{
    auto& roots = aScene._roots;
    roots.erase(std::remove(roots.begin(), roots.end(), &aObject), roots.end());
}

namespace
{
// Calls aCall on the object's awoken, unmarked components with aHook. The receivers are collected first (a
// hook may remove a component at once and shift the list). They sit on the stack while they fit: a ball
// moved into its basket in play notifies its collider, and that must cost no allocation. A hook may move
// another object, so the list cannot be one shared scratch.
template <class F>
void NotifyComponents(Engine::Impl& aImpl, GameObject& aObject, ComponentHook aHook, F&& aCall)
{
    constexpr std::size_t kInline = 8;
    std::array<Component*, kInline> inlineReceivers;
    std::vector<Component*> moreReceivers;
    std::size_t count = 0;
    for (size_t i = 0; i < aObject.componentCount(); ++i)
    {
        Component* c = aObject.GetComponentAt(i);
        if (!c->HasHook(aHook))
            continue;
        if (count < kInline)
            inlineReceivers[count] = c;
        else
            moreReceivers.push_back(c);
        ++count;
    }
    for (std::size_t i = 0; i < count; ++i)
    {
        Component* c = i < kInline ? inlineReceivers[i] : moreReceivers[i - kInline];
        if (c->IsAlive() && EngineImpl::IsAwoken(*c))
            EngineImpl::Call(aImpl, [&] { aCall(*c); });
    }
}
} // namespace

void EngineImpl::NotifyParentChanged(GameObject& aObject)
{
    NotifyComponents(Of(aObject), aObject, HookOnTransformParentChanged,
                     [](Component& c) { c.OnTransformParentChanged(); });
}

void EngineImpl::NotifyChildrenChanged(GameObject& aObject)
{
    NotifyComponents(Of(aObject), aObject, HookOnTransformChildrenChanged,
                     [](Component& c) { c.OnTransformChildrenChanged(); });
}

} // namespace platform
