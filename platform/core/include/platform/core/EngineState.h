// State of a game system that belongs to one run of the engine but has no object of its own (the pause
// stack's tokens, a once-a-session flag, an fps counter's averages):
//
//     struct PauseState { std::vector<Held> held; float stored = 1.0f; };
//     PauseState& s = platform::EngineState<PauseState>();
//
// Made (value-initialised) on first use as a module of the current engine and destroyed with it, after
// every object, so an engine always starts with fresh state and objects may still use it in OnDestroy.
// With no current engine, one process-wide value stands in (nothing is kept for a later engine there).
// T must be default-constructible. Main thread only; the lookup is a scan of the engine's few modules.
#pragma once

#include "platform/core/Engine.h"

#include <memory>

namespace platform
{

namespace engine_state_detail
{
template <class T> struct Holder final : IEngineModule
{
    T value{};
};
} // namespace engine_state_detail

template <class T> T& EngineState()
{
    using Holder = engine_state_detail::Holder<T>;
    Engine* engine = Engine::Current();
    if (engine == nullptr)
    {
        static T outside{};
        return outside;
    }
    if (Holder* held = engine->GetModule<Holder>())
        return held->value;
    return engine->AddModule(std::make_unique<Holder>())->value;
}

} // namespace platform
