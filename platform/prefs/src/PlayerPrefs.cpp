/*
 * Every access goes through one unowned raw pointer, or to a lazily built in-memory store while
 * that is null.
 */
#include "platform/prefs/PlayerPrefs.h"

#include "ServiceLog.h"

namespace platform
{
namespace
{

PreferenceStore* gCurrent = nullptr;
uint64_t gGeneration = 0;

PreferenceStore& Fallback()
{
    // Outlives SetCurrent calls, so values written during one gap are still here in the next.
    static PreferenceStore store;
    static bool warned = false;
    if (!warned)
    {
        warned = true;
        Log(LogLevel::Error, "prefs", "no preference store is current; values go to memory and are not kept");
    }
    return store;
}

} // namespace

void PlayerPrefs::SetCurrent(PreferenceStore* aStore)
{
    gCurrent = aStore;
    // Advances even for null or the same pointer.
    ++gGeneration;
}

uint64_t PlayerPrefs::StoreGeneration() { return gGeneration; }

PreferenceStore& PlayerPrefs::Current() { return gCurrent ? *gCurrent : Fallback(); }

bool PlayerPrefs::HasCurrent() { return gCurrent != nullptr; }

bool PlayerPrefs::Save()
{
    // Forwarding to the fallback would return true, as in-memory stores do.
    if (gCurrent == nullptr)
    {
        Fallback(); // the one logged error
        return false;
    }
    return gCurrent->Save();
}

} // namespace platform
