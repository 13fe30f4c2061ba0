// The input of one frame: the primary pointer, touches, mouse buttons and keys.
//
// Events are queued as they arrive (Queue) and applied in order at the start of a frame (BeginFrame), so
// everything read during a frame sees one consistent state. A press and a release of the same button,
// key or touch never land in the same frame: the second change and every event queued after it wait for
// the next frame, which keeps short taps visible to code that polls "pressed this frame" and "released
// this frame". Main thread only; Queue may not be called from other threads.
//
// The primary pointer is the left mouse button or the first touch: the touch that went down while no
// pointer was held stays primary until it ends.
#pragma once

#include "platform/core/Math.h"
#include "platform/input/InputEvent.h"
#include "platform/input/KeyCode.h"

#include <array>
#include <cstdint>
#include <vector>

namespace platform
{

enum class TouchPhase
{
    Began,
    Moved,
    Stationary,
    Ended,
    Canceled,
};

struct Touch
{
    // Stable while the finger is down: the smallest id not held by another touch, starting at 0.
    int fingerId = 0;
    // Pixels, y up.
    Vector2 position{0.0f, 0.0f};
    // Movement since the previous frame, in pixels.
    Vector2 deltaPosition{0.0f, 0.0f};
    TouchPhase phase = TouchPhase::Began;
};

class InputState
{
public:
    InputState();

    void Queue(const InputEvent& aEvent);
    // Applies queued events; called once at the start of each frame, before any game code reads input.
    void BeginFrame();
    // Forgets every held pointer, key and queued event (tests, a new run).
    void Reset();
    // Queues a release of every held button, touch (as cancelled) and key (the window lost focus, so the
    // real releases will not arrive).
    void ReleaseAll();

    // Primary pointer.
    bool PointerPressed() const { return _pointerPressed; }
    bool PointerHeld() const { return _pointerHeld; }
    bool PointerReleased() const { return _pointerReleased; }
    // Last known position in pixels, y up; kept after release.
    Vector2 PointerPosition() const { return _pointerPosition; }

    // Mouse buttons 0-2; button 0 reads the primary pointer, so touches count as the left button.
    bool MouseButtonDown(int aButton) const;
    bool MouseButton(int aButton) const;
    bool MouseButtonUp(int aButton) const;

    // Touches of this frame, in the order they went down; ended touches are listed for the frame they end.
    const std::vector<Touch>& Touches() const { return _touches; }

    bool KeyDown(KeyCode aKey) const;
    bool Key(KeyCode aKey) const;
    bool KeyUp(KeyCode aKey) const;
    bool AnyKey() const;
    bool AnyKeyDown() const;

    std::size_t QueuedCount() const { return _queue.size(); }

private:
    struct Button
    {
        bool held = false;
        bool down = false;
        bool up = false;
        bool changed = false;
    };
    struct TouchSlot
    {
        std::int64_t deviceId = 0;
        bool changed = false;
    };

    // False when the event must wait for the next frame.
    bool Apply(const InputEvent& aEvent);
    bool ApplyMouse(const InputEvent& aEvent);
    bool ApplyTouch(const InputEvent& aEvent);
    bool ApplyKey(const InputEvent& aEvent);
    int FindTouch(std::int64_t aDeviceId) const;
    int FreeFingerId() const;
    Button* KeyButton(KeyCode aKey);
    const Button* KeyButton(KeyCode aKey) const;

    std::vector<InputEvent> _queue;
    std::vector<InputEvent> _pending;

    std::array<Button, 3> _mouse{};
    Vector2 _mousePosition{0.0f, 0.0f};

    std::vector<Touch> _touches;
    std::vector<TouchSlot> _touchSlots; // parallel to _touches
    std::vector<Vector2> _touchPrevious;

    // Which source drives the primary pointer: none, the mouse, or the touch of this finger id.
    enum class Primary
    {
        None,
        Mouse,
        Touch,
    };
    Primary _primary = Primary::None;
    int _primaryFinger = -1;
    bool _pointerPressed = false;
    bool _pointerHeld = false;
    bool _pointerReleased = false;
    Vector2 _pointerPosition{0.0f, 0.0f};

    std::array<Button, 512> _keys{};
};

} // namespace platform
