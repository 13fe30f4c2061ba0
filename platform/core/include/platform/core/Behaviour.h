// Behaviour: a component with an enabled flag the game sets.
//
// SetEnabled(false) on a live component runs OnDisable at once and takes it out of the per-frame hooks;
// SetEnabled(true) runs OnEnable (and Start on the next frame if it never started). On an inactive object
// only the flag changes; the hooks follow when the object becomes active.
// Routines keep running while a Behaviour is disabled; they stop when its object is deactivated.
#pragma once

#include "platform/core/Component.h"

namespace platform
{

class Behaviour : public Component
{
public:
    void SetEnabled(bool aEnabled) { SetEnabledState(aEnabled); }
};

} // namespace platform
