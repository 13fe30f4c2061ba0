// One module of the game executable: what it registers, installs and releases. Each row of the module
// table in app/game/CMakeLists.txt is one file here, built only when the row's targets are in the build.
#pragma once

#include "Modules.h"

namespace game
{

struct Module
{
    const char* name = "";
    void (*registerComponents)(platform::ComponentRegistry&) = nullptr;
    // False when an asked-for service cannot be served; the reason is logged.
    bool (*install)(platform::Engine&, const ModuleOptions&) = nullptr;
    // Before the engine's objects go, in the reverse of the install order.
    bool (*shutdown)() = nullptr;
    // After the engine's teardown, whose hooks may still use the module.
    bool (*close)() = nullptr;
    // After each headless frame: hold the frame until the module's outside work has answered.
    void (*afterHeadlessFrame)() = nullptr;
    // Before each windowed frame: true when it waited while the app was away from the screen.
    bool (*waitWhileAway)() = nullptr;
};

// Set by the render module when it opened a window.
void NoteWindow(bool aOpen);

} // namespace game
