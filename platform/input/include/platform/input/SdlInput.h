// Translation of SDL's events into input events; the window's event pump calls it for every event.
#pragma once

union SDL_Event;

namespace platform
{

class InputState;

namespace SdlInput
{

// Queues the input carried by aEvent (mouse, touch, keys; window focus loss releases everything).
// Returns true when the event was input. Mouse events that SDL made up from touches are ignored, since
// touches arrive as touches. Window coordinates are scaled to drawable pixels and flipped to y up.
bool Handle(const SDL_Event& aEvent, InputState& aState);

} // namespace SdlInput
} // namespace platform
