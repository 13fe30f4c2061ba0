#include "shell/timing/PauseStack.h"

#include <platform/core/EngineState.h>
#include <platform/core/Log.h>
#include <platform/core/Time.h>

#include <algorithm>
#include <vector>

namespace
{
struct Held
{
    PauseStack::Token token;
    std::string owner;
};

// What is held, and the time scale to come back to, belong to the engine whose time is stopped.
struct State
{
    std::vector<Held> held;
    float stored = 1.0f;
};

State& S()
{
    return platform::EngineState<State>();
}

// Process-wide, so a token of an earlier engine never names one of a later engine.
PauseStack::Token gNext = 1;
} // namespace

PauseStack::Token PauseStack::Take(std::string aOwner)
{
    State& s = S();
    if (s.held.empty())
    {
        s.stored = platform::Time::timeScale();
        // A scale of 0 found here was set by something outside the stack; coming back to it would leave
        // the game frozen for good.
        if (s.stored <= 0.0f)
            s.stored = 1.0f;
    }
    const Token token = gNext++;
    if (gNext == 0)
        gNext = 1;
    s.held.push_back({token, std::move(aOwner)});
    platform::Time::SetTimeScale(0.0f);
    return token;
}

void PauseStack::Release(Token& aToken)
{
    if (aToken == 0)
        return;
    State& s = S();
    auto it = std::find_if(s.held.begin(), s.held.end(), [&](const Held& h) { return h.token == aToken; });
    aToken = 0;
    if (it == s.held.end())
        return;
    s.held.erase(it);
    if (s.held.empty())
        platform::Time::SetTimeScale(s.stored);
}

bool PauseStack::Paused()
{
    return !S().held.empty();
}

int PauseStack::Count()
{
    return static_cast<int>(S().held.size());
}

float PauseStack::StoredTimeScale()
{
    return S().stored;
}
