// PauseStack: the one owner of "time scale 0" for modal screens (ran-out-of-ink dialog, refill overlay,
// hint pack, and the meta-game's hub, add-coins, add-heart and settings popups).
//
//     PauseStack::Token token = PauseStack::Take("HintPopup");   // time scale 0 from here
//     ...
//     PauseStack::Release(token);                                 // token becomes 0
//
// The first Take stores the time scale it finds and sets 0; later Takes only add a token. The stored time
// scale comes back only when the last token is released, whatever the order the screens close in, so two
// overlapping dialogs never leave the level frozen (nor unfreeze it while one is still up). Release of
// token 0, or of a token already released, does nothing. What is held belongs to the current engine (a new
// engine starts with nothing held); token numbers are process-wide, never reused. Main thread only.
// A screen that stops time otherwise (the level's freeze at a win, a fail) does not use the stack.
#pragma once

#include <cstdint>
#include <string>

class PauseStack
{
public:
    using Token = uint32_t;

    PauseStack() = delete;

    static Token Take(std::string aOwner);
    static void Release(Token& aToken);

    static bool Paused();
    static int Count();
    // The time scale that the last release restores (meaningful while Paused).
    static float StoredTimeScale();
};
