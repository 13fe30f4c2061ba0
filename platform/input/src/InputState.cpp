/*
 * Turns queued input events into state that holds still for a frame: buttons with held, down and
 * up, a list of touches, and one pointer driven by either mouse button 0 or a touch. Queue only
 * stores events. BeginFrame clears the edges of the last frame and then applies events in order
 * until one has to wait, and that event and those behind it stay queued. A press and release that
 * arrive together therefore show up in two successive frames. The three touch vectors run in
 * parallel, with one index for one touch, and must grow and shrink together.
 */
#include "platform/input/InputState.h"

#include <algorithm>

namespace platform
{

InputState::InputState()
{
    _queue.reserve(64);
    _pending.reserve(64);
    _touches.reserve(10);
    _touchSlots.reserve(10);
    _touchPrevious.reserve(10);
}

void InputState::Queue(const InputEvent& aEvent)
{
    _queue.push_back(aEvent);
}

// Drops everything at once, without up edges or canceled touches, so code that waits for a release
// will not see one. ReleaseAll is the way to let go with releases reported. The last mouse and
// pointer positions stay.
void InputState::Reset()
{
    _queue.clear();
    _pending.clear();
    _mouse = {};
    _touches.clear();
    _touchSlots.clear();
    _touchPrevious.clear();
    _primary = Primary::None;
    _primaryFinger = -1;
    _pointerPressed = _pointerHeld = _pointerReleased = false;
    _keys = {};
}

// Changes no state itself: it queues ordinary releases behind the events already waiting, and
// BeginFrame applies them like real ones.
void InputState::ReleaseAll()
{
    for (std::size_t b = 0; b < _mouse.size(); ++b)
    {
        if (_mouse[b].held)
        {
            InputEvent e;
            e.type = InputEvent::Type::PointerUp;
            e.button = static_cast<int>(b);
            e.position = _mousePosition;
            Queue(e);
        }
    }
    for (std::size_t i = 0; i < _touches.size(); ++i)
    {
        // A finished touch stays listed until the next BeginFrame and needs no second end.
        if (_touches[i].phase != TouchPhase::Ended && _touches[i].phase != TouchPhase::Canceled)
        {
            InputEvent e;
            e.type = InputEvent::Type::PointerCancel;
            // The device's id, not fingerId, because ApplyTouch looks touches up by it.
            e.pointerId = _touchSlots[i].deviceId;
            e.position = _touches[i].position;
            Queue(e);
        }
    }
    for (std::size_t k = 0; k < _keys.size(); ++k)
    {
        if (_keys[k].held)
        {
            InputEvent e;
            e.type = InputEvent::Type::KeyUp;
            e.key = static_cast<KeyCode>(k);
            Queue(e);
        }
    }
}

void InputState::BeginFrame()
{
    for (Button& b : _mouse)
    {
        // Only the edges expire here; held lasts until a release is applied.
        b.down = b.up = b.changed = false;
    }
    for (Button& b : _keys)
    {
        b.down = b.up = b.changed = false;
    }
    // Touches that ended last frame leave the list; the others start the frame stationary.
    for (std::size_t i = _touches.size(); i-- > 0;)
    {
        // The loop runs backwards so that erasing an entry does not shift those still to be
        // visited.
        if (_touches[i].phase == TouchPhase::Ended || _touches[i].phase == TouchPhase::Canceled)
        {
            _touches.erase(_touches.begin() + static_cast<std::ptrdiff_t>(i));
            _touchSlots.erase(_touchSlots.begin() + static_cast<std::ptrdiff_t>(i));
            _touchPrevious.erase(_touchPrevious.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    for (std::size_t i = 0; i < _touches.size(); ++i)
    {
        _touches[i].phase = TouchPhase::Stationary;
        _touches[i].deltaPosition = {0.0f, 0.0f};
        // The base for this frame's deltaPosition, fixed before any event is applied.
        _touchPrevious[i] = _touches[i].position;
        _touchSlots[i].changed = false;
    }
    // The driver keeps the pointer through the frame of its release and gives it up here. A second
    // finger that is still down does not inherit it; the next press that finds the pointer free
    // takes it.
    if (_pointerReleased)
    {
        _primary = Primary::None;
        _primaryFinger = -1;
    }
    _pointerPressed = false;
    _pointerReleased = false;

    // Swap rather than copy so that steady frames allocate nothing.
    _pending.swap(_queue);
    _queue.clear();
    std::size_t i = 0;
    for (; i < _pending.size(); ++i)
    {
        // Stops at the first refusal instead of skipping it, to keep the order of events. Down,
        // up, down of one key queued together becomes down in this frame, up in the next and down
        // in the third.
        if (!Apply(_pending[i]))
        {
            break;
        }
    }
    for (; i < _pending.size(); ++i)
    {
        // The rest goes back before anything new can be queued, so it is first in line next frame.
        _queue.push_back(_pending[i]);
    }
    _pending.clear();
}

// True means the event is finished with, even if it was ignored. False means it must be offered
// again next frame, so the handlers return false before they have changed anything.
bool InputState::Apply(const InputEvent& aEvent)
{
    switch (aEvent.type)
    {
    case InputEvent::Type::KeyDown:
    case InputEvent::Type::KeyUp:
        return ApplyKey(aEvent);
    default:
        return aEvent.pointerId == kMousePointerId ? ApplyMouse(aEvent) : ApplyTouch(aEvent);
    }
}

bool InputState::ApplyMouse(const InputEvent& aEvent)
{
    const bool valid = aEvent.button >= 0 && aEvent.button < static_cast<int>(_mouse.size());
    // An event with a button out of range still moves the mouse but presses nothing.
    if (aEvent.type == InputEvent::Type::PointerMove || !valid)
    {
        _mousePosition = aEvent.position;
        // The pointer follows the mouse only while the mouse drives it. A hovering mouse, or one
        // moved during a touch, changes _mousePosition alone.
        if (_primary == Primary::Mouse)
        {
            _pointerPosition = aEvent.position;
        }
        return true;
    }
    Button& b = _mouse[static_cast<std::size_t>(aEvent.button)];
    const bool down = aEvent.type == InputEvent::Type::PointerDown;
    if (down == b.held)
    {
        // A press of a held button or a release of a free one changes nothing.
        _mousePosition = aEvent.position;
        return true;
    }
    // One change per button and frame: a release applied on top of a press would overwrite down,
    // and the press would go unseen.
    if (b.changed)
    {
        return false;
    }
    if (aEvent.button == 0)
    {
        if (down && _pointerReleased)
        {
            // The pointer was released this frame; the press takes it in the next one.
            return false;
        }
        if (down && _primary != Primary::None)
        {
            // A touch already drives the pointer; the mouse press is still tracked as a button.
        }
        else if (down)
        {
            _primary = Primary::Mouse;
            _pointerPressed = true;
            _pointerHeld = true;
            _pointerPosition = aEvent.position;
        }
        else if (_primary == Primary::Mouse)
        {
            // Reached only if this press took the pointer. A press that was made while a touch
            // drove it ends as a plain button release.
            _pointerReleased = true;
            _pointerHeld = false;
            _pointerPosition = aEvent.position;
        }
    }
    _mousePosition = aEvent.position;
    b.held = down;
    b.down = down;
    b.up = !down;
    b.changed = true;
    return true;
}

// Skips finished touches, since a device may reuse an id for a new finger while the old touch is
// still listed. Returns -1 when no live touch has the id.
int InputState::FindTouch(std::int64_t aDeviceId) const
{
    for (std::size_t i = 0; i < _touchSlots.size(); ++i)
    {
        const TouchPhase p = _touches[i].phase;
        if (_touchSlots[i].deviceId == aDeviceId && p != TouchPhase::Ended && p != TouchPhase::Canceled)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Gives the smallest id not in the list: with 0 and 2 listed it is 1. Finished touches still
// listed keep their ids taken.
int InputState::FreeFingerId() const
{
    for (int id = 0;; ++id)
    {
        const bool used = std::any_of(_touches.begin(), _touches.end(),
                                      [id](const Touch& t) { return t.fingerId == id; });
        if (!used)
        {
            return id;
        }
    }
}

bool InputState::ApplyTouch(const InputEvent& aEvent)
{
    const int index = FindTouch(aEvent.pointerId);
    switch (aEvent.type)
    {
    case InputEvent::Type::PointerDown:
    {
        if (index >= 0)
        {
            return true; // already down
        }
        if (_pointerReleased)
        {
            // The pointer was released this frame: a new touch waits for the next one, where it can take the
            // pointer (and a finger whose touch just ended no longer holds its id).
            return false;
        }
        // Further fingers are listed as touches but leave the pointer to the one that has it.
        const bool becomesPrimary = _primary == Primary::None;
        Touch t;
        t.fingerId = FreeFingerId();
        t.position = aEvent.position;
        t.phase = TouchPhase::Began;
        _touches.push_back(t);
        _touchSlots.push_back({aEvent.pointerId, true});
        _touchPrevious.push_back(aEvent.position);
        if (becomesPrimary)
        {
            _primary = Primary::Touch;
            _primaryFinger = t.fingerId;
            _pointerPressed = true;
            _pointerHeld = true;
            _pointerPosition = aEvent.position;
        }
        return true;
    }
    case InputEvent::Type::PointerMove:
    {
        if (index < 0)
        {
            return true;
        }
        Touch& t = _touches[static_cast<std::size_t>(index)];
        t.position = aEvent.position;
        // Measured from the start of the frame, not from the last event: from x = 10, moves to 14
        // and then 20 leave a delta of 10.
        t.deltaPosition = t.position - _touchPrevious[static_cast<std::size_t>(index)];
        // A touch that moves in its first frame stays Began, so its start is not hidden by the
        // move.
        if (t.phase == TouchPhase::Stationary)
        {
            t.phase = TouchPhase::Moved;
        }
        if (_primary == Primary::Touch && _primaryFinger == t.fingerId)
        {
            _pointerPosition = aEvent.position;
        }
        return true;
    }
    default:
    {
        if (index < 0)
        {
            return true;
        }
        auto i = static_cast<std::size_t>(index);
        if (_touchSlots[i].changed)
        {
            return false; // began this frame; ends in the next
        }
        Touch& t = _touches[i];
        t.position = aEvent.position;
        t.deltaPosition = t.position - _touchPrevious[i];
        // This branch serves both up and cancel, and either one releases the pointer.
        t.phase = aEvent.type == InputEvent::Type::PointerCancel ? TouchPhase::Canceled : TouchPhase::Ended;
        _touchSlots[i].changed = true;
        if (_primary == Primary::Touch && _primaryFinger == t.fingerId)
        {
            _pointerReleased = true;
            _pointerHeld = false;
            _pointerPosition = aEvent.position;
        }
        return true;
    }
    }
}

// Null for code 0 and for codes past the table; the callers treat such a key as never pressed.
InputState::Button* InputState::KeyButton(KeyCode aKey)
{
    const auto i = static_cast<std::size_t>(aKey);
    return i > 0 && i < _keys.size() ? &_keys[i] : nullptr;
}

const InputState::Button* InputState::KeyButton(KeyCode aKey) const
{
    const auto i = static_cast<std::size_t>(aKey);
    return i > 0 && i < _keys.size() ? &_keys[i] : nullptr;
}

bool InputState::ApplyKey(const InputEvent& aEvent)
{
    Button* b = KeyButton(aEvent.key);
    if (b == nullptr)
    {
        return true;
    }
    const bool down = aEvent.type == InputEvent::Type::KeyDown;
    if (down == b->held)
    {
        return true; // key repeat, or a release of a key never pressed
    }
    // As with mouse buttons, a second change of the same key waits for the next frame.
    if (b->changed)
    {
        return false;
    }
    b->held = down;
    b->down = down;
    b->up = !down;
    b->changed = true;
    return true;
}

// Button 0 reads the shared pointer, so a touch that drives it counts as button 0. Buttons 1 and 2
// come from the mouse itself, and other numbers give false.
bool InputState::MouseButtonDown(int aButton) const
{
    if (aButton == 0)
    {
        return _pointerPressed;
    }
    return aButton > 0 && aButton < 3 && _mouse[static_cast<std::size_t>(aButton)].down;
}

bool InputState::MouseButton(int aButton) const
{
    if (aButton == 0)
    {
        return _pointerHeld;
    }
    return aButton > 0 && aButton < 3 && _mouse[static_cast<std::size_t>(aButton)].held;
}

bool InputState::MouseButtonUp(int aButton) const
{
    if (aButton == 0)
    {
        return _pointerReleased;
    }
    return aButton > 0 && aButton < 3 && _mouse[static_cast<std::size_t>(aButton)].up;
}

bool InputState::KeyDown(KeyCode aKey) const
{
    const Button* b = KeyButton(aKey);
    return b != nullptr && b->down;
}

bool InputState::Key(KeyCode aKey) const
{
    const Button* b = KeyButton(aKey);
    return b != nullptr && b->held;
}

bool InputState::KeyUp(KeyCode aKey) const
{
    const Button* b = KeyButton(aKey);
    return b != nullptr && b->up;
}

// Looks at keys only; mouse buttons and touches do not count.
bool InputState::AnyKey() const
{
    return std::any_of(_keys.begin(), _keys.end(), [](const Button& b) { return b.held; });
}

bool InputState::AnyKeyDown() const
{
    return std::any_of(_keys.begin(), _keys.end(), [](const Button& b) { return b.down; });
}

} // namespace platform
