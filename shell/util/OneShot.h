// Stored one-shot callbacks of the shell. Two orders, kept apart on purpose:
//   CallOnce (the level loader and manager): the callback is taken out before the call, so one it stores
//     meanwhile stays for the next time.
//   RunOnce (the transition cover's view and controller): the callback is copied and run, and the slot is
//     cleared afterwards, whatever the callback stored in it.
#pragma once

#include <functional>
#include <utility>

inline void CallOnce(std::function<void()>& aSlot)
{
    std::function<void()> callback = std::move(aSlot);
    aSlot = nullptr;
    if (callback)
        callback();
}

inline void RunOnce(std::function<void()>& aSlot)
{
    if (aSlot)
    {
        std::function<void()> callback = aSlot;
        callback();
    }
    aSlot = nullptr;
}
