// EggBlood: on the blood particle object of an egg; freezes the flow a moment after the break so the
// splash stays on screen.
#pragma once

#include <platform/core/Behaviour.h>

class EggBlood : public platform::Behaviour
{
public:
    static constexpr float kPauseDelay = 0.6f;
    // When the object is active: pauses its own particle system kPauseDelay s later (scaled time).
    void SetPause();
};
