// Game-facing input: a static facade over the current frame's InputState.
//
// Read anywhere on the main thread during a frame. The state is refreshed once at the start of each frame
// by the engine's input stage (Input::Install), before the UI dispatches pointer events and before any
// Update; scripted input due in that frame is queued just before. Positions are pixels with y up.
#pragma once

#include "platform/core/Math.h"
#include "platform/input/InputState.h"
#include "platform/input/KeyCode.h"

#include <functional>
#include <memory>

namespace platform
{

class Engine;
class ScriptedInput;

class Input
{
public:
    static InputState& State();

    static bool GetMouseButtonDown(int aButton) { return State().MouseButtonDown(aButton); }
    static bool GetMouseButton(int aButton) { return State().MouseButton(aButton); }
    static bool GetMouseButtonUp(int aButton) { return State().MouseButtonUp(aButton); }
    // The primary pointer's position in pixels (y up), z = 0.
    static Vector3 mousePosition();

    static int touchCount() { return static_cast<int>(State().Touches().size()); }
    // aIndex in [0, touchCount()); out of range gives a default touch.
    static Touch GetTouch(int aIndex);

    static bool GetKeyDown(KeyCode aKey) { return State().KeyDown(aKey); }
    static bool GetKey(KeyCode aKey) { return State().Key(aKey); }
    static bool GetKeyUp(KeyCode aKey) { return State().KeyUp(aKey); }
    static bool anyKey() { return State().AnyKey(); }
    static bool anyKeyDown() { return State().AnyKeyDown(); }

    // Registers the input stage at the start of the engine's frame (after the main-thread queue drains).
    // Install before the UI module so the UI dispatches this frame's pointer. Installing twice is a no-op.
    static void Install(Engine& aEngine);

    // Called first in the input stage to move OS events into the state (the window sets it); may be empty.
    static void SetEventPump(std::function<void(InputState&)> aPump);

    // Plays a script from the next frame on: its frame 0 is the first frame read after this call, its
    // times count real (unscaled) seconds from that frame. Replaces a script already playing.
    static void PlayScript(std::shared_ptr<ScriptedInput> aScript);
    static const ScriptedInput* CurrentScript();
    static void StopScript();

    // The stage itself, for fixtures that drive frames by hand: pump, feed the script, BeginFrame.
    // aUnscaledDelta is the real time since the previous frame, in seconds.
    static void ReadFrame(float aUnscaledDelta);
};

} // namespace platform
