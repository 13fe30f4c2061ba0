// Stored one-shot callbacks (private to the framework library).
#pragma once

#include <utility>

// Calls aCallback once when it is set and leaves it empty. It is taken out before the call, so that the
// callback may store a new one (which then stays for the next time).
template <class TCallback, class... TArgs> void CallOnce(TCallback& aCallback, TArgs&&... aArgs)
{
    if (aCallback)
    {
        TCallback callback = std::move(aCallback);
        aCallback = nullptr;
        callback(std::forward<TArgs>(aArgs)...);
    }
}
