// One raw input event, as the window's event pump or a scripted input file produces it.
#pragma once

#include "platform/core/Math.h"
#include "platform/input/KeyCode.h"

#include <cstdint>

namespace platform
{

// The pointer id of the mouse; touches carry the device's finger id (any other value).
inline constexpr std::int64_t kMousePointerId = -1;

struct InputEvent
{
    enum class Type
    {
        PointerDown,
        PointerMove,
        PointerUp,
        // A touch the system took away (e.g. a gesture of the OS): ends the touch like an up.
        PointerCancel,
        KeyDown,
        KeyUp,
    };

    Type type = Type::PointerMove;
    std::int64_t pointerId = kMousePointerId;
    // Mouse button of a mouse pointer event: 0 left (the primary pointer), 1 right, 2 middle.
    int button = 0;
    // Pixels, origin at the bottom-left of the screen, y up.
    Vector2 position{0.0f, 0.0f};
    KeyCode key = KeyCode::None;
};

} // namespace platform
