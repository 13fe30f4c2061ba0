/*
 * Parses JSON input scripts and plays them into an InputState. Each step calls Feed with the frame
 * number and the time, then BeginFrame, and then reads the state; Feed has to come first for the
 * events to count in that same frame. Other tests cover entries that are rejected, scripts that
 * cannot be read at all, and the mapping of positions from the script's screen to the current one.
 * The screen size and the log are shared by the whole program, so the size is put back after use
 * and the log is captured locally.
 */
#include "platform/core/Log.h"
#include "platform/input/InputState.h"
#include "platform/input/ScriptedInput.h"
#include "platform/input/Screen.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(ScriptedInput, FeedsEventsByFrameAndTime)
{
    // The list is deliberately not in playing order: the timed entry stands before the two of
    // frame 1. The key is written once as "r" and once as "R", and both mean KeyCode::R.
    auto script = ScriptedInput::Parse(R"({"events": [
        {"frame": 0, "type": "down", "x": 10, "y": 20},
        {"frame": 2, "type": "move", "x": 30, "y": 40},
        {"time": 0.05, "type": "up"},
        {"frame": 1, "type": "key_down", "key": "r"},
        {"frame": 1, "type": "key_up", "key": "R"}
    ]})",
                                       "test");
    ASSERT_TRUE(script);
    InputState s;
    // With 0.02 s per frame the entry at 0.05 s is not yet due in frame 2 (0.04 s) and is fed in
    // frame 3 (0.06 s).
    const double dt = 0.02;
    struct Expect
    {
        bool pressed, held, released;
        Vector2 position;
        bool keyDown, keyUp;
    };
    // One row for each frame, read after BeginFrame. The fifth row has no events and shows that
    // the release lasts a single frame.
    const Expect frames[] = {
        {true, true, false, {10, 20}, false, false},  // frame 0, t 0
        {false, true, false, {10, 20}, true, false},  // frame 1
        {false, true, false, {30, 40}, false, true},  // frame 2, the key's release waited a frame
        {false, false, true, {30, 40}, false, false}, // frame 3, t 0.06: the up, where the pointer was
        {false, false, false, {30, 40}, false, false},
    };
    for (int f = 0; f < 5; ++f)
    {
        script->Feed(s, f, f * dt);
        s.BeginFrame();
        const Expect& e = frames[f];
        EXPECT_EQ(s.PointerPressed(), e.pressed) << f;
        EXPECT_EQ(s.PointerHeld(), e.held) << f;
        EXPECT_EQ(s.PointerReleased(), e.released) << f;
        EXPECT_EQ(s.PointerPosition(), e.position) << f;
        EXPECT_EQ(s.KeyDown(KeyCode::R), e.keyDown) << f;
        EXPECT_EQ(s.KeyUp(KeyCode::R), e.keyUp) << f;
    }
    EXPECT_TRUE(script->Finished());
}

TEST(ScriptedInput, AnUpWithoutCoordinatesLiftsThatPointerWhereItIs)
{
    // A bare array is accepted as well as an object with an "events" list.
    auto script = ScriptedInput::Parse(R"([
        {"frame": 0, "type": "down", "id": 0, "x": 10, "y": 10},
        {"frame": 0, "type": "down", "id": 1, "x": 50, "y": 50},
        {"frame": 1, "type": "move", "id": 1, "x": 60, "y": 60},
        {"frame": 2, "type": "up", "id": 0},
        {"frame": 3, "type": "up", "id": 1}
    ])",
                                       "touches");
    ASSERT_TRUE(script);
    InputState s;
    for (int f = 0; f < 3; ++f)
    {
        // Every entry here is placed by frame, so the time can stay at 0.
        script->Feed(s, f, 0.0);
        s.BeginFrame();
    }
    EXPECT_TRUE(s.PointerReleased());
    EXPECT_EQ(s.PointerPosition(), Vector2(10, 10)) << "the first finger lifts where it was, not where the other is";
    ASSERT_EQ(s.Touches().size(), 2u);
    EXPECT_EQ(s.Touches()[0].position, Vector2(10, 10));
    script->Feed(s, 3, 0.0);
    s.BeginFrame();
    // The first finger's ended touch has left the list, so index 0 is now the second finger.
    ASSERT_EQ(s.Touches().size(), 1u);
    EXPECT_EQ(s.Touches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(s.Touches()[0].position, Vector2(60, 60));
}

TEST(ScriptedInput, MalformedEventsAreSkippedWithTheirIndex)
{
    LogCapture log;
    // Entry 1 has neither frame nor time, 2 has both, 3 an unknown type, 4 an unknown key, 5 a
    // negative frame, 6 an x without a y, and 7 is not an object. Entries 0 and 8 are valid, and
    // one bad entry does not stop those after it.
    auto script = ScriptedInput::Parse(R"([
        {"frame": 0, "type": "down", "x": 1, "y": 2},
        {"type": "down", "x": 1, "y": 2},
        {"frame": 1, "time": 2, "type": "up"},
        {"frame": 1, "type": "jump"},
        {"frame": 1, "type": "key_down", "key": "NoSuchKey"},
        {"frame": -3, "type": "up"},
        {"frame": 1, "type": "move", "x": 5},
        "nonsense",
        {"frame": 4, "type": "up", "id": 2}
    ])",
                                       "bad.json");
    ASSERT_TRUE(script);
    EXPECT_EQ(script->Entries().size(), 2u);
    for (int i = 1; i <= 7; ++i)
    {
        // The index in the message is the place in the script's list, not among the entries kept.
        EXPECT_TRUE(log.Contains("bad.json: events[" + std::to_string(i) + "]", LogLevel::Error)) << i;
    }
    // The second entry kept is number 8 of the list, recognised by its id.
    EXPECT_EQ(script->Entries()[1].event.pointerId, 2);
}

TEST(ScriptedInput, UnreadableScriptsMakeNoScript)
{
    LogCapture log;
    // Three ways to fail: text that is not JSON, an object without an "events" list, and a file
    // that does not exist. Each gives an empty result and an error that names the source.
    EXPECT_FALSE(ScriptedInput::Parse("{not json", "broken.json"));
    EXPECT_FALSE(ScriptedInput::Parse(R"({"frames": []})", "nolist.json"));
    EXPECT_FALSE(ScriptedInput::LoadFile("/nonexistent/input.json"));
    EXPECT_TRUE(log.Contains("broken.json", LogLevel::Error));
    EXPECT_TRUE(log.Contains("nolist.json", LogLevel::Error));
    EXPECT_TRUE(log.Contains("/nonexistent/input.json", LogLevel::Error));
}

// A script taken on the 540 x 960 headless screen plays onto a window of another size as a camera of
// fixed height sees it: scaled by the heights, centred across; a lift without coordinates stays mapped.
TEST(ScriptedInput, PixelsOfTheNamedScreenAreMappedOntoTheCurrentOne)
{
    const char* json = R"({"screen": {"width": 540, "height": 960}, "events": [
        {"frame": 0, "type": "down", "x": 270, "y": 480},
        {"frame": 1, "type": "move", "x": 174, "y": 420},
        {"frame": 2, "type": "up"}
    ]})";
    struct Case
    {
        int width, height;
        Vector2 centre, point;
    };
    // The mapping is x' = (x - 270) * scale + width / 2 and y' = y * scale, with scale = height /
    // 960. For 450 x 800 the scale is 5/6, so 174 becomes -80 + 225 = 145 and 420 becomes 350. For
    // 1080 x 960 the scale is 1 and 174 becomes -96 + 540 = 444.
    const Case cases[] = {
        {540, 960, {270, 480}, {174, 420}},     // the same screen: untouched
        {450, 800, {225, 400}, {145, 350}},     // the window: same aspect, 5/6
        {1080, 960, {540, 480}, {444, 420}},    // wider: the height holds, centred across
    };
    for (const Case& c : cases)
    {
        Screen::SetSize(c.width, c.height);
        auto script = ScriptedInput::Parse(json, "screen");
        ASSERT_TRUE(script);
        InputState s;
        Vector2 seen[3];
        for (int f = 0; f < 3; ++f)
        {
            script->Feed(s, f, 0.0);
            s.BeginFrame();
            seen[f] = s.PointerPosition();
        }
        EXPECT_EQ(seen[0], c.centre) << c.width << "x" << c.height;
        EXPECT_EQ(seen[1], c.point) << c.width << "x" << c.height;
        // The lift takes over a position that is already mapped and must not map it again: at 450
        // x 800 a second pass would turn 145 into about 120.8.
        EXPECT_EQ(seen[2], c.point) << c.width << "x" << c.height;
    }
    Screen::SetSize(540, 960);

    LogCapture log;
    auto broken = ScriptedInput::Parse(R"({"screen": {"width": 0}, "events": [{"frame": 0, "type": "down", "x": 5, "y": 6}]})",
                                       "broken");
    ASSERT_TRUE(broken) << "a bad screen is one error, the events still play";
    EXPECT_TRUE(log.Contains("broken", LogLevel::Error));
    // A size other than 540 x 960 makes an unwanted mapping visible: the unusable screen entry has
    // to leave (5, 6) as it is.
    Screen::SetSize(450, 800);
    InputState s;
    broken->Feed(s, 0, 0.0);
    s.BeginFrame();
    EXPECT_EQ(s.PointerPosition(), Vector2(5, 6));
    Screen::SetSize(540, 960);
}
