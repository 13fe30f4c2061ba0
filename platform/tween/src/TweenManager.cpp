/*
 * Owns the tween pool and is the way in for creating, advancing, finding and killing tweens. New
 * tweens take a slot from the pool and go back to the caller as handles; Update and FixedUpdate
 * then each sweep the tweens of their own kind. Kills and queries by target share one matching
 * rule, and they see only top-level tweens, since children belong to their sequence.
 */
#include "platform/tween/Tween.h"

#include "TweenImpl.h"

namespace platform
{

namespace
{
TweenManager* gCurrent = nullptr;
} // namespace

TweenManager::TweenManager() : _impl(new Impl) {}

// Clears the current pointer so that Current can't return a destroyed manager. Remaining tweens
// are dropped without running OnKill.
TweenManager::~TweenManager()
{
    if (gCurrent == this)
        gCurrent = nullptr;
    delete _impl;
}

TweenManager& TweenManager::Current()
{
    if (gCurrent != nullptr)
        return *gCurrent;
    static TweenManager fallback;
    return fallback;
}

void TweenManager::SetCurrent(TweenManager* aManager)
{
    gCurrent = aManager;
}

void TweenManager::Update(float aScaledDelta, float aUnscaledDelta)
{
    _impl->Sweep(false, aScaledDelta, aUnscaledDelta);
}

void TweenManager::FixedUpdate(float aFixedDelta)
{
    _impl->Sweep(true, aFixedDelta, aFixedDelta);
}

// The getter isn't called here but in Startup, after any delay. A duration of zero or less becomes
// 0, and such a tween with a finite loop count takes its end value on its first advance.
Tween TweenManager::Create(TweenGetter aGetter, TweenSetter aSetter, const TweenValue& aEnd, float aDuration)
{
    const std::uint32_t slot = _impl->Alloc();
    State& s = _impl->states[slot];
    s.duration = aDuration > 0.0f ? aDuration : 0.0f;
    s.to = aEnd;
    Callbacks& c = _impl->C(slot);
    c.getter = std::move(aGetter);
    _impl->setters[slot] = std::move(aSetter);
    return Tween(this, slot, s.generation);
}

// The sequence plays by default, so add its items before the next sweep can start it.
Tween TweenManager::CreateSequence()
{
    const std::uint32_t slot = _impl->Alloc();
    State& s = _impl->states[slot];
    s.sequence = true;
    s.ease = Ease::Linear;
    return Tween(this, slot, s.generation);
}

namespace
{
// Whether a tween's target is aAddress, or with aHandle that very object. A tween that holds an object's
// handle answers to an address only while that object is alive there.
bool TargetMatches(const void* aTarget, const ObjectHandle& aTargetHandle, const void* aAddress,
                   const ObjectHandle* aHandle)
{
    if (aTargetHandle)
        return aHandle ? aTargetHandle == *aHandle : aTarget == aAddress && Object::Resolve(aTargetHandle) != nullptr;
    // Without a handle only the address can be compared, even if the caller supplied one.
    return aTarget == aAddress;
}
} // namespace

int TweenManager::Kill(const void* aTarget, bool aComplete)
{
    return KillWhere(aTarget, nullptr, aComplete);
}

// The object must still be alive, because its handle is read here.
int TweenManager::Kill(const Object* aTarget, bool aComplete)
{
    if (aTarget == nullptr)
        return 0;
    const ObjectHandle handle = aTarget->handle();
    return KillWhere(aTarget, &handle, aComplete);
}

int TweenManager::KillWhere(const void* aAddress, const ObjectHandle* aHandle, bool aComplete)
{
    // Tweens without a target store null, so a null address would match all of them.
    if (aAddress == nullptr)
        return 0;
    return _impl->KillEach(
        [&](const State& aState) { return TargetMatches(aState.target, aState.targetHandle, aAddress, aHandle); },
        aComplete);
}

int TweenManager::KillAll(bool aComplete)
{
    return _impl->KillEach([](const State&) { return true; }, aComplete);
}

bool TweenManager::IsTweening(const void* aTarget) const
{
    return TweeningWhere(aTarget, nullptr);
}

bool TweenManager::IsTweening(const Object* aTarget) const
{
    if (aTarget == nullptr)
        return false;
    const ObjectHandle handle = aTarget->handle();
    return TweeningWhere(aTarget, &handle);
}

// Paused tweens don't count, but those still waiting out their delay do.
bool TweenManager::TweeningWhere(const void* aAddress, const ObjectHandle* aHandle) const
{
    if (aAddress == nullptr)
        return false;
    for (const std::uint32_t slot : _impl->order)
    {
        const State& s = _impl->states[slot];
        if (!s.dead && !s.child && TargetMatches(s.target, s.targetHandle, aAddress, aHandle) && s.playing &&
            !s.finished)
            return true;
    }
    return false;
}

// Includes children: a sequence of two tweens counts as 3.
int TweenManager::ActiveCount() const
{
    return _impl->alive;
}

void TweenManager::Reserve(int aCount)
{
    if (aCount <= 0)
        return;
    const auto n = static_cast<std::size_t>(aCount);
    _impl->states.reserve(n);
    _impl->order.reserve(n);
    _impl->free.reserve(n);
    // Filled before states, since Alloc takes the address of cold[slot] for any free slot it hands
    // out.
    while (_impl->cold.size() < n)
    {
        _impl->cold.emplace_back();
        _impl->setters.emplace_back();
    }
    while (_impl->states.size() < n)
    {
        // The current size is the index of the state added next: with 3 states, Reserve(5) frees
        // slots 3 and 4.
        _impl->free.push_back(static_cast<std::uint32_t>(_impl->states.size()));
        _impl->states.emplace_back();
    }
}

} // namespace platform
