#include "shell/timing/PauseStack.h"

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

struct State
{
    std::vector<Held> held;
    PauseStack::Token next = 1;
    float stored = 1.0f;
};

State& S()
{
    static State state;
    return state;
}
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
    const Token token = s.next++;
    if (s.next == 0)
        s.next = 1;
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

void PauseStack::ResetForTests()
{
    S().held.clear();
    S().stored = 1.0f;
}
