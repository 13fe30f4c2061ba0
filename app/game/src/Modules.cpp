/*
 * Builds a table of the build's modules by including GameModules.inc twice, first to declare each
 * one and then to take its address. The functions below walk that table and call the hooks a
 * module has set, skipping null ones. Install, shutdown and close fold the hooks' results into one
 * bool, while gWindow carries the window state from NoteWindow to HasWindow.
 */
#include "Modules.h"

#include "modules/Module.h"

#include <platform/core/Log.h>

#include <algorithm>
#include <iterator>
#include <string_view>

// The modules of this build, in install order, as the table in app/game/CMakeLists.txt lists them.
#define GAME_MODULE(name) namespace game::modules { extern const Module name; }
#include "GameModules.inc"
#undef GAME_MODULE

namespace game
{

namespace
{
bool gWindow = false;

#define GAME_MODULE(name) &modules::name,
const Module* const kModules[] = {
#include "GameModules.inc"
    nullptr, // keeps the table valid in a build without modules
};
#undef GAME_MODULE

template <typename Visit>
void EachModule(Visit aVisit)
{
    // The table ends in a null entry, so each pointer is tested before use.
    for (const Module* module : kModules)
        if (module)
            aVisit(*module);
}

bool Has(std::string_view aName)
{
    return std::any_of(std::begin(kModules), std::end(kModules),
                       [aName](const Module* aModule) { return aModule && aModule->name == aName; });
}
} // namespace

void NoteWindow(bool aOpen)
{
    gWindow = aOpen;
}

void RegisterModuleComponents(platform::ComponentRegistry& aRegistry)
{
    EachModule([&aRegistry](const Module& aModule) {
        if (aModule.registerComponents)
            aModule.registerComponents(aRegistry);
    });
}

bool InstallModules(platform::Engine& aEngine, ModuleOptions& aOptions)
{
    bool ok = true;
    // An option whose module is not in this build: one clear line, and a failed run where it matters.
    if (aOptions.dataDir && !Has("io"))
        platform::LogWarning("game", "--data-dir given but this build has no data folder module");
    if (!aOptions.inputScript.empty() && !Has("input"))
    {
        platform::LogError("game", "--input needs the input module, which this build does not have");
        ok = false;
    }
    if (!aOptions.screenshot.empty() && !Has("render"))
    {
        platform::LogError("game", "--screenshot needs the render module, which this build does not have");
        ok = false;
    }
    // A failed install does not stop the walk: later modules are still installed, and ok stays
    // false.
    EachModule([&](const Module& aModule) {
        if (aModule.install && !aModule.install(aEngine, aOptions))
            ok = false;
    });
    return ok;
}

bool ShutdownModules()
{
    bool ok = true;
    // With install order A, B, C this runs C, B, A, so a module goes before those installed ahead
    // of it. One failure does not keep the rest from shutting down.
    for (auto it = std::rbegin(kModules); it != std::rend(kModules); ++it)
        if (*it && (*it)->shutdown && !(*it)->shutdown())
            ok = false;
    gWindow = false;
    return ok;
}

bool ClosePreferences()
{
    bool ok = true;
    // Walks in install order, unlike ShutdownModules, and still runs the remaining close hooks
    // after one fails.
    EachModule([&ok](const Module& aModule) {
        if (aModule.close && !aModule.close())
            ok = false;
    });
    return ok;
}

void AfterHeadlessFrame()
{
    EachModule([](const Module& aModule) {
        if (aModule.afterHeadlessFrame)
            aModule.afterHeadlessFrame();
    });
}

bool WaitWhileAway()
{
    bool waited = false;
    // There is no early exit, so later hooks get their turn even when an earlier one has waited.
    EachModule([&waited](const Module& aModule) {
        if (aModule.waitWhileAway && aModule.waitWhileAway())
            waited = true;
    });
    return waited;
}

bool HasWindow()
{
    return gWindow;
}

} // namespace game
