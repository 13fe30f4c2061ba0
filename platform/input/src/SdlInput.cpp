/*
 * Maps SDL's mouse, finger, key and focus events onto the input state's queue, so their effect
 * shows at the next BeginFrame. Mouse positions are scaled by the ratio of drawable to window
 * size, while finger positions are multiplied by the screen size; both end up in the same pixel
 * space. Keys and buttons without a counterpart are dropped, yet still reported as input.
 */
#include "platform/input/SdlInput.h"

#include "platform/input/InputState.h"
#include "platform/input/Screen.h"

#include <SDL2/SDL.h>

namespace platform
{
namespace
{

// Window coordinates (points, y down) to drawable pixels with y up.
Vector2 WindowToPixels(Uint32 aWindowId, int aX, int aY)
{
    // Stays 1 when the window is not found or a size is zero, which also avoids a division by
    // zero.
    float sx = 1.0f;
    float sy = 1.0f;
    if (SDL_Window* window = SDL_GetWindowFromID(aWindowId))
    {
        int ww = 0;
        int wh = 0;
        int dw = 0;
        int dh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        if (ww > 0 && wh > 0 && dw > 0 && dh > 0)
        {
            sx = static_cast<float>(dw) / static_cast<float>(ww);
            sy = static_cast<float>(dh) / static_cast<float>(wh);
        }
    }
    // The half aims at the middle of the point. With a 400x800 window, an 800x1600 drawable and a
    // screen height of 1600, point (10, 0) becomes x = 21 and y = 1600 - 1 = 1599.
    const float x = (static_cast<float>(aX) + 0.5f) * sx;
    const float y = (static_cast<float>(aY) + 0.5f) * sy;
    return {x, static_cast<float>(Screen::height()) - y};
}

KeyCode FromSdlKey(SDL_Keycode aKey)
{
    // The three ranges need consecutive codes on both sides, in SDL and in KeyCode.
    if (aKey >= SDLK_a && aKey <= SDLK_z)
    {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (aKey - SDLK_a));
    }
    if (aKey >= SDLK_0 && aKey <= SDLK_9)
    {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (aKey - SDLK_0));
    }
    if (aKey >= SDLK_F1 && aKey <= SDLK_F12)
    {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (aKey - SDLK_F1));
    }
    switch (aKey)
    {
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_RETURN:
    // Both Enter keys share one state: with both held, letting go of either releases Return.
    case SDLK_KP_ENTER:
        return KeyCode::Return;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: // the phone's back button
        return KeyCode::Escape;
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_DELETE:
        return KeyCode::Delete;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_LSHIFT:
        return KeyCode::LeftShift;
    case SDLK_RSHIFT:
        return KeyCode::RightShift;
    case SDLK_LCTRL:
        return KeyCode::LeftControl;
    case SDLK_RCTRL:
        return KeyCode::RightControl;
    case SDLK_LALT:
        return KeyCode::LeftAlt;
    case SDLK_RALT:
        return KeyCode::RightAlt;
    default:
        return KeyCode::None;
    }
}

// SDL numbers the middle button 2 and the right one 3; here right is 1 and middle is 2. Others
// give -1, and Handle drops them.
int FromSdlButton(Uint8 aButton)
{
    switch (aButton)
    {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

} // namespace

namespace SdlInput
{

bool Handle(const SDL_Event& aEvent, InputState& aState)
{
    InputEvent e;
    switch (aEvent.type)
    {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
        if (aEvent.button.which == SDL_TOUCH_MOUSEID)
        {
            // The finger event brings the same touch; queuing this one too would press twice for
            // one tap.
            return true;
        }
        e.button = FromSdlButton(aEvent.button.button);
        if (e.button < 0)
        {
            return true;
        }
        e.type = aEvent.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp;
        e.position = WindowToPixels(aEvent.button.windowID, aEvent.button.x, aEvent.button.y);
        aState.Queue(e);
        return true;
    }
    case SDL_MOUSEMOTION:
        if (aEvent.motion.which == SDL_TOUCH_MOUSEID)
        {
            return true;
        }
        e.type = InputEvent::Type::PointerMove;
        e.position = WindowToPixels(aEvent.motion.windowID, aEvent.motion.x, aEvent.motion.y);
        aState.Queue(e);
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
    {
        e.type = aEvent.type == SDL_FINGERDOWN   ? InputEvent::Type::PointerDown
                 : aEvent.type == SDL_FINGERUP ? InputEvent::Type::PointerUp
                                               : InputEvent::Type::PointerMove;
        // Finger ids are only unique per touch device; fold the device in so two devices cannot collide.
        const auto finger = static_cast<std::int64_t>(aEvent.tfinger.fingerId) & 0xffffffff;
        const auto device = static_cast<std::int64_t>(aEvent.tfinger.touchId) & 0x7fff;
        // Device 2 with finger 5 gives 2 * 2^32 + 5 = 8589934597. The device's 15 bits keep the
        // result from turning negative.
        e.pointerId = (device << 32) | finger;
        // InputState::Apply tells mouse from touch by this id alone, so a finger must not carry
        // the mouse's.
        if (e.pointerId == kMousePointerId)
        {
            e.pointerId = 0;
        }
        // Touch coordinates are normalised to the window.
        e.position = {aEvent.tfinger.x * static_cast<float>(Screen::width()),
                      (1.0f - aEvent.tfinger.y) * static_cast<float>(Screen::height())};
        aState.Queue(e);
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // ApplyKey would ignore repeats as well; dropping them here keeps them out of the queue.
        if (aEvent.key.repeat != 0)
        {
            return true;
        }
        e.type = aEvent.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
        e.key = FromSdlKey(aEvent.key.keysym.sym);
        if (e.key != KeyCode::None)
        {
            aState.Queue(e);
        }
        return true;
    case SDL_WINDOWEVENT:
        if (aEvent.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        {
            // Releases that happen while unfocused never arrive; release what is held instead of leaving it stuck.
            aState.ReleaseAll();
        }
        // False even after a focus loss, so the caller can still treat it as a window event.
        return false;
    default:
        return false;
    }
}

} // namespace SdlInput
} // namespace platform
