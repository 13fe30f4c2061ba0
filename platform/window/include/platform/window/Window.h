// The window and its OpenGL ES 3.0 context through SDL2, and the event pump that feeds the engine and input.
//
// Open makes a window (resizable, high-DPI aware) or, headless, an invisible surface through SDL's offscreen
// driver, with a current GL ES 3.0 context; it writes Screen's size and density and installs the pump as
// Input's event pump. The pump turns quit into Engine::RequestQuit, entering and leaving the background
// into the application pause, focus changes into the application focus, resizes and rotations into
// Screen's size, and hands every event to input. The renderer draws into the context; it does not pump.
// Main thread only.
//
// A phone's life: SDL is told not to block inside its pump while the app is away (the game's pause hooks
// must run on the main thread first), so the app's frame loop asks InBackground() and, while it holds,
// calls WaitWhileInBackground() instead of running frames: nothing steps or draws without a surface. When the
// app comes back, SDL on Android re-creates a lost GL context itself and posts SDL_RENDER_DEVICE_RESET; the
// pump then makes the new context the window's and calls the context-reset handler (the renderer's), which
// rebuilds every GPU object it holds. RecreateContext does the same on the desktop, where no context is lost.
#pragma once

#include <functional>
#include <string>

namespace platform
{

class InputState;

struct WindowOptions
{
    bool headless = false;
    int width = 450;
    int height = 800;
    std::string title = "Game";
    bool vsync = true;
};

class Window
{
public:
    // False (logged, sender "render") when SDL's video, the window or the context cannot be made; nothing
    // stays open then.
    static bool Open(const WindowOptions& aOptions);
    // Destroys the context and the window and removes the pump; harmless when nothing is open.
    static void Close();
    static bool IsOpen();
    // Shows the back buffer (windowed runs).
    static void SwapBuffers();
    // One pass over SDL's queued events (see above). Input calls it through its event pump.
    static void PumpEvents(InputState& aInput);

    // True from "will enter background" until "did enter foreground".
    static bool InBackground();
    // Waits on SDL's events, handling them as the pump does, until the app is in the foreground again or a
    // quit is asked; returns at once when it is not in the background. aMaxWaitMs bounds one call (< 0:
    // no bound).
    static void WaitWhileInBackground(int aMaxWaitMs = -1);
    // Called on the main thread once a new GL context is current in place of a lost one; set by the
    // renderer, which must rebuild its programs and buffers there (objects of the old context are gone).
    static void SetContextResetHandler(std::function<void()> aHandler);
    // Drops the current context and makes a new one on the same window, then runs the reset handler:
    // what a phone does to the app while it is away. False (logged) when no new context can be made.
    static bool RecreateContext();
};

} // namespace platform
