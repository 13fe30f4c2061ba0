// SDL's events as the window's pump hands them over, turned into pointer, touch and key input.
#include "platform/input/InputState.h"
#include "platform/input/Screen.h"
#include "platform/input/SdlInput.h"

#include <SDL2/SDL.h>

#include <gtest/gtest.h>

using namespace platform;

namespace
{

// Builds a left button event. The braces clear the whole union first, so fields not set here read
// as zero. Passing SDL_TOUCH_MOUSEID as aWhich marks a mouse event that SDL made from a touch.
SDL_Event MouseButton(Uint32 aType, int aX, int aY, Uint32 aWhich = 0)
{
    SDL_Event e{};
    e.type = aType;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = aWhich;
    e.button.x = aX;
    e.button.y = aY;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, with y running down. The
// touch device is the same for all fingers, so the finger id alone tells them apart.
SDL_Event Finger(Uint32 aType, SDL_FingerID aFinger, float aX, float aY)
{
    SDL_Event e{};
    e.type = aType;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = aFinger;
    e.tfinger.x = aX;
    e.tfinger.y = aY;
    return e;
}

// A nonzero aRepeat marks the key-down events that keep coming while a key is held.
SDL_Event Key(Uint32 aType, SDL_Keycode aKey, Uint8 aRepeat = 0)
{
    SDL_Event e{};
    e.type = aType;
    e.key.keysym.sym = aKey;
    e.key.repeat = aRepeat;
    return e;
}

// The screen size is shared by the whole program and is what positions are converted with. SetUp
// picks 200 x 400 for easy numbers, and TearDown puts back the 540 x 960 that other tests expect.
class SdlInputTest : public ::testing::Test
{
protected:
    void SetUp() override { Screen::SetSize(200, 400); }
    void TearDown() override { Screen::SetSize(540, 960); }
    InputState _state;
};

} // namespace

TEST_F(SdlInputTest, MouseIsFlippedToYUpAndTouchMadeMouseIsIgnored)
{
    // Window rows run top down; the game's pixels bottom up. The top-left pixel's centre is (0.5, 399.5).
    SdlInput::Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 0, 0), _state);
    SdlInput::Handle(MouseButton(SDL_MOUSEBUTTONUP, 50, 50, SDL_TOUCH_MOUSEID), _state);
    _state.BeginFrame();
    EXPECT_TRUE(_state.PointerPressed());
    EXPECT_EQ(_state.PointerPosition(), Vector2(0.5f, 399.5f));
    // The second frame is needed for the check: had the touch-made release been taken, it would
    // have waited behind the press and shown up here.
    _state.BeginFrame();
    EXPECT_TRUE(_state.PointerHeld()) << "a mouse event made from a touch is not the mouse";
}

TEST_F(SdlInputTest, FingersAreNormalisedToTheScreenWithStableIds)
{
    SdlInput::Handle(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f), _state);
    SdlInput::Handle(Finger(SDL_FINGERDOWN, 9, 1.0f, 0.0f), _state);
    _state.BeginFrame();
    ASSERT_EQ(_state.Touches().size(), 2u);
    // x is 0.25 * 200 = 50 and y is (1 - 0.75) * 400 = 100. Unlike the mouse, a finger gets no
    // half-pixel offset, so (1, 0) lands exactly on the corner (200, 400).
    EXPECT_EQ(_state.Touches()[0].position, Vector2(50, 100));
    EXPECT_EQ(_state.Touches()[1].position, Vector2(200, 400));
    EXPECT_TRUE(_state.PointerPressed());
    SdlInput::Handle(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f), _state);
    SdlInput::Handle(Finger(SDL_FINGERUP, 9, 1.0f, 0.0f), _state);
    _state.BeginFrame();
    EXPECT_EQ(_state.PointerPosition(), Vector2(100, 200)) << "the first finger drives the pointer";
    EXPECT_EQ(_state.Touches()[1].phase, TouchPhase::Ended);
    // Finger 9 was lifted, but finger 7 came first and holds the pointer, so no pointer release is
    // reported.
    EXPECT_FALSE(_state.PointerReleased());
}

TEST_F(SdlInputTest, KeysIgnoreRepeatsAndTheBackButtonIsEscape)
{
    SdlInput::Handle(Key(SDL_KEYDOWN, SDLK_AC_BACK), _state);
    SdlInput::Handle(Key(SDL_KEYDOWN, SDLK_f), _state);
    _state.BeginFrame();
    EXPECT_TRUE(_state.KeyDown(KeyCode::Escape));
    EXPECT_TRUE(_state.KeyDown(KeyCode::F));
    // This event has the repeat mark set, while the F key has not been let go since the frame
    // before.
    SdlInput::Handle(Key(SDL_KEYDOWN, SDLK_f, 1), _state);
    SdlInput::Handle(Key(SDL_KEYUP, SDLK_AC_BACK), _state);
    _state.BeginFrame();
    EXPECT_TRUE(_state.Key(KeyCode::F));
    EXPECT_FALSE(_state.KeyDown(KeyCode::F)) << "a repeat is not a press";
    EXPECT_TRUE(_state.KeyUp(KeyCode::Escape));
}

TEST_F(SdlInputTest, LosingFocusReleasesWhatIsHeld)
{
    SdlInput::Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), _state);
    SdlInput::Handle(Key(SDL_KEYDOWN, SDLK_SPACE), _state);
    _state.BeginFrame();
    // A window event needs both its type and its inner event code. No mouse-up or key-up is sent
    // in this test, so the releases below can come from the loss of focus alone.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SdlInput::Handle(focus, _state);
    _state.BeginFrame();
    EXPECT_TRUE(_state.PointerReleased());
    EXPECT_TRUE(_state.KeyUp(KeyCode::Space));
}
