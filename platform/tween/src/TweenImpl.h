// The tween pools and the sweep that advances them, shared by the handle (Tween.cpp), the manager
// (TweenManager.cpp) and the facade (Tweens.cpp). Private to the tween module.
#pragma once

#include "platform/tween/Tween.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace platform
{

namespace tween_detail
{
inline constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
// Frame deltas summed in floats miss exact ends by a few ulps; this much early counts as arrived.
inline constexpr double kTimeSlack = 1e-5;
// An endless tween far shorter than a frame crosses many loops per advance: its loop index counts in 64
// bits, and at most this many OnStepComplete calls fire per advance (the loop count itself stays exact).
inline constexpr std::int64_t kMaxStepCallbacksPerAdvance = 64;

// The loop a time of aLoops loop durations falls in, saturated where a double exceeds 64 bits.
inline std::int64_t LoopIndex(double aLoops)
{
    const double whole = std::floor(aLoops);
    if (!(whole < 9.0e18))
        return std::int64_t{9'000'000'000'000'000'000};
    return whole > 0.0 ? static_cast<std::int64_t>(whole) : 0;
}
} // namespace tween_detail

using tween_detail::kMaxStepCallbacksPerAdvance;
using tween_detail::kNone;
using tween_detail::kTimeSlack;
using tween_detail::LoopIndex;

// Fields the sweep and its fast path read come first, so that most advances touch one cache line.
struct TweenManager::State
{
    bool dead = false;
    bool child = false;
    bool playing = true;
    bool finished = false;
    bool fixed = false;
    bool independent = false;
    bool started = false;
    bool hasUpdate = false; // OnUpdate set: spares the hot path a look at the callbacks
    bool fastBackward = false;
    Ease ease = kDefaultEase;
    float duration = 0.0f;
    float overshoot = kDefaultOvershoot;
    float period = 0.0f;
    double elapsed = 0.0;
    // The running loop's span of elapsed time, while a plain tween stays inside it: the sweep's fast
    // path needs no loop arithmetic there. fastUntil < 0 sends the next advance down the full path.
    double fastFrom = 0.0;
    double fastUntil = -1.0;
    double inverseDuration = 0.0; // set at start-up
    TweenSetter* setter = nullptr;
    TweenValue from{0.0f};
    TweenValue to{0.0f};

    std::uint32_t generation = 1;
    std::uint32_t parent = kNone;
    bool used = false;
    bool sequence = false;
    bool autoKill = true;
    LoopType loopType = LoopType::Restart;
    int loops = 1;
    std::int64_t lastLoop = 0;
    float delay = 0.0f;
    float delayElapsed = 0.0f;
    float lastItemStart = 0.0f;
    const void* target = nullptr;
    ObjectHandle targetHandle; // set when the target is a scene object
    // The slot's callbacks; deque elements never move, so this stays valid.
    Callbacks* cb = nullptr;
};

struct SequenceItem
{
    float at = 0.0f;
    std::uint32_t slot = kNone;
    TweenCallback callback;
    bool fired = false;
};

struct TweenManager::Callbacks
{
    TweenGetter getter;
    TweenCallback onStart;
    TweenCallback onUpdate;
    TweenCallback onStepComplete;
    TweenCallback onComplete;
    TweenCallback onKill;
    std::vector<SequenceItem> items;
};

struct TweenManager::Impl
{
    std::vector<State> states;
    // A deque, so a callback running from it stays in place while new tweens are created.
    std::deque<Callbacks> cold;
    // Setters apart from the other callbacks: every advance calls one, and a deque packs them densely
    // (the other callbacks would put a cache miss in front of each) while keeping them in place.
    std::deque<TweenSetter> setters;
    std::vector<std::uint32_t> free;
    std::vector<std::uint32_t> order;
    int sweeping = 0;
    int deadCount = 0;
    int alive = 0;

    Callbacks& C(std::uint32_t aSlot) { return *states[aSlot].cb; }

    bool Valid(std::uint32_t aSlot, std::uint32_t aGeneration) const
    {
        return aSlot < states.size() && states[aSlot].generation == aGeneration && states[aSlot].used &&
               !states[aSlot].dead;
    }

    std::uint32_t Alloc()
    {
        std::uint32_t slot;
        if (!free.empty())
        {
            slot = free.back();
            free.pop_back();
        }
        else
        {
            slot = static_cast<std::uint32_t>(states.size());
            states.emplace_back();
            if (cold.size() <= slot)
            {
                cold.emplace_back();
                setters.emplace_back();
            }
            free.reserve(states.capacity());
        }
        const std::uint32_t generation = states[slot].generation;
        states[slot] = State{};
        states[slot].generation = generation;
        states[slot].used = true;
        states[slot].cb = &cold[slot];
        states[slot].setter = &setters[slot];
        if (order.size() == order.capacity())
            order.reserve(order.size() * 2 + 16);
        order.push_back(slot);
        ++alive;
        return slot;
    }

    // Runs one callback; the deque keeps it in place even if the callback creates tweens.
    static void Fire(TweenCallback& aCallback)
    {
        if (aCallback)
            aCallback();
    }

    bool Alive(std::uint32_t aSlot) const { return !states[aSlot].dead; }

    void MarkDead(std::uint32_t aSlot)
    {
        State& s = states[aSlot];
        if (s.dead)
            return;
        s.dead = true;
        s.playing = false;
        ++deadCount;
        --alive;
        if (s.sequence)
        {
            for (SequenceItem& item : C(aSlot).items)
            {
                if (item.slot != kNone)
                    MarkDead(item.slot);
            }
        }
        Fire(C(aSlot).onKill);
    }

    void Cleanup()
    {
        if (deadCount == 0 || sweeping > 0)
            return;
        std::size_t w = 0;
        for (std::size_t r = 0; r < order.size(); ++r)
        {
            const std::uint32_t slot = order[r];
            State& s = states[slot];
            if (!s.dead)
            {
                order[w++] = slot;
                continue;
            }
            Callbacks& c = C(slot);
            c.getter = nullptr;
            setters[slot] = nullptr;
            c.onStart = nullptr;
            c.onUpdate = nullptr;
            c.onStepComplete = nullptr;
            c.onComplete = nullptr;
            c.onKill = nullptr;
            c.items.clear();
            s.used = false;
            s.dead = false;
            ++s.generation;
            free.push_back(slot);
        }
        order.resize(w);
        deadCount = 0;
    }

    // Reads the start value and runs OnStart; false when the target is gone (the tween then ends
    // silently) or the tween died in the callback.
    bool Startup(std::uint32_t aSlot)
    {
        states[aSlot].started = true;
        states[aSlot].inverseDuration = states[aSlot].duration > 0.0f ? 1.0 / states[aSlot].duration : 0.0;
        if (!states[aSlot].sequence && C(aSlot).getter)
        {
            TweenValue start(0.0f);
            if (!C(aSlot).getter(start))
            {
                TargetGone(aSlot);
                return false;
            }
            states[aSlot].from = start;
        }
        Fire(C(aSlot).onStart);
        return Alive(aSlot);
    }

    bool ApplyValue(std::uint32_t aSlot, float aT)
    {
        const State& s = states[aSlot];
        TweenSetter& setter = *s.setter;
        if (!setter)
            return true;
        const float w = EvaluateEase(s.ease, aT, s.overshoot, s.period);
        const TweenValue v = s.from + (s.to - s.from) * w;
        if (!setter(v))
        {
            TargetGone(aSlot);
            return false;
        }
        return true;
    }

    // The target is gone: end without completing, as if it had never been there.
    void TargetGone(std::uint32_t aSlot)
    {
        C(aSlot).onComplete = nullptr;
        MarkDead(aSlot);
    }

    static float ChildSpan(const State& aChild)
    {
        const int loops = aChild.loops > 0 ? aChild.loops : 1;
        return aChild.delay + aChild.duration * static_cast<float>(loops);
    }

    void ResetSequenceLoop(std::uint32_t aSlot)
    {
        for (SequenceItem& item : C(aSlot).items)
        {
            item.fired = false;
            if (item.slot == kNone)
                continue;
            State& c = states[item.slot];
            c.finished = false;
            c.lastLoop = 0;
        }
    }

    // Places every item of a sequence at local time aLocal of one loop.
    void ApplySequence(std::uint32_t aSlot, double aLocal, bool aForward)
    {
        std::vector<SequenceItem>& items = C(aSlot).items;
        // Rewinds first, latest first, so the earliest item's start value is what remains.
        for (std::size_t i = items.size(); i-- > 0;)
        {
            const std::uint32_t child = items[i].slot;
            if (child == kNone || states[child].dead || !states[child].started)
                continue;
            const double childLocal = aLocal - items[i].at - states[child].delay;
            if (childLocal < 0.0 && states[child].elapsed > 0.0)
                GotoElapsed(child, 0.0);
            if (!Alive(aSlot))
                return;
        }
        for (std::size_t i = 0; i < C(aSlot).items.size(); ++i)
        {
            SequenceItem& item = C(aSlot).items[i];
            if (item.slot == kNone)
            {
                if (aForward && !item.fired && item.at <= aLocal)
                {
                    item.fired = true;
                    Fire(item.callback);
                    if (!Alive(aSlot))
                        return;
                }
                continue;
            }
            const std::uint32_t child = item.slot;
            if (states[child].dead)
                continue;
            const double childLocal = aLocal - item.at - states[child].delay;
            if (childLocal < 0.0)
                continue;
            if (!states[child].started && !Startup(child))
                continue;
            double e = childLocal;
            const double span = ChildSpan(states[child]) - states[child].delay;
            if (e > span)
                e = span;
            if (e != states[child].elapsed || !states[child].finished)
                GotoElapsed(child, e);
            if (!Alive(aSlot))
                return;
        }
    }

    // Sets a started tween to aElapsed seconds after its delay and runs the callbacks that crossing
    // there asks for.
    void GotoElapsed(std::uint32_t aSlot, double aElapsed)
    {
        State& s = states[aSlot];
        if (s.finished && s.child)
        {
            // Finished children only move when the sequence rewinds them.
            if (aElapsed >= s.elapsed)
                return;
            s.finished = false;
        }
        s.elapsed = aElapsed;
        const double loopDuration = s.duration;
        bool finished = false;
        std::int64_t loop;
        double local;
        if (loopDuration <= 0.0)
        {
            finished = s.loops > 0 || s.child;
            loop = s.loops > 0 ? s.loops - 1 : 0;
            local = 0.0;
        }
        else if ((s.loops > 0 || s.child) && aElapsed >= loopDuration * (s.loops > 0 ? s.loops : 1) - kTimeSlack)
        {
            finished = true;
            loop = (s.loops > 0 ? s.loops : 1) - 1;
            local = loopDuration;
        }
        else
        {
            loop = LoopIndex(aElapsed / loopDuration);
            local = aElapsed - static_cast<double>(loop) * loopDuration;
        }
        const bool backward = s.loopType == LoopType::Yoyo && (loop % 2) == 1;
        const double timeInLoop = backward ? loopDuration - local : local;
        const std::int64_t previousLoop = s.lastLoop;

        if (s.sequence)
        {
            if (loop > previousLoop)
            {
                const bool previousBackward = s.loopType == LoopType::Yoyo && (previousLoop % 2) == 1;
                ApplySequence(aSlot, previousBackward ? 0.0 : loopDuration, !previousBackward);
                if (!Alive(aSlot))
                    return;
                ResetSequenceLoop(aSlot);
            }
            ApplySequence(aSlot, timeInLoop, !backward);
        }
        else
        {
            const float t = loopDuration > 0.0 ? static_cast<float>(timeInLoop / loopDuration) : 1.0f;
            ApplyValue(aSlot, t);
        }
        if (!Alive(aSlot))
            return;

        const std::int64_t reached = finished ? loop + 1 : loop;
        states[aSlot].lastLoop = loop;
        const std::int64_t lastToFire = std::min(reached, previousLoop + kMaxStepCallbacksPerAdvance);
        for (std::int64_t i = previousLoop; i < lastToFire; ++i)
        {
            Fire(C(aSlot).onStepComplete);
            if (!Alive(aSlot) || !C(aSlot).onStepComplete)
                break;
        }
        if (!Alive(aSlot))
            return;
        Fire(C(aSlot).onUpdate);
        if (!Alive(aSlot))
            return;
        if (finished)
        {
            states[aSlot].finished = true;
            states[aSlot].playing = states[aSlot].child;
            Fire(C(aSlot).onComplete);
            if (Alive(aSlot) && states[aSlot].autoKill && !states[aSlot].child && states[aSlot].finished)
                MarkDead(aSlot);
        }
    }

    void Advance(std::uint32_t aSlot, float aDelta)
    {
        State& s = states[aSlot];
        double delta = aDelta;
        if (!s.started)
        {
            s.delayElapsed += aDelta;
            if (s.delayElapsed < s.delay - kTimeSlack)
                return;
            delta = s.delayElapsed > s.delay ? s.delayElapsed - s.delay : 0.0;
            s.delayElapsed = s.delay;
            if (!Startup(aSlot))
                return;
        }
        GotoElapsed(aSlot, states[aSlot].elapsed + delta);
    }

    // The common case, a started plain tween that stays inside its running loop; false when the full
    // path must take the advance (nothing has changed then). Forced inline: the call alone cost a tenth
    // of a sweep of 10,000 tweens.
    __attribute__((always_inline)) bool AdvanceInLoop(std::uint32_t aSlot, float aDelta)
    {
        State& s = states[aSlot];
        const double elapsed = s.elapsed + aDelta;
        if (!(elapsed < s.fastUntil) || !s.started)
            return false;
        s.elapsed = elapsed;
        const double local = elapsed - s.fastFrom;
        const float t = static_cast<float>((s.fastBackward ? s.duration - local : local) * s.inverseDuration);
        const float w = EvaluateEase(s.ease, t, s.overshoot, s.period);
        const bool hasUpdate = s.hasUpdate;
        if (!(*s.setter)(s.from + (s.to - s.from) * w))
        {
            TargetGone(aSlot);
            return true;
        }
        // The setter may have killed it (OnKill then ran last).
        if (hasUpdate && Alive(aSlot))
            Fire(C(aSlot).onUpdate);
        return true;
    }

    // After a full-path advance: the span of the loop the tween now runs in, if the fast path may take
    // the next advances.
    void PlanFastPath(std::uint32_t aSlot)
    {
        State& s = states[aSlot];
        s.fastUntil = -1.0;
        if (s.dead || !s.started || s.finished || s.sequence || s.child || s.duration <= 0.0f || !*s.setter)
            return;
        const double d = s.duration;
        s.fastFrom = static_cast<double>(s.lastLoop) * d;
        s.fastUntil = static_cast<double>(s.lastLoop + 1) * d;
        if (s.loops > 0)
            s.fastUntil = std::min(s.fastUntil, d * s.loops - kTimeSlack);
        s.fastBackward = s.loopType == LoopType::Yoyo && (s.lastLoop & 1) == 1;
    }

    void Sweep(bool aFixed, float aScaled, float aUnscaled)
    {
        ++sweeping;
        const std::size_t count = order.size();
        for (std::size_t i = 0; i < count; ++i)
        {
            const std::uint32_t slot = order[i];
            const State& s = states[slot];
            if (s.dead || s.child || !s.playing || s.finished || s.fixed != aFixed)
                continue;
            const float delta = s.independent && !aFixed ? aUnscaled : aScaled;
            if (!AdvanceInLoop(slot, delta))
            {
                Advance(slot, delta);
                PlanFastPath(slot);
            }
        }
        --sweeping;
        Cleanup();
    }

    void Complete(std::uint32_t aSlot)
    {
        State& s = states[aSlot];
        if (s.dead || s.finished)
            return;
        if (!s.started)
        {
            s.delayElapsed = s.delay;
            if (!Startup(aSlot))
                return;
        }
        State& st = states[aSlot];
        if (st.loops < 0)
        {
            // Endless: complete at the end of the running loop.
            const std::int64_t running = st.duration > 0.0f ? LoopIndex(st.elapsed / st.duration) : 0;
            st.loops = static_cast<int>(std::min<std::int64_t>(running, std::numeric_limits<int>::max() - 1)) + 1;
        }
        const double end = static_cast<double>(st.duration) * st.loops;
        GotoElapsed(aSlot, end > st.elapsed ? end : st.elapsed);
    }

    bool CanBuild(std::uint32_t aSeq, const char* aWhat) const
    {
        const State& s = states[aSeq];
        if (!s.sequence || s.started)
        {
            Log(LogLevel::Error, "Tween",
                std::string(aWhat) + (s.sequence ? ": the sequence has already started" : ": not a sequence"));
            return false;
        }
        return true;
    }

    void Restart(std::uint32_t aSlot)
    {
        State& s = states[aSlot];
        s.started = false;
        s.finished = false;
        s.playing = true;
        s.delayElapsed = 0.0f;
        s.elapsed = 0.0;
        s.lastLoop = 0;
        if (s.sequence)
        {
            for (SequenceItem& item : C(aSlot).items)
            {
                item.fired = false;
                if (item.slot == kNone)
                    continue;
                State& c = states[item.slot];
                c.started = false;
                c.finished = false;
                c.elapsed = 0.0;
                c.lastLoop = 0;
            }
        }
    }

    // Kills every top-level tween aMatches(state) accepts, in creation order, completing each first with
    // aComplete. Completion callbacks may create or kill tweens: the clean-up waits for the end.
    template <class Matches> int KillEach(const Matches& aMatches, bool aComplete)
    {
        int count = 0;
        ++sweeping;
        const std::size_t n = order.size();
        for (std::size_t i = 0; i < n; ++i)
        {
            const std::uint32_t slot = order[i];
            const State& s = states[slot];
            if (s.dead || s.child || !aMatches(s))
                continue;
            if (aComplete)
                Complete(slot);
            MarkDead(slot);
            ++count;
        }
        --sweeping;
        Cleanup();
        return count;
    }
};

} // namespace platform
