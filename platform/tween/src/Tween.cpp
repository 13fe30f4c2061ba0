/*
 * Gives callers a light handle to a tween kept in a manager's pool: a manager pointer, a slot and
 * a generation. Each call first checks that the slot still holds the same live tween, and
 * otherwise changes nothing or returns a neutral value, so a handle may outlast its tween but not
 * its manager. The setters write into the pooled state that the manager's sweep reads, while the
 * sequence calls record children and callbacks at their times and stretch the sequence's duration,
 * which must happen before it starts.
 */
#include "platform/tween/Tween.h"

#include "TweenImpl.h"

namespace platform
{

// Binds impl and s for the method, or leaves with ret, which is empty in void methods. Cleanup
// raises the generation when it frees a slot, so an old handle can't reach the slot's next tween.
// s refers into a vector that may move when a callback creates tweens, so don't use it after one
// has run.
#define TWEEN_GUARD(ret)                                                                                     \
    if (_manager == nullptr || !_manager->_impl->Valid(_slot, _generation))                                  \
        return ret;                                                                                          \
    TweenManager::Impl& impl = *_manager->_impl;                                                             \
    TweenManager::State& s = impl.states[_slot];                                                             \
    (void)s;

bool Tween::IsActive() const
{
    return _manager != nullptr && _manager->_impl->Valid(_slot, _generation);
}

bool Tween::IsPlaying() const
{
    TWEEN_GUARD(false)
    return s.playing && !s.finished;
}

bool Tween::IsSequence() const
{
    TWEEN_GUARD(false)
    return s.sequence;
}

Tween& Tween::SetEase(Ease aEase)
{
    TWEEN_GUARD(*this)
    s.ease = aEase == Ease::Unset ? kDefaultEase : aEase;
    return *this;
}

Tween& Tween::SetEase(Ease aEase, float aOvershoot, float aPeriod)
{
    TWEEN_GUARD(*this)
    s.ease = aEase == Ease::Unset ? kDefaultEase : aEase;
    s.overshoot = aOvershoot;
    s.period = aPeriod;
    return *this;
}

Tween& Tween::SetDelay(float aSeconds)
{
    TWEEN_GUARD(*this)
    s.delay = aSeconds > 0.0f ? aSeconds : 0.0f;
    if (s.child && s.parent != kNone)
        Log(LogLevel::Warning, "Tween", "SetDelay on a tween already in a sequence has no effect on its place");
    return *this;
}

// Negative counts mean endless and 0 means once: -5 is stored as -1, 0 as 1, and 3 stays 3.
Tween& Tween::SetLoops(int aLoops, LoopType aLoopType)
{
    TWEEN_GUARD(*this)
    s.loops = aLoops < 0 ? -1 : (aLoops == 0 ? 1 : aLoops);
    s.loopType = aLoopType;
    // The fast path's time window was worked out from the old loop settings; -1 forces the next
    // advance through GotoElapsed, after which PlanFastPath sets a new window.
    s.fastUntil = -1.0;
    return *this;
}

Tween& Tween::SetUpdate(bool aIndependent)
{
    TWEEN_GUARD(*this)
    s.independent = aIndependent;
    return *this;
}

Tween& Tween::SetUpdate(UpdateType aType, bool aIndependent)
{
    TWEEN_GUARD(*this)
    s.fixed = aType == UpdateType::Fixed;
    // Matters only for Update: a fixed sweep uses the fixed delta whatever this flag says.
    s.independent = aIndependent;
    return *this;
}

Tween& Tween::SetTarget(const void* aTarget)
{
    TWEEN_GUARD(*this)
    s.target = aTarget;
    // A handle left from an earlier target would take precedence over the address in
    // TargetMatches.
    s.targetHandle = {};
    return *this;
}

Tween& Tween::SetTarget(const Object* aTarget)
{
    TWEEN_GUARD(*this)
    s.target = aTarget;
    s.targetHandle = aTarget ? aTarget->handle() : ObjectHandle{};
    return *this;
}

Tween& Tween::SetAutoKill(bool aAutoKill)
{
    TWEEN_GUARD(*this)
    s.autoKill = aAutoKill;
    return *this;
}

Tween& Tween::OnStart(TweenCallback aCallback)
{
    TWEEN_GUARD(*this)
    impl.C(_slot).onStart = std::move(aCallback);
    return *this;
}

Tween& Tween::OnUpdate(TweenCallback aCallback)
{
    TWEEN_GUARD(*this)
    s.hasUpdate = static_cast<bool>(aCallback);
    // The flag had to be taken before this move. AdvanceInLoop looks at the flag alone, so both
    // must change together.
    impl.C(_slot).onUpdate = std::move(aCallback);
    return *this;
}

Tween& Tween::OnStepComplete(TweenCallback aCallback)
{
    TWEEN_GUARD(*this)
    impl.C(_slot).onStepComplete = std::move(aCallback);
    return *this;
}

Tween& Tween::OnComplete(TweenCallback aCallback)
{
    TWEEN_GUARD(*this)
    impl.C(_slot).onComplete = std::move(aCallback);
    return *this;
}

Tween& Tween::OnKill(TweenCallback aCallback)
{
    TWEEN_GUARD(*this)
    impl.C(_slot).onKill = std::move(aCallback);
    return *this;
}

Tween& Tween::Pause()
{
    TWEEN_GUARD(*this)
    s.playing = false;
    return *this;
}

// Resumes a paused tween only; the sweep also skips finished ones, which need Restart.
Tween& Tween::Play()
{
    TWEEN_GUARD(*this)
    s.playing = true;
    return *this;
}

// The delay runs again, and Startup calls the getter again, so the tween starts from the value
// found then.
Tween& Tween::Restart()
{
    TWEEN_GUARD(*this)
    impl.Restart(_slot);
    return *this;
}

// Raising sweeping holds back Cleanup while callbacks run; otherwise a nested Kill could free this
// slot and a new tween could take it before MarkDead. If completing already killed the tween,
// MarkDead returns at once and OnKill isn't fired twice.
void Tween::Kill(bool aComplete)
{
    TWEEN_GUARD()
    ++impl.sweeping;
    if (aComplete)
        impl.Complete(_slot);
    impl.MarkDead(_slot);
    --impl.sweeping;
    impl.Cleanup();
}

void Tween::Complete()
{
    TWEEN_GUARD()
    ++impl.sweeping;
    impl.Complete(_slot);
    --impl.sweeping;
    impl.Cleanup();
}

Tween& Tween::Insert(float aAtSeconds, Tween aTween)
{
    TWEEN_GUARD(*this)
    if (!impl.CanBuild(_slot, "Insert"))
        return *this;
    if (aTween._manager != _manager || !aTween.IsActive() || aTween._slot == _slot)
    {
        Log(LogLevel::Error, "Tween", "Insert: the tween is not active in this manager");
        return *this;
    }
    TweenManager::State& c = impl.states[aTween._slot];
    if (c.child || c.started)
    {
        Log(LogLevel::Error, "Tween", "Insert: the tween is already in a sequence or running");
        return *this;
    }
    if (c.loops < 0)
    {
        Log(LogLevel::Warning, "Tween", "Insert: an endless tween runs one loop inside a sequence");
        c.loops = 1;
    }
    // From here on the sweep skips the tween, and ApplySequence alone moves it.
    c.child = true;
    c.parent = _slot;
    const float at = aAtSeconds > 0.0f ? aAtSeconds : 0.0f;
    // Delay plus all loops, measured once, so later changes to the child don't resize the
    // sequence. A child with delay 0.25, duration 0.5 and 2 loops spans 1.25; inserted at 0.5 into
    // a sequence of length 1, it stretches that to 1.75.
    const float span = TweenManager::Impl::ChildSpan(c);
    TweenManager::State& seq = impl.states[_slot];
    seq.lastItemStart = at;
    if (at + span > seq.duration)
        seq.duration = at + span;
    SequenceItem item;
    item.at = at;
    item.slot = aTween._slot;
    impl.C(_slot).items.push_back(std::move(item));
    return *this;
}

Tween& Tween::Append(Tween aTween)
{
    TWEEN_GUARD(*this)
    return Insert(s.duration, aTween);
}

// Starts alongside the tween inserted last: after appending tweens of 1 s and 2 s, the joined one
// starts at 1. Callbacks and appended intervals don't move that point.
Tween& Tween::Join(Tween aTween)
{
    TWEEN_GUARD(*this)
    const float at = s.lastItemStart;
    Insert(at, aTween);
    return *this;
}

Tween& Tween::AppendInterval(float aSeconds)
{
    TWEEN_GUARD(*this)
    if (impl.CanBuild(_slot, "AppendInterval") && aSeconds > 0.0f)
        s.duration += aSeconds;
    return *this;
}

Tween& Tween::PrependInterval(float aSeconds)
{
    TWEEN_GUARD(*this)
    if (!impl.CanBuild(_slot, "PrependInterval") || aSeconds <= 0.0f)
        return *this;
    for (SequenceItem& item : impl.C(_slot).items)
        item.at += aSeconds;
    s.duration += aSeconds;
    s.lastItemStart += aSeconds;
    return *this;
}

Tween& Tween::InsertCallback(float aAtSeconds, TweenCallback aCallback)
{
    TWEEN_GUARD(*this)
    if (!impl.CanBuild(_slot, "InsertCallback"))
        return *this;
    // The item's slot stays kNone, which is how ApplySequence tells a callback from a child tween.
    SequenceItem item;
    item.at = aAtSeconds > 0.0f ? aAtSeconds : 0.0f;
    item.callback = std::move(aCallback);
    if (item.at > s.duration)
        s.duration = item.at;
    impl.C(_slot).items.push_back(std::move(item));
    return *this;
}

Tween& Tween::AppendCallback(TweenCallback aCallback)
{
    TWEEN_GUARD(*this)
    return InsertCallback(s.duration, std::move(aCallback));
}

float Tween::Duration(bool aIncludeLoops) const
{
    TWEEN_GUARD(0.0f)
    if (!aIncludeLoops)
        return s.duration;
    return s.loops < 0 ? -1.0f : s.duration * static_cast<float>(s.loops);
}

float Tween::Elapsed() const
{
    TWEEN_GUARD(0.0f)
    return static_cast<float>(s.elapsed);
}

// lastLoop is the zero-based index of the running loop, so a finished tween of 3 loops has
// lastLoop 2 and reports 3.
int Tween::CompletedLoops() const
{
    TWEEN_GUARD(0)
    const std::int64_t loops = s.finished ? s.lastLoop + 1 : s.lastLoop;
    return static_cast<int>(std::min<std::int64_t>(loops, std::numeric_limits<int>::max()));
}

const void* Tween::Target() const
{
    TWEEN_GUARD(nullptr)
    return s.target;
}

#undef TWEEN_GUARD

} // namespace platform
