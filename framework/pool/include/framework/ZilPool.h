// Object pools: per template, a stack of inactive ready-made instances that short-lived objects (one-shot
// effects and sounds) are taken from and put back into instead of being made and destroyed.
//
// A pool is named after its template's root object and found by the hash of that name (ZilPool::Hash,
// 32-bit FNV-1a over the name's UTF-8 bytes, read as a signed int), so Get by name and Get by hash agree.
// Every pooled template carries a ZilPoolable, which remembers its pool and raises the extraction and
// return events.
//
// Lifetime: pools live for the process; nothing removes a pool. Each pool has a holder object named after
// its template, placed under ZilPool's parent when one is set and alive, otherwise in the persistent scene,
// so a scene change does not destroy the pooled instances. A parent given to SetParent is the caller's: a
// holder under a scene object dies with it, and the pool then makes a new holder in the persistent scene
// when it next needs one (the loaders' "Pools" object is persistent).
// Instances are held by handle: a pooled instance that is destroyed leaves its stack, and a taken instance
// is never a dead one.
// Extraction order: the one-shot extracted callback (then cleared), EventExtractedFromPool, activation.
// Return order: the one-shot returned callback (then cleared), EventPlacedToPool, deactivation, push.
// Returning an instance that is already in its pool is refused with an editor warning (it is not pushed
// twice and its callbacks do not run again).
// Main thread only.
#pragma once

#include <platform/core/Component.h>
#include <platform/core/Event.h>
#include <platform/core/GameObject.h>
#include <platform/core/Math.h>
#include <platform/core/Ref.h>
#include <platform/data/FieldVisitor.h>
#include <platform/data/Preset.h>
#include <platform/data/TemplateRef.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class ZilPoolable;

// A preset asset listing the pools to make ({"type": "ZilPoolPreset", "fields": {"items": [...]}}).
class ZilPoolPreset : public platform::Preset
{
public:
    struct Item
    {
        // The template whose root names the pool. Stored under the key "template" (a C++ keyword, hence
        // the member's name).
        platform::TemplateRef templateRef;
        // Instances made at once.
        int32_t initialSize = 0;
        // May make more when the stack is empty.
        bool isGrow = false;
        bool isLimitCapacity = false;
        // With isLimitCapacity: the most instances ever made, the initial ones included.
        int32_t maxCapacity = 0;
        // Editing tools only.
        bool isOpened = false;

        void VisitFields(platform::FieldVisitor& aVisitor);
    };

    std::vector<Item> items;

    void VisitFields(platform::FieldVisitor& aVisitor) override;
};

// One pool. Made by ZilPool::Add; the pool list owns it (through a shared_ptr, which the instances' weak
// link to their pool needs).
class ZilPoolContainer : public std::enable_shared_from_this<ZilPoolContainer>
{
public:
    // Makes the holder object; does not fill the stack (ZilPool::Add does).
    explicit ZilPoolContainer(const ZilPoolPreset::Item& aItem);
    ~ZilPoolContainer();
    ZilPoolContainer(const ZilPoolContainer&) = delete;
    ZilPoolContainer& operator=(const ZilPoolContainer&) = delete;

    std::string name;
    int32_t hash = 0;

    // Number of instances ever made for this pool, the initial ones included (destroyed ones too).
    int GrowCount() const { return _growCount; }
    // Live instances on the stack.
    int Count() const { return _currentIndex + 1; }
    platform::GameObject* Holder() const { return _parent.Get(); }

    // Takes the top instance, or makes one when the stack is empty and the pool may grow (and, when
    // limited, GrowCount is below maxCapacity); null otherwise, without a log line.
    ZilPoolable* Get();
    template <class T> T* Get();
    // Puts an instance back (see the return order above). Null or destroyed: the editor warning "Can't add
    // object into pool because it is null!" and nothing else. Returns aPoolable.
    ZilPoolable* Add(ZilPoolable* aPoolable);
    // Makes one new instance under the holder, not pushed. Null (after an editor warning, the copy left in
    // the scene unpooled) when the template has no ZilPoolable, or when it cannot be copied.
    ZilPoolable* Populate();
    // Whether the top instance has a T; an empty pool first makes and pushes one, whatever its growth
    // settings.
    template <class T> bool Has()
    {
        ZilPoolable* top = Top();
        if (top == nullptr)
        {
            Add(Populate());
            top = Top();
        }
        return top != nullptr && HasComponent<T>(*top);
    }

    // The sender text of the pool's log lines.
    std::string ToString() const { return "ZilPoolContainer"; }

private:
    friend class ZilPoolable;

    // The live top instance (dead entries above it are dropped), or null.
    ZilPoolable* Top();
    // Takes a destroyed instance out of the stack.
    void Forget(const ZilPoolable* aPoolable);
    platform::Transform& HolderTransform();
    template <class T> static bool HasComponent(const ZilPoolable& aPoolable);

    std::vector<platform::Ref<ZilPoolable>> _objects;
    int _currentIndex = -1;
    platform::TemplateRef _sampleTemplate;
    platform::Ref<platform::GameObject> _parent;
    bool _isGrow = false;
    bool _isLimitCapactiy = false;
    int _maxCapacity = 0;
    int _growCount = 0;
};

// The pool list, used through static members.
class ZilPool
{
public:
    ZilPool() = delete;

    // 32-bit FNV-1a of aName's bytes as a signed int.
    static int32_t Hash(std::string_view aName);

    // Makes a pool for the item's template (no check for an existing pool of that name) and fills it with
    // initialSize instances. An item without a template is refused with a logged error. Returns the pool or
    // null.
    static ZilPoolContainer* Add(const ZilPoolPreset::Item& aItem);

    // The first pool whose hash matches takes an instance; it is placed at the pose when given. Null when no
    // pool matches (after the editor warning "Can't find the `HASH` in the pool!", sender "ZilPool") or when
    // the pool gives none.
    static platform::GameObject* Get(std::string_view aName);
    static platform::GameObject* Get(std::string_view aName, const platform::Vector3& aPosition);
    static platform::GameObject* Get(std::string_view aName, const platform::Vector3& aPosition,
                                     const platform::Quaternion& aRotation);
    static platform::GameObject* Get(int32_t aHash);
    static platform::GameObject* Get(int32_t aHash, const platform::Vector3& aPosition);
    static platform::GameObject* Get(int32_t aHash, const platform::Vector3& aPosition,
                                     const platform::Quaternion& aRotation);
    // The same, returning the instance's T (null when it has none; the instance is out of the pool then).
    template <class T, class... Args> static T* Get(Args&&... aArgs)
    {
        platform::GameObject* object = Get(std::forward<Args>(aArgs)...);
        return object != nullptr ? object->GetComponent<T>() : nullptr;
    }

    // By exact name / by hash; null when none.
    static ZilPoolContainer* GetContainer(std::string_view aName);
    static ZilPoolContainer* GetContainer(int32_t aHash);

    // Every pool's name, in the order added.
    static std::vector<std::string> GetPoolNames();
    // Appends the names of the pools that pass Has<T> (which may make an instance in an empty pool).
    template <class T> static std::vector<std::string>& GetPoolNames(std::vector<std::string>& aTarget)
    {
        for (const auto& pool : Pools())
        {
            if (pool->Has<T>())
            {
                aTarget.push_back(pool->name);
            }
        }
        return aTarget;
    }
    template <class T> static std::vector<std::string> GetPoolNames()
    {
        std::vector<std::string> names;
        GetPoolNames<T>(names);
        return names;
    }

    // Where new holders go; null restores the persistent scene's root.
    static void SetParent(platform::Transform* aParent);
    static platform::Transform* Parent();

    // A forced line "Pool `NAME` grew by N" (sender "ZilPool") for every pool with a GrowCount above 0.
    static void DebugInfo();

    // Forgets every pool and the parent without destroying any object (a test, or a new engine: pools hold
    // objects of the engine they were made in).
    static void Clear();

private:
    static std::vector<std::shared_ptr<ZilPoolContainer>>& Pools();
    static platform::GameObject* Take(ZilPoolContainer* aPool, int32_t aHash);
};

// The pool marker on every pooled template.
class ZilPoolable : public platform::Component
{
public:
    using PoolableDelegate = platform::Event<>;
    using Callback = std::function<void()>;

    PoolableDelegate EventExtractedFromPool;
    PoolableDelegate EventPlacedToPool;

    // Set when the instance is made; null once the object is destroyed or the pools were cleared.
    ZilPoolContainer* Pool() const { return _pool.lock().get(); }
    // True while the instance sits on its pool's stack.
    bool IsInPool() const { return _isInPool; }

    // Puts the object back into its own pool. Without one, the editor warning "Object `NAME` is not polled
    // and trying to returning to the pool." with the object as sender. Returns itself.
    ZilPoolable& ReturnToPool();
    // One-shot callbacks, run once at the next extraction / return and then cleared.
    ZilPoolable& OnExtracted(Callback aCallback);
    ZilPoolable& OnReturned(Callback aCallback);

    void OnDestroy() override;

private:
    friend class ZilPoolContainer;
    friend class ZilPool;

    void Extract();
    void Place();

    // Weak: the pool list owns the containers, and Clear may drop them while instances live on.
    std::weak_ptr<ZilPoolContainer> _pool;
    bool _isInPool = false;
    Callback _extractedCallback;
    Callback _returnedCallback;
};

template <class T> T* ZilPoolContainer::Get()
{
    ZilPoolable* poolable = Get();
    return poolable != nullptr ? poolable->gameObject().GetComponent<T>() : nullptr;
}

template <class T> bool ZilPoolContainer::HasComponent(const ZilPoolable& aPoolable)
{
    return aPoolable.gameObject().GetComponent<T>() != nullptr;
}
