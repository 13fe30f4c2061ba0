/*
 * Blocks while the window is in the background and tells the caller whether it had to wait.
 */
#include "Module.h"

#include <platform/window/Window.h>

namespace game::modules
{
extern const Module window{
    .name = "window",
    .waitWhileAway = [] {
        if (!platform::Window::InBackground())
            return false;
        platform::Window::WaitWhileInBackground();
        return true;
    },
};
} // namespace game::modules
