// A scripted input file: timed pointer and key events for headless runs, replays and tests.
//
// The file is JSON: {"events": [ ... ]} (or the bare array). Each event has either "frame" (an integer,
// frames counted from the first frame the script plays, 0 first) or "time" (seconds of real time from
// that frame), and a "type":
//   "down", "move", "up"       pointer events at "x", "y" (pixels, y up; "up" may omit them and then
//                              lifts where that pointer is). "id" (integer) makes it a touch with that
//                              finger; without it, it is the mouse, "button" 0 (default), 1 or 2.
//   "key_down", "key_up"      a key by name ("key": "F", "Space", "Escape", ... see KeyCode.h).
// The object form may name the screen its pixels were taken on: "screen": {"width": W, "height": H}.
// Pointer positions are then mapped onto the current screen when they are fed, scaled by the ratio of
// the heights and centred horizontally (as a camera of fixed height sees them), so one script plays the
// same on the 540 x 960 headless screen and in a 450 x 800 window or screenshot. Without it they are
// taken as they are.
// Events due in the same frame are queued in file order; the input state still keeps a press and a
// release of one pointer or key in different frames, so "down" and "up" at the same frame make a tap
// that is pressed in that frame and released in the next.
// A malformed file is logged with its path and the script is not made; a malformed event is logged
// with its index and skipped.
#pragma once

#include "platform/input/InputEvent.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform
{

class InputState;

class ScriptedInput
{
public:
    struct Entry
    {
        // Exactly one of the two is used: frame >= 0, or time >= 0 when frame < 0.
        std::int64_t frame = -1;
        double time = -1.0;
        InputEvent event;
        // "up" without coordinates: lift wherever the pointer is.
        bool keepPosition = false;
    };

    static std::shared_ptr<ScriptedInput> LoadFile(const std::string& aPath);
    // aWhere names the source in log lines.
    static std::shared_ptr<ScriptedInput> Parse(std::string_view aJson, std::string_view aWhere);

    // Queues into aState every event not yet fed whose frame <= aFrame or time <= aTime.
    void Feed(InputState& aState, std::int64_t aFrame, double aTime);
    bool Finished() const { return _next >= _entries.size(); }
    const std::vector<Entry>& Entries() const { return _entries; }
    void Rewind();

private:
    std::vector<Entry> _entries;
    std::vector<bool> _fed;
    // The screen the script's pixels were taken on; 0 when the script does not say.
    int _screenWidth = 0;
    int _screenHeight = 0;
    std::size_t _next = 0; // first entry not fed yet
    // Where each pointer (mouse or touch id) was last, for "up" without coordinates.
    std::vector<std::pair<std::int64_t, Vector2>> _lastPositions;
};

} // namespace platform
