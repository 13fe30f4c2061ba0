/*
 * Opens the preference store at install and makes it the current one for PlayerPrefs, then saves
 * and releases it at close. Closing is a separate step from shutdown because the engine's teardown
 * hooks may still save.
 */
#include "Module.h"

#include <platform/core/Log.h>
#include <platform/io/DataFolder.h>
#include <platform/prefs/PlayerPrefs.h>
#include <platform/prefs/PreferenceStore.h>

#include <memory>

namespace game::modules
{
namespace
{
std::unique_ptr<platform::PreferenceStore> gPrefs;
}

// After io, which sets the data folder the store opens in.
extern const Module prefs{
    .name = "prefs",
    .install = [](platform::Engine&, const ModuleOptions&) {
        gPrefs = platform::PreferenceStore::Open(platform::DataFolder::File("prefs.db"));
        platform::PlayerPrefs::SetCurrent(gPrefs.get());
        return true;
    },
    .close = [] {
        bool ok = true;
        // A failed save is logged and reported, but the store is still released below.
        if (gPrefs && !gPrefs->Save())
        {
            platform::LogError("game", "the preferences could not be saved at exit");
            ok = false;
        }
        // Cleared before the reset, so PlayerPrefs is not left pointing at a destroyed store.
        platform::PlayerPrefs::SetCurrent(nullptr);
        gPrefs.reset();
        return ok;
    },
};
} // namespace game::modules
