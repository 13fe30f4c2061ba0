#pragma once

// The static facade game code calls: the same calls as PreferenceStore, on the current store.
//
// The app opens the player's store in the data folder at boot and makes it current; tests set an
// in-memory store. The facade does not own the store: the caller keeps it alive while it is current and
// clears it (SetCurrent(nullptr)) before destroying it. Calls made while no store is current go to a
// process-wide in-memory store and log an error once, so nothing crashes but nothing is kept either (and
// Save() says so). Each SetCurrent starts a new store generation (StoreGeneration).
//
// Thread: main thread only, like the store.

#include "platform/prefs/PreferenceStore.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform
{

class PlayerPrefs
{
public:
    static void SetCurrent(PreferenceStore* aStore);
    // The current store; never null (the fallback in-memory store when none was set).
    static PreferenceStore& Current();
    static bool HasCurrent();
    // Changes with every SetCurrent. What was read from the store and kept (the game's record caches)
    // compares it to know when the store it read may be another one, and reads again.
    static uint64_t StoreGeneration();

    static int32_t GetInt(std::string_view aKey, int32_t aDefault = 0) { return Current().GetInt(aKey, aDefault); }
    static float GetFloat(std::string_view aKey, float aDefault = 0.0f)
    {
        return Current().GetFloat(aKey, aDefault);
    }
    static std::string GetString(std::string_view aKey, std::string_view aDefault = {})
    {
        return Current().GetString(aKey, aDefault);
    }
    static void SetInt(std::string_view aKey, int32_t aValue) { Current().SetInt(aKey, aValue); }
    static void SetFloat(std::string_view aKey, float aValue) { Current().SetFloat(aKey, aValue); }
    static void SetString(std::string_view aKey, std::string_view aValue) { Current().SetString(aKey, aValue); }
    static bool HasKey(std::string_view aKey) { return Current().HasKey(aKey); }
    static void DeleteKey(std::string_view aKey) { Current().DeleteKey(aKey); }
    static void DeleteAll() { Current().DeleteAll(); }
    // True when the changes are durable; see PreferenceStore::Save. False without a current store: the
    // fallback keeps nothing.
    static bool Save();
};

} // namespace platform
