// The window and its OpenGL ES 3.0 context through SDL2, and the event pump that feeds the engine and input.
//
// Open makes a window (resizable, high-DPI aware) or, headless, an invisible surface through SDL's offscreen
// driver, with a current GL ES 3.0 context; it writes Screen's size and density and installs the pump as
// Input's event pump. The pump turns quit into Engine::RequestQuit, entering and leaving the background
// into the application pause, focus changes into the application focus, resizes and rotations into
// Screen's size, and hands every event to input. The renderer draws into the context; it does not pump.
// Main thread only.
#pragma once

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
};

} // namespace platform
