/*
 * Feeds hand-made events into InputState and checks what a game frame then sees of the pointer,
 * the touches and the keys. Events go in through Queue, BeginFrame turns them into the state of
 * one frame, and the getters are read after that call. The rule behind most cases is that a press
 * and a release of the same pointer or key never share a frame: the later event stays queued for
 * the next BeginFrame. Each test builds its own InputState, so nothing carries over between tests.
 */
#include "platform/input/InputState.h"

#include <gtest/gtest.h>

#include <utility>

using namespace platform;

namespace
{

// The pointerId keeps its default, which InputState takes for the mouse: in
// ReleaseAllEndsWhatIsHeld the press made here does not appear among the touches.
InputEvent Mouse(InputEvent::Type aType, float aX, float aY, int aButton = 0)
{
    InputEvent e;
    e.type = aType;
    e.position = {aX, aY};
    e.button = aButton;
    return e;
}

// With kMousePointerId as the id this makes a mouse event, which lets one loop run the same steps
// for mouse and touch.
InputEvent Finger(InputEvent::Type aType, std::int64_t aId, float aX, float aY)
{
    InputEvent e = Mouse(aType, aX, aY);
    e.pointerId = aId;
    return e;
}

InputEvent KeyEvent(InputEvent::Type aType, KeyCode aKey)
{
    InputEvent e;
    e.type = aType;
    e.key = aKey;
    return e;
}

// A hold reads {true, true, false} in the frame of the press, {false, true, false} while it lasts
// and {false, false, true} in the frame of the release, where held is already false.
struct PointerFrame
{
    bool pressed;
    bool held;
    bool released;
};

// The frame number goes into the failure message alone; it counts BeginFrame calls from 1.
void ExpectPointer(const InputState& aState, PointerFrame aExpected, int aFrame)
{
    EXPECT_EQ(aState.PointerPressed(), aExpected.pressed) << "frame " << aFrame;
    EXPECT_EQ(aState.PointerHeld(), aExpected.held) << "frame " << aFrame;
    EXPECT_EQ(aState.PointerReleased(), aExpected.released) << "frame " << aFrame;
}

} // namespace

TEST(InputState, TapWithinOneFrameIsPressedThenReleasedNextFrame)
{
    using T = InputEvent::Type;
    // Mouse and touch taps behave alike as the primary pointer.
    for (std::int64_t id : {kMousePointerId, std::int64_t{77}})
    {
        InputState s;
        s.Queue(Finger(T::PointerDown, id, 10, 20));
        // This release waits because its press came in the same frame, and its position waits with
        // it: frame 1 still reports (10, 20), frame 2 reports (12, 22).
        s.Queue(Finger(T::PointerUp, id, 12, 22));
        s.BeginFrame();
        ExpectPointer(s, {true, true, false}, 1);
        EXPECT_EQ(s.PointerPosition(), Vector2(10, 20));
        s.BeginFrame();
        ExpectPointer(s, {false, false, true}, 2);
        EXPECT_EQ(s.PointerPosition(), Vector2(12, 22));
        s.BeginFrame();
        ExpectPointer(s, {false, false, false}, 3);
        EXPECT_EQ(s.PointerPosition(), Vector2(12, 22)) << "the position stays after release";
    }
}

TEST(InputState, ReleaseThenPressInOneFrameKeepsOrder)
{
    using T = InputEvent::Type;
    InputState s;
    s.Queue(Mouse(T::PointerDown, 1, 1));
    s.BeginFrame();
    s.Queue(Mouse(T::PointerUp, 2, 2));
    s.Queue(Mouse(T::PointerDown, 3, 3));
    s.Queue(Mouse(T::PointerMove, 4, 4));
    s.BeginFrame();
    ExpectPointer(s, {false, false, true}, 2);
    // Three events were queued and the release alone was applied, which leaves the press and the
    // move.
    EXPECT_EQ(s.QueuedCount(), 2u) << "the second press and what follows wait";
    s.BeginFrame();
    ExpectPointer(s, {true, true, false}, 3);
    // A press and a later move can share a frame, so the position is already the move's (4, 4) and
    // not the press's (3, 3).
    EXPECT_EQ(s.PointerPosition(), Vector2(4, 4));
}

TEST(InputState, APressInTheFrameThePointerWasReleasedTakesThePointerNextFrame)
{
    using T = InputEvent::Type;
    // A quick lift and press (the same finger again, another finger, or mouse and touch mixed) must not
    // leave the new press outside the pointer: it waits a frame and then is the pointer.
    const std::pair<std::int64_t, std::int64_t> cases[] = {
        {5, 5}, {5, 6}, {kMousePointerId, 6}, {5, kMousePointerId}, {kMousePointerId, kMousePointerId}};
    for (const auto& [first, second] : cases)
    {
        InputState s;
        s.Queue(Finger(T::PointerDown, first, 1, 1));
        s.BeginFrame();
        s.Queue(Finger(T::PointerUp, first, 2, 2));
        s.Queue(Finger(T::PointerDown, second, 3, 3));
        s.BeginFrame();
        ExpectPointer(s, {false, false, true}, 2);
        EXPECT_EQ(s.PointerPosition(), Vector2(2, 2));
        s.BeginFrame();
        ExpectPointer(s, {true, true, false}, 3);
        EXPECT_EQ(s.PointerPosition(), Vector2(3, 3)) << first << " then " << second;
        s.Queue(Finger(T::PointerMove, second, 4, 4));
        s.BeginFrame();
        ExpectPointer(s, {false, true, false}, 4);
        EXPECT_EQ(s.PointerPosition(), Vector2(4, 4)) << first << " then " << second;
        s.Queue(Finger(T::PointerUp, second, 5, 5));
        s.BeginFrame();
        ExpectPointer(s, {false, false, true}, 5);
        s.BeginFrame();
        ExpectPointer(s, {false, false, false}, 6);
        // A lifted finger is still listed in its release frame; one BeginFrame later it is gone.
        EXPECT_TRUE(s.Touches().empty());
    }
}

TEST(InputState, TouchesKeepStableIdsAndFirstTouchIsPrimary)
{
    using T = InputEvent::Type;
    InputState s;
    s.Queue(Finger(T::PointerDown, 1001, 10, 10));
    s.Queue(Finger(T::PointerDown, 1002, 50, 50));
    s.BeginFrame();
    ASSERT_EQ(s.Touches().size(), 2u);
    // The ids given to the game are small numbers counted from 0, independent of the 1001 and 1002
    // that arrive with the events.
    EXPECT_EQ(s.Touches()[0].fingerId, 0);
    EXPECT_EQ(s.Touches()[1].fingerId, 1);
    EXPECT_EQ(s.Touches()[1].phase, TouchPhase::Began);
    EXPECT_TRUE(s.PointerPressed());

    // The first finger lifts: the pointer releases; the second keeps its id and does not become primary.
    s.Queue(Finger(T::PointerUp, 1001, 11, 11));
    s.Queue(Finger(T::PointerMove, 1002, 60, 55));
    s.BeginFrame();
    EXPECT_TRUE(s.PointerReleased());
    // The lifted finger stays in the list for this one frame, so that its Ended phase can be read.
    ASSERT_EQ(s.Touches().size(), 2u);
    EXPECT_EQ(s.Touches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(s.Touches()[1].fingerId, 1);
    EXPECT_EQ(s.Touches()[1].phase, TouchPhase::Moved);
    // The delta is counted from the position of the frame before: (60 - 50, 55 - 50).
    EXPECT_EQ(s.Touches()[1].deltaPosition, Vector2(10, 5));

    // A new finger takes the smallest free id and, nothing being primary, the pointer.
    s.Queue(Finger(T::PointerDown, 1003, 5, 5));
    s.BeginFrame();
    ASSERT_EQ(s.Touches().size(), 2u);
    // Index and finger id are different things. When the ended touch left, finger 1002 moved up to
    // index 0 but kept id 1, and the new finger went to the end of the list with the freed id 0.
    EXPECT_EQ(s.Touches()[0].fingerId, 1);
    EXPECT_EQ(s.Touches()[0].phase, TouchPhase::Stationary);
    EXPECT_EQ(s.Touches()[1].fingerId, 0);
    EXPECT_TRUE(s.PointerPressed());
    EXPECT_EQ(s.PointerPosition(), Vector2(5, 5));
    s.BeginFrame();
    EXPECT_FALSE(s.PointerPressed());
    EXPECT_TRUE(s.PointerHeld());
}

TEST(InputState, KeysNeverPressAndReleaseInOneFrame)
{
    using T = InputEvent::Type;
    InputState s;
    s.Queue(KeyEvent(T::KeyDown, KeyCode::F));
    s.Queue(KeyEvent(T::KeyDown, KeyCode::F)); // auto-repeat is not a second press
    s.Queue(KeyEvent(T::KeyUp, KeyCode::F));
    // The press is applied and the key's release is held back, just as for the pointer, so a quick
    // tap on a key cannot be missed.
    s.BeginFrame();
    EXPECT_TRUE(s.KeyDown(KeyCode::F));
    EXPECT_TRUE(s.Key(KeyCode::F));
    EXPECT_FALSE(s.KeyUp(KeyCode::F));
    EXPECT_TRUE(s.AnyKeyDown());
    s.BeginFrame();
    EXPECT_FALSE(s.KeyDown(KeyCode::F));
    EXPECT_FALSE(s.Key(KeyCode::F));
    EXPECT_TRUE(s.KeyUp(KeyCode::F));
    EXPECT_FALSE(s.AnyKey());
}

TEST(InputState, ReleaseAllEndsWhatIsHeld)
{
    using T = InputEvent::Type;
    InputState s;
    s.Queue(Mouse(T::PointerDown, 3, 4));
    s.Queue(KeyEvent(T::KeyDown, KeyCode::Space));
    s.Queue(Finger(T::PointerDown, 9, 1, 1));
    s.BeginFrame();
    // The releases made here are read after the next BeginFrame, like those of ordinary events.
    s.ReleaseAll();
    s.BeginFrame();
    EXPECT_TRUE(s.PointerReleased());
    EXPECT_TRUE(s.KeyUp(KeyCode::Space));
    // The mouse press was queued first and holds the pointer; it is not a touch, so finger 9 is
    // the one entry. Canceled instead of Ended tells a touch that was cut off from one that was
    // lifted.
    ASSERT_EQ(s.Touches().size(), 1u);
    EXPECT_EQ(s.Touches()[0].phase, TouchPhase::Canceled);
    s.BeginFrame();
    EXPECT_TRUE(s.Touches().empty());
}

TEST(InputState, OtherMouseButtonsAreNotThePointer)
{
    using T = InputEvent::Type;
    InputState s;
    s.Queue(Mouse(T::PointerDown, 0, 0, 1));
    s.BeginFrame();
    EXPECT_TRUE(s.MouseButtonDown(1));
    EXPECT_FALSE(s.MouseButtonDown(0));
    EXPECT_FALSE(s.PointerHeld());
    // Asking for a button that had no event answers false.
    EXPECT_FALSE(s.MouseButton(7));
}
