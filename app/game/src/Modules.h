// The platform modules of this build, wired into the game's engine and component registry.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform
{
class ComponentRegistry;
class Engine;
} // namespace platform

namespace game
{

struct ModuleOptions
{
    bool headless = true;
    std::filesystem::path content;
    std::optional<std::filesystem::path> dataDir;
    std::string inputScript;  // empty: none
    std::string screenshot;   // FILE or FILE@FRAME, empty: none
};

// Registers the component types of every module and game layer in the build.
void RegisterModuleComponents(platform::ComponentRegistry& aRegistry);

// Adds the modules to the engine in frame order (input before UI). False when an asked-for service
// (scripted input, screenshot) cannot be served; the reason is logged.
bool InstallModules(platform::Engine& aEngine, ModuleOptions& aOptions);

// Releases what InstallModules opened (window, audio device, network workers), before the engine's
// objects go. False when something asked for could not be finished (a screenshot not written); the reason
// is logged.
bool ShutdownModules();

// Saves and closes the preference store; call it after the engine's teardown, whose OnDisable and
// OnDestroy hooks may still save. False (logged) when the final save failed.
bool ClosePreferences();

// After each headless frame: waits for every answer still in flight (bounded by their own time-outs), so
// an answer is handled on the same frame on every run.
void AfterHeadlessFrame();

// Before each windowed frame: true when it waited while the app was away from the screen (a phone's home
// button), so the caller restarts its frame clock.
bool WaitWhileAway();

// Whether this build has a window (render module present and a window was opened).
bool HasWindow();

} // namespace game
