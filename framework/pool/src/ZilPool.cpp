/*
 * Hands out copies of templates and takes them back for reuse. ZilPool finds a container by hash;
 * the container pops its top instance or, if growth allows, makes one; the instance's own Extract
 * or Place then runs the callbacks and switches the object on or off. The static list owns the
 * containers and instances hold only a weak link back, so clearing the list leaves them alive
 * without a pool. In each container, _currentIndex marks the last stack slot in use.
 */
#include "framework/ZilPool.h"

#include "OneShot.h"

#include "framework/A.h"

#include <platform/core/Engine.h>
#include <platform/data/Instantiate.h>
#include <platform/data/Template.h>

#include <string>

namespace
{
constexpr std::string_view kPoolSender = "ZilPool";

platform::Ref<platform::Transform>& ParentRef()
{
    static platform::Ref<platform::Transform> parent;
    return parent;
}

// Under ZilPool's parent when it is alive, else a root of the persistent scene, so a scene change leaves
// the pooled instances alone.
platform::GameObject* MakeHolder(const std::string& aName)
{
    platform::Transform* parent = ParentRef().Get();
    platform::GameObject* holder = platform::GameObject::Create(aName, parent);
    // A holder under a parent shares that parent's lifetime, so only a root holder needs marking
    // to survive scene changes.
    if (holder != nullptr && parent == nullptr)
    {
        platform::DontDestroyOnLoad(*holder);
    }
    return holder;
}
} // namespace

// ---- ZilPoolPreset ----

void ZilPoolPreset::Item::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("template", templateRef);
    aVisitor.Field("initialSize", initialSize);
    aVisitor.Field("isGrow", isGrow);
    aVisitor.Field("isLimitCapacity", isLimitCapacity);
    aVisitor.Field("maxCapacity", maxCapacity);
    aVisitor.Field("isOpened", isOpened);
}

void ZilPoolPreset::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("items", items);
}

// ---- ZilPoolContainer ----

ZilPoolContainer::ZilPoolContainer(const ZilPoolPreset::Item& aItem)
    : _sampleTemplate(aItem.templateRef),
      _isGrow(aItem.isGrow),
      _isLimitCapactiy(aItem.isLimitCapacity),
      _maxCapacity(aItem.maxCapacity)
{
    // The name must be set before the hash is taken from it. No instances are made in the
    // constructor, because weak_from_this has no owner until make_shared has finished.
    if (const platform::GameObject* root = _sampleTemplate.Root())
    {
        name = root->name();
    }
    hash = ZilPool::Hash(name);
    _parent = MakeHolder(name);
}

ZilPoolContainer::~ZilPoolContainer() = default;

platform::Transform& ZilPoolContainer::HolderTransform()
{
    platform::GameObject* holder = _parent.Get();
    if (holder == nullptr)
    {
        // The holder went with a scene object it was placed under; new instances need a live one.
        holder = MakeHolder(name);
        _parent = holder;
    }
    return holder->transform();
}

// After a non-null result _currentIndex points at the returned instance, which Get relies on to
// pop it. With a live instance in slot 0 and a dead one in slot 1, slot 1 is cleared and the index
// drops to 0.
ZilPoolable* ZilPoolContainer::Top()
{
    while (_currentIndex >= 0)
    {
        if (ZilPoolable* top = _objects[static_cast<std::size_t>(_currentIndex)].Get())
        {
            return top;
        }
        _objects[static_cast<std::size_t>(_currentIndex)] = nullptr;
        --_currentIndex;
    }
    return nullptr;
}

ZilPoolable* ZilPoolContainer::Get()
{
    ZilPoolable* poolable = Top();
    if (poolable != nullptr)
    {
        _objects[static_cast<std::size_t>(_currentIndex)] = nullptr;
        --_currentIndex;
    }
    else
    {
        // With 2 initial instances, isGrow, a limit of 3 and nothing returned, two calls pop, the
        // third makes one since 2 is below 3, and the fourth gets null.
        if (!_isGrow || (_isLimitCapactiy && _growCount >= _maxCapacity))
        {
            return nullptr;
        }
        poolable = Populate();
        if (poolable == nullptr)
        {
            return nullptr;
        }
    }
    poolable->Extract();
    // A callback run by Extract may have destroyed the instance, and callers must not receive a
    // dead one.
    return poolable->IsAlive() ? poolable : nullptr;
}

ZilPoolable* ZilPoolContainer::Add(ZilPoolable* aPoolable)
{
    if (aPoolable == nullptr || !aPoolable->IsAlive())
    {
        A::Editor::Warning("Can't add object into pool because it is null!", *this);
        return aPoolable;
    }
    if (aPoolable->_isInPool)
    {
        A::Editor::Warning("Object `" + aPoolable->name() + "` is already in the pool.", *this,
                           &aPoolable->gameObject());
        return aPoolable;
    }
    // Marked before the callbacks so that a return from inside them is refused as well.
    aPoolable->_isInPool = true;
    aPoolable->Place();
    // The callbacks in Place may destroy the object; pushing it then would leave a dead entry on
    // the stack.
    if (!aPoolable->IsAlive())
    {
        return aPoolable;
    }
    ++_currentIndex;
    const auto index = static_cast<std::size_t>(_currentIndex);
    // Taking an instance does not shrink the vector, so freed slots are refilled first: with 3
    // slots and 2 in use, this push goes to index 2 and the next one appends.
    if (index < _objects.size())
    {
        _objects[index] = aPoolable;
    }
    else
    {
        _objects.emplace_back(aPoolable);
    }
    return aPoolable;
}

ZilPoolable* ZilPoolContainer::Populate()
{
    ++_growCount;
    platform::GameObject* copy = platform::Instantiate(_sampleTemplate, &HolderTransform());
    if (copy == nullptr)
    {
        return nullptr;
    }
    copy->SetName(name);
    ZilPoolable* poolable = copy->GetComponent<ZilPoolable>();
    if (poolable == nullptr)
    {
        A::Editor::Warning("Can't find `ZilPoolable` component in `" + copy->name() + "`.", *this, copy);
        return nullptr;
    }
    // Needs the container to be held by a shared_ptr already. ReturnToPool and OnDestroy reach the
    // pool through this link.
    poolable->_pool = weak_from_this();
    return poolable;
}

// Keeps the order of the rest: with a, b, c on the stack, forgetting b moves c to slot 1, clears
// slot 2 and lowers the index to 1. An instance that is not on the stack, such as one destroyed
// during Place, changes nothing.
void ZilPoolContainer::Forget(const ZilPoolable* aPoolable)
{
    for (int i = _currentIndex; i >= 0; --i)
    {
        if (_objects[static_cast<std::size_t>(i)].Raw() == aPoolable)
        {
            for (int j = i; j < _currentIndex; ++j)
            {
                _objects[static_cast<std::size_t>(j)] = _objects[static_cast<std::size_t>(j + 1)];
            }
            _objects[static_cast<std::size_t>(_currentIndex)] = nullptr;
            --_currentIndex;
            return;
        }
    }
}

// ---- ZilPool ----

std::vector<std::shared_ptr<ZilPoolContainer>>& ZilPool::Pools()
{
    static std::vector<std::shared_ptr<ZilPoolContainer>> pools;
    return pools;
}

int32_t ZilPool::Hash(std::string_view aName)
{
    std::uint32_t hash = 2166136261u;
    for (const char c : aName)
    {
        // The cast keeps bytes above 127 from being sign-extended, and the unsigned multiplication
        // wraps modulo 2^32. "a" gives 3826002220, returned as -468965076.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return static_cast<int32_t>(hash);
}

ZilPoolContainer* ZilPool::Add(const ZilPoolPreset::Item& aItem)
{
    if (aItem.templateRef.Root() == nullptr)
    {
        A::Error("Can't make a pool without a template!", kPoolSender);
        return nullptr;
    }
    auto pool = std::make_shared<ZilPoolContainer>(aItem);
    // Calls Populate directly, so a pool with isGrow off is filled too. Add then runs Place, which
    // leaves each copy inactive; a failed copy arrives as null and only causes a warning.
    for (int i = 0; i < aItem.initialSize; ++i)
    {
        pool->Add(pool->Populate());
    }
    Pools().push_back(pool);
    return pool.get();
}

platform::GameObject* ZilPool::Take(ZilPoolContainer* aPool, int32_t aHash)
{
    if (aPool == nullptr)
    {
        A::Editor::Warning("Can't find the `" + std::to_string(aHash) + "` in the pool!", kPoolSender);
        return nullptr;
    }
    ZilPoolable* poolable = aPool->Get();
    return poolable != nullptr ? &poolable->gameObject() : nullptr;
}

// Goes through the hash, so among several pools of one name the first added answers, even when it
// is exhausted.
platform::GameObject* ZilPool::Get(std::string_view aName)
{
    return Get(Hash(aName));
}

platform::GameObject* ZilPool::Get(std::string_view aName, const platform::Vector3& aPosition)
{
    return Get(Hash(aName), aPosition);
}

platform::GameObject* ZilPool::Get(std::string_view aName, const platform::Vector3& aPosition,
                                   const platform::Quaternion& aRotation)
{
    return Get(Hash(aName), aPosition, aRotation);
}

platform::GameObject* ZilPool::Get(int32_t aHash)
{
    return Take(GetContainer(aHash), aHash);
}

// The position is applied after the extraction callbacks and activation, so code run by those
// still sees the old one.
platform::GameObject* ZilPool::Get(int32_t aHash, const platform::Vector3& aPosition)
{
    platform::GameObject* object = Get(aHash);
    if (object != nullptr)
    {
        object->transform().SetPosition(aPosition);
    }
    return object;
}

platform::GameObject* ZilPool::Get(int32_t aHash, const platform::Vector3& aPosition,
                                   const platform::Quaternion& aRotation)
{
    platform::GameObject* object = Get(aHash);
    if (object != nullptr)
    {
        object->transform().SetPositionAndRotation(aPosition, aRotation);
    }
    return object;
}

// Compares the names themselves, not their hashes. The list keeps ownership, so do not hold the
// pointer past Clear.
ZilPoolContainer* ZilPool::GetContainer(std::string_view aName)
{
    for (const auto& pool : Pools())
    {
        if (pool->name == aName)
        {
            return pool.get();
        }
    }
    return nullptr;
}

ZilPoolContainer* ZilPool::GetContainer(int32_t aHash)
{
    for (const auto& pool : Pools())
    {
        if (pool->hash == aHash)
        {
            return pool.get();
        }
    }
    return nullptr;
}

std::vector<std::string> ZilPool::GetPoolNames()
{
    std::vector<std::string> names;
    names.reserve(Pools().size());
    for (const auto& pool : Pools())
    {
        names.push_back(pool->name);
    }
    return names;
}

// The parent is read only when a holder is made, so existing holders stay where they are.
void ZilPool::SetParent(platform::Transform* aParent)
{
    ParentRef() = aParent;
}

platform::Transform* ZilPool::Parent()
{
    return ParentRef().Get();
}

void ZilPool::DebugInfo()
{
    for (const auto& pool : Pools())
    {
        if (pool->GrowCount() > 0)
        {
            A::LogForce("Pool `" + pool->name + "` grew by " + std::to_string(pool->GrowCount()), kPoolSender);
        }
    }
}

// Dropping the containers expires the instances' weak links; a later ReturnToPool then warns and
// leaves the object as it is.
void ZilPool::Clear()
{
    Pools().clear();
    ParentRef() = nullptr;
}

// ---- ZilPoolable ----

ZilPoolable& ZilPoolable::ReturnToPool()
{
    ZilPoolContainer* pool = Pool();
    if (pool == nullptr)
    {
        A::Editor::Warning("Object `" + name() + "` is not polled and trying to returning to the pool.", this,
                           &gameObject());
        return *this;
    }
    pool->Add(this);
    return *this;
}

// There is one slot, so a second call before the next extraction replaces the first callback.
ZilPoolable& ZilPoolable::OnExtracted(Callback aCallback)
{
    _extractedCallback = std::move(aCallback);
    return *this;
}

ZilPoolable& ZilPoolable::OnReturned(Callback aCallback)
{
    _returnedCallback = std::move(aCallback);
    return *this;
}

void ZilPoolable::Extract()
{
    // The instance is off the stack by now. Clearing the flag before the callbacks means that, if
    // one destroys the object, OnDestroy does not search the stack for it.
    _isInPool = false;
    CallOnce(_extractedCallback);
    EventExtractedFromPool.Raise();
    if (IsAlive())
    {
        gameObject().SetActive(true);
    }
}

void ZilPoolable::Place()
{
    CallOnce(_returnedCallback);
    EventPlacedToPool.Raise();
    if (IsAlive())
    {
        gameObject().SetActive(false);
    }
}

void ZilPoolable::OnDestroy()
{
    if (ZilPoolContainer* pool = Pool())
    {
        if (_isInPool)
        {
            pool->Forget(this);
        }
    }
    _pool.reset();
    _isInPool = false;
}
