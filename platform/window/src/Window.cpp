/*
 * Owns the single SDL window and its GL ES context, and translates SDL events into engine, screen
 * and input calls. Everything shares one WindowState, reached through State(). Open fills it and
 * installs PumpEvents as the input pump; Close undoes both but keeps SDL's video running.
 * PumpEvents and WaitWhileInBackground pass events through the same HandleEvent, so pausing,
 * resuming and quitting behave alike in either loop.
 */
#include "platform/window/Window.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/input/SdlInput.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace platform
{

namespace
{

struct WindowState
{
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // Records that the video subsystem is up, and below it for which mode. This outlives Close, so
    // the next Open can reuse the subsystem.
    bool sdlVideo = false;
    bool sdlVideoHeadless = false;
    bool background = false;
    std::function<void()> contextReset;
};

WindowState& State()
{
    static WindowState state;
    return state;
}

} // namespace

bool Window::Open(const WindowOptions& aOptions)
{
    WindowState& s = State();
    // An open context wins: a second call succeeds without looking at its options.
    if (s.context != nullptr)
    {
        return true;
    }
    if (aOptions.headless)
    {
        // Override priority beats a driver chosen through the environment.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    }
    else
    {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "", SDL_HINT_DEFAULT);
    }
    // Portrait on a phone unless the app says otherwise (desktops ignore it; there the window's shape is).
    SDL_SetHintWithPriority(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown", SDL_HINT_DEFAULT);
    // The game's pause hooks run on the main thread before it waits (see the header); SDL's own blocking
    // would stop the thread before they could.
    SDL_SetHint(SDL_HINT_ANDROID_BLOCK_ON_PAUSE, "0");
    // Touches arrive as touches; mouse events made up from them would press the pointer twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SDL picks its video driver when the subsystem starts, so switching between headless and
    // windowed needs a full restart of it.
    if (!s.sdlVideo || s.sdlVideoHeadless != aOptions.headless)
    {
        if (s.sdlVideo)
        {
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            s.sdlVideo = false;
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        {
            LogError("render", std::string("no video: ") + SDL_GetError());
            return false;
        }
        s.sdlVideo = true;
        s.sdlVideoHeadless = aOptions.headless;
    }
    // SDL applies these attributes when it creates the window and context, so they must be set
    // before both. They stay set, so RecreateContext asks for the same kind of context.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= aOptions.headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
    s.window = SDL_CreateWindow(aOptions.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(1, aOptions.width), std::max(1, aOptions.height), flags);
    if (s.window == nullptr)
    {
        LogError("render", std::string("no window: ") + SDL_GetError());
        Close();
        return false;
    }
    s.context = SDL_GL_CreateContext(s.window);
    if (s.context == nullptr)
    {
        LogError("render", std::string("no OpenGL ES 3.0 context: ") + SDL_GetError());
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(s.window, s.context);
    if (!aOptions.headless)
    {
        // The swap interval applies to the current context, so this has to follow
        // SDL_GL_MakeCurrent.
        SDL_GL_SetSwapInterval(aOptions.vsync ? 1 : 0);
    }
    int w = 0;
    int h = 0;
    // The drawable size is in pixels, while the options are in window units: on a display with
    // scale 2, 450 by 800 becomes 900 by 1600. The requested size is used only if SDL reports
    // nothing positive.
    SDL_GL_GetDrawableSize(s.window, &w, &h);
    Screen::SetSize(w > 0 ? w : aOptions.width, h > 0 ? h : aOptions.height);
    float ddpi = 0.0f;
    if (!aOptions.headless && SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(s.window), &ddpi, nullptr, nullptr) == 0)
    {
        Screen::SetDpi(ddpi);
    }
    Input::SetEventPump(&Window::PumpEvents);
    return true;
}

void Window::Close()
{
    WindowState& s = State();
    // With nothing open, the pump installed in Input is left alone.
    if (s.window != nullptr || s.context != nullptr)
    {
        Input::SetEventPump({});
    }
    // The context goes before the window it was created for.
    if (s.context != nullptr)
    {
        SDL_GL_DeleteContext(s.context);
        s.context = nullptr;
    }
    if (s.window != nullptr)
    {
        SDL_DestroyWindow(s.window);
        s.window = nullptr;
    }
    // Clearing this keeps WaitWhileInBackground from waiting for a foreground event after the
    // window is gone.
    s.background = false;
    // SDL's video stays initialised: quitting it unloads the GL driver, whose own allocations would then
    // read as leaks, and a later Open would pay for loading it again.
}

bool Window::IsOpen()
{
    return State().context != nullptr;
}

void Window::SwapBuffers()
{
    if (State().window != nullptr)
    {
        SDL_GL_SwapWindow(State().window);
    }
}

namespace
{

void ContextReset()
{
    WindowState& s = State();
    // Takes over whichever context SDL has made current, so that later calls such as Close use
    // that one. This is done before the handler runs, and the old value is kept if none is
    // current.
    if (SDL_GLContext current = SDL_GL_GetCurrentContext(); current != nullptr)
    {
        s.context = current;
    }
    if (s.contextReset)
    {
        s.contextReset();
    }
}

// Quit, background, foreground and device reset events end here; window events and all others go
// on to SdlInput. Without an engine the background flag and the screen size are still kept up to
// date.
void HandleEvent(const SDL_Event& e, InputState& aInput)
{
    Engine* engine = Engine::Current();
    switch (e.type)
    {
    case SDL_QUIT:
        if (engine != nullptr)
        {
            engine->RequestQuit();
        }
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        // Set before the engine is told, so pause hooks that ask InBackground() already get true.
        State().background = true;
        if (engine != nullptr)
        {
            engine->SetApplicationPause(true);
        }
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        State().background = false;
        if (engine != nullptr)
        {
            engine->SetApplicationPause(false);
        }
        break;
    case SDL_RENDER_DEVICE_RESET:
        ContextReset();
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
        {
            int w = 0;
            int h = 0;
            // The event itself carries window units, so the pixel size is queried again.
            SDL_GL_GetDrawableSize(State().window, &w, &h);
            Screen::SetSize(w, h);
        }
        else if (engine != nullptr && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
        {
            engine->SetApplicationFocus(true);
        }
        else if (engine != nullptr && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        {
            engine->SetApplicationFocus(false);
        }
        SdlInput::Handle(e, aInput);
        break;
    default:
        SdlInput::Handle(e, aInput);
        break;
    }
}

} // namespace

void Window::PumpEvents(InputState& aInput)
{
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0)
    {
        HandleEvent(e, aInput);
    }
}

bool Window::InBackground()
{
    return State().background;
}

void Window::WaitWhileInBackground(int aMaxWaitMs)
{
    const Uint64 start = SDL_GetTicks64();
    while (State().background && State().sdlVideo)
    {
        if (Engine* engine = Engine::Current(); engine != nullptr && engine->quitRequested())
        {
            return;
        }
        // Waiting in slices of at most 250 ms lets the loop notice a quit request even when no
        // event arrives. With a limit of 600 and no events, the waits are about 250, 250 and 100.
        // A limit of 0 returns before handling an event.
        int wait = 250;
        if (aMaxWaitMs >= 0)
        {
            const Uint64 spent = SDL_GetTicks64() - start;
            if (spent >= static_cast<Uint64>(aMaxWaitMs))
            {
                return;
            }
            wait = std::min<int>(wait, aMaxWaitMs - static_cast<int>(spent));
        }
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, wait) != 0)
        {
            HandleEvent(e, Input::State());
        }
    }
}

// Replaces the earlier handler; an empty function turns the callback off. Close leaves the handler
// in place.
void Window::SetContextResetHandler(std::function<void()> aHandler)
{
    State().contextReset = std::move(aHandler);
}

bool Window::RecreateContext()
{
    WindowState& s = State();
    if (s.window == nullptr)
    {
        LogError("render", "no window whose GL context could be re-created");
        return false;
    }
    if (s.context != nullptr)
    {
        // The context is detached from the thread before it is deleted.
        SDL_GL_MakeCurrent(s.window, nullptr);
        SDL_GL_DeleteContext(s.context);
        s.context = nullptr;
    }
    s.context = SDL_GL_CreateContext(s.window);
    // On failure the window stays but the context is null, so IsOpen() reports false while Close
    // can still destroy the window.
    if (s.context == nullptr)
    {
        LogError("render", std::string("no OpenGL ES 3.0 context: ") + SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(s.window, s.context);
    // Runs only once the new context is current, because the handler rebuilds GPU objects in it.
    ContextReset();
    return true;
}

} // namespace platform
