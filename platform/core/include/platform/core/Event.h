// Event<Args...>: a multicast event.
//
// - Raise calls the handlers subscribed when the raise began, in subscription order (a snapshot):
//   a handler subscribed during a raise is first called by the next raise; one unsubscribed during a raise
//   is not called afterwards, even later in the same raise.
// - A subscription may be bound to an owner object (usually the subscribing component): once the owner is
//   destroyed (or marked by Destroy) the handler is never called again and is dropped.
// - Unsubscribe by the id Subscribe returned, or every subscription of one owner (the usual OnDisable /
//   OnDestroy clean-up).
// - Re-entrant: a handler may raise the same event again (nested raises use their own snapshot), and may
//   destroy the object that holds the event (the raise stops there).
// - Raising allocates nothing; subscribing may grow the handler list.
// Main thread only. Handlers must not throw.
#pragma once

#include "platform/core/Object.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace platform
{

using EventSubscription = uint64_t; // 0 is "no subscription"

template <class... Args>
class Event
{
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event()
    {
        if (_destroyedFlag)
            *_destroyedFlag = true;
    }

    EventSubscription Subscribe(Handler aHandler) { return Add(std::move(aHandler), nullptr); }
    // Bound to aOwner's lifetime; aOwner may be null (then unbound).
    EventSubscription Subscribe(const Object* aOwner, Handler aHandler)
    {
        return Add(std::move(aHandler), aOwner);
    }

    // Returns whether the subscription existed.
    bool Unsubscribe(EventSubscription aId)
    {
        for (Entry& e : _entries)
            if (e.id == aId && e.live)
            {
                Kill(e);
                SettleIfIdle();
                return true;
            }
        for (auto it = _pending.begin(); it != _pending.end(); ++it)
            if (it->id == aId)
            {
                _pending.erase(it);
                return true;
            }
        return false;
    }
    // Removes every subscription bound to aOwner; returns how many.
    int Unsubscribe(const Object* aOwner)
    {
        if (!aOwner)
            return 0;
        const ObjectHandle h = aOwner->handle();
        int n = 0;
        for (Entry& e : _entries)
            if (e.live && e.bound && e.owner == h)
                n += Kill(e) ? 1 : 0;
        for (auto it = _pending.begin(); it != _pending.end();)
            if (it->bound && it->owner == h)
            {
                it = _pending.erase(it);
                ++n;
            }
            else
                ++it;
        SettleIfIdle();
        return n;
    }
    void Clear()
    {
        for (Entry& e : _entries)
            Kill(e);
        _pending.clear();
        SettleIfIdle();
    }

    // Number of live subscriptions (bound ones whose owner died are not counted).
    size_t Count() const
    {
        size_t n = 0;
        for (const Entry& e : _entries)
            n += (e.live && (!e.bound || Object::Resolve(e.owner))) ? 1 : 0;
        for (const Entry& e : _pending)
            n += (!e.bound || Object::Resolve(e.owner)) ? 1 : 0;
        return n;
    }
    bool Empty() const { return Count() == 0; }

    template <class... CallArgs>
    void Raise(CallArgs&&... aArgs)
    {
        if (_entries.empty())
            return;
        bool destroyed = false;
        bool* outerFlag = _destroyedFlag;
        _destroyedFlag = &destroyed;
        ++_depth;
        const size_t count = _entries.size();
        for (size_t i = 0; i < count; ++i)
        {
            Entry& e = _entries[i];
            if (!e.live)
                continue;
            if (e.bound && !Object::Resolve(e.owner))
            {
                Kill(e); // dropped when the outermost raise settles
                continue;
            }
            e.handler(aArgs...);
            if (destroyed)
            {
                if (outerFlag)
                    *outerFlag = true;
                return;
            }
        }
        --_depth;
        _destroyedFlag = outerFlag;
        if (_depth == 0)
            Settle();
    }
    template <class... CallArgs>
    void operator()(CallArgs&&... aArgs)
    {
        Raise(std::forward<CallArgs>(aArgs)...);
    }

    // Capacity for aCount subscriptions without growing.
    void Reserve(size_t aCount) { _entries.reserve(aCount); }

private:
    struct Entry
    {
        EventSubscription id = 0;
        Handler handler;
        ObjectHandle owner;
        bool bound = false;
        bool live = true;
    };

    EventSubscription Add(Handler aHandler, const Object* aOwner)
    {
        Entry e;
        e.id = ++_nextId;
        e.handler = std::move(aHandler);
        if (aOwner)
        {
            e.bound = true;
            e.owner = aOwner->handle();
        }
        const EventSubscription id = e.id;
        // During a raise the list must not move (a running handler lives in it), so new entries wait.
        if (_depth > 0)
            _pending.push_back(std::move(e));
        else
            _entries.push_back(std::move(e));
        return id;
    }

    // Only flags the entry: the list must not change shape under a loop over it.
    bool Kill(Entry& aEntry)
    {
        if (!aEntry.live)
            return false;
        aEntry.live = false;
        _dead = true;
        return true;
    }

    void SettleIfIdle()
    {
        if (_depth == 0)
            Settle();
    }

    // Drops dead entries and appends pending ones; only outside raises.
    void Settle()
    {
        if (_dead)
        {
            size_t out = 0;
            for (size_t i = 0; i < _entries.size(); ++i)
                if (_entries[i].live)
                {
                    if (out != i)
                        _entries[out] = std::move(_entries[i]);
                    ++out;
                }
            _entries.resize(out);
            _dead = false;
        }
        if (!_pending.empty())
        {
            for (Entry& e : _pending)
                _entries.push_back(std::move(e));
            _pending.clear();
        }
    }

    std::vector<Entry> _entries;
    std::vector<Entry> _pending;
    EventSubscription _nextId = 0;
    bool* _destroyedFlag = nullptr;
    int _depth = 0;
    bool _dead = false;
};

} // namespace platform
