// Nodes, node lists and families: the live list of every registered entity that carries a given set of
// components.
//
// A node type derives from ZilNode<> (which holds Entity) and lists its component members in a static
// `Components` tuple of member pointers, in property order; ZilNode<T1, ..., T6> do that already. The
// member types must differ pairwise. Members hold raw pointers: they are valid while the entity is a
// member, which ends when one of those components is removed through the entity or the entity leaves
// the engine (it does when destroyed).
//
// Lists are shared: GetNodes hands out a std::shared_ptr, which stays valid (but is no longer updated) after
// ReleaseNodes. Nodes are recycled through the family's pool and owned by it; a released node keeps its
// old values until reused. Main thread only.
#pragma once

#include "framework/ZilEntity.h"

#include <memory>
#include <tuple>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

template <class... Ts> struct ZilNode;

template <> struct ZilNode<>
{
    ZilEntity* Entity = nullptr;
    static constexpr std::tuple<> Components{};
};

template <class T1> struct ZilNode<T1> : ZilNode<>
{
    T1* Component1 = nullptr;
    static constexpr auto Components = std::tuple{&ZilNode::Component1};
};

template <class T1, class T2> struct ZilNode<T1, T2> : ZilNode<T1>
{
    T2* Component2 = nullptr;
    static constexpr auto Components = std::tuple{&ZilNode::Component1, &ZilNode::Component2};
};

template <class T1, class T2, class T3> struct ZilNode<T1, T2, T3> : ZilNode<T1, T2>
{
    T3* Component3 = nullptr;
    static constexpr auto Components = std::tuple{&ZilNode::Component1, &ZilNode::Component2, &ZilNode::Component3};
};

template <class T1, class T2, class T3, class T4> struct ZilNode<T1, T2, T3, T4> : ZilNode<T1, T2, T3>
{
    T4* Component4 = nullptr;
    static constexpr auto Components =
        std::tuple{&ZilNode::Component1, &ZilNode::Component2, &ZilNode::Component3, &ZilNode::Component4};
};

template <class T1, class T2, class T3, class T4, class T5>
struct ZilNode<T1, T2, T3, T4, T5> : ZilNode<T1, T2, T3, T4>
{
    T5* Component5 = nullptr;
    static constexpr auto Components = std::tuple{&ZilNode::Component1, &ZilNode::Component2, &ZilNode::Component3,
                                                  &ZilNode::Component4, &ZilNode::Component5};
};

template <class T1, class T2, class T3, class T4, class T5, class T6>
struct ZilNode<T1, T2, T3, T4, T5, T6> : ZilNode<T1, T2, T3, T4, T5>
{
    T6* Component6 = nullptr;
    static constexpr auto Components = std::tuple{&ZilNode::Component1, &ZilNode::Component2, &ZilNode::Component3,
                                                  &ZilNode::Component4, &ZilNode::Component5, &ZilNode::Component6};
};

// Released nodes for reuse; owns every node it ever made.
template <class T> class ZilNodePool
{
public:
    // The last released node, or a new one.
    T* Get()
    {
        if (!_availList.empty())
        {
            T* node = _availList.back();
            _availList.pop_back();
            return node;
        }
        _all.push_back(std::make_unique<T>());
        return _all.back().get();
    }
    void Add(T* aNode) { _availList.push_back(aNode); }

private:
    std::vector<std::unique_ptr<T>> _all;
    std::vector<T*> _availList;
};

template <class T> class ZilNodeList
{
public:
    using NodeChangeDelegate = platform::Event<T*>;

    enum class PendingChange
    {
        Add = 0,
        Remove = 1
    };

    // Raised before the node goes in / comes out.
    NodeChangeDelegate EventNodeAdded;
    NodeChangeDelegate EventNodeRemoved;

    int Count() const { return static_cast<int>(_nodes.size()); }
    T* operator[](int aIndex) const { return _nodes[static_cast<std::size_t>(aIndex)]; }
    T* FirstOrNull() const { return _nodes.empty() ? nullptr : _nodes.front(); }
    T* LastOrNull() const { return _nodes.empty() ? nullptr : _nodes.back(); }
    bool IsLocked() const { return _lockCount > 0; }

    void Add(T* aNode)
    {
        if (IsLocked())
        {
            _pending.push_back({aNode, PendingChange::Add});
            return;
        }
        EventNodeAdded.Raise(aNode);
        _nodes.push_back(aNode);
    }
    // A node that is not in the list changes nothing but the event.
    void Remove(T* aNode)
    {
        if (IsLocked())
        {
            _pending.push_back({aNode, PendingChange::Remove});
            return;
        }
        EventNodeRemoved.Raise(aNode);
        for (auto at = _nodes.begin(); at != _nodes.end(); ++at)
        {
            if (*at == aNode)
            {
                _nodes.erase(at);
                break;
            }
        }
    }
    void Lock() { ++_lockCount; }
    // The last Unlock applies the recorded changes in order.
    void Unlock()
    {
        --_lockCount;
        if (_lockCount > 0)
        {
            return;
        }
        _lockCount = 0;
        const std::size_t count = _pending.size();
        for (std::size_t i = 0; i < count && i < _pending.size(); ++i)
        {
            const auto entry = _pending[i];
            if (entry.second == PendingChange::Add)
                Add(entry.first);
            else
                Remove(entry.first);
        }
        _pending.clear();
    }

private:
    template <class> friend class ZilFamily;

    struct PendingEntry
    {
        T* first;
        PendingChange second;
    };

    std::vector<T*> _nodes;
    std::vector<PendingEntry> _pending;
    int _lockCount = 0;
    // Nodes live in the pool; the list keeps it alive for holders that outlive the family.
    std::shared_ptr<ZilNodePool<T>> _pool;
};

class IFamily
{
public:
    virtual ~IFamily() = default;
    virtual void ComponentAdded(ZilEntity& aEntity, std::type_index aComponentType) = 0;
    // aComponent is the very component that went: a node only leaves when it holds that one.
    virtual void ComponentRemoved(ZilEntity& aEntity, std::type_index aComponentType,
                                  platform::Component* aComponent) = 0;
    virtual void EntityAdded(ZilEntity& aEntity) = 0;
    virtual void EntityRemoved(ZilEntity& aEntity) = 0;
};

template <class T> class IFamilyOf : public IFamily
{
public:
    virtual const std::shared_ptr<ZilNodeList<T>>& Nodes() const = 0;
};

template <class T> class ZilFamily final : public IFamilyOf<T>
{
public:
    explicit ZilFamily(std::shared_ptr<ZilNodePool<T>> aPool = nullptr)
        : _nodes(std::make_shared<ZilNodeList<T>>()), _pool(aPool ? std::move(aPool) : std::make_shared<ZilNodePool<T>>())
    {
        _nodes->_pool = _pool;
    }

    const std::shared_ptr<ZilNodeList<T>>& Nodes() const override { return _nodes; }

    void EntityAdded(ZilEntity& aEntity) override
    {
        if (!_entities.contains(&aEntity))
            AddEntity(aEntity);
    }
    void EntityRemoved(ZilEntity& aEntity) override
    {
        if (_entities.contains(&aEntity))
            RemoveEntity(aEntity);
    }
    void ComponentAdded(ZilEntity& aEntity, std::type_index) override
    {
        if (!_entities.contains(&aEntity))
            AddEntity(aEntity);
    }
    void ComponentRemoved(ZilEntity& aEntity, std::type_index, platform::Component* aComponent) override
    {
        const auto member = _entities.find(&aEntity);
        if (member == _entities.end() || aComponent == nullptr)
            return;
        // By identity: a second component of the same type, or a derived one held through a base-typed
        // member, is judged by what the node actually holds.
        const void* removed = dynamic_cast<const void*>(aComponent);
        const bool held = std::apply(
            [&](auto... aMembers) { return ((SameObject(member->second->*aMembers, removed)) || ... || false); },
            T::Components);
        if (held)
            RemoveEntity(aEntity);
    }

private:
    template <class C> static bool SameObject(C* aHeld, const void* aRemoved)
    {
        if (aHeld == nullptr)
            return false;
        if constexpr (std::is_polymorphic_v<C>)
            return dynamic_cast<const void*>(aHeld) == aRemoved;
        else
            return static_cast<const void*>(aHeld) == aRemoved;
    }

    void AddEntity(ZilEntity& aEntity)
    {
        const bool qualifies = std::apply(
            [&](auto... aMembers) { return (HasMember(aEntity, aMembers) && ... && true); }, T::Components);
        if (!qualifies)
            return;
        T* node = _pool->Get();
        _entities.emplace(&aEntity, node);
        node->Entity = &aEntity;
        std::apply([&](auto... aMembers) { (Fill(aEntity, node, aMembers), ...); }, T::Components);
        _nodes->Add(node);
    }
    void RemoveEntity(ZilEntity& aEntity)
    {
        const auto member = _entities.find(&aEntity);
        T* node = member->second;
        _pool->Add(node);
        _entities.erase(member);
        _nodes->Remove(node);
    }

    template <class Owner, class C> static bool HasMember(ZilEntity& aEntity, C* Owner::*)
    {
        return aEntity.Get<C>() != nullptr;
    }
    template <class Owner, class C> static void Fill(ZilEntity& aEntity, T* aNode, C* Owner::*aMember)
    {
        aNode->*aMember = aEntity.Get<C>();
    }

    std::shared_ptr<ZilNodeList<T>> _nodes;
    std::unordered_map<ZilEntity*, T*> _entities;
    std::shared_ptr<ZilNodePool<T>> _pool;
};
