// How often a timing scenario restarts its average figures, as a number of frames: the averages restart on
// every frame whose frame count is a multiple of the value (Never: only on a frame whose count is 0).
#pragma once

#include <cstdint>

enum class AvgResetDuration : std::int32_t
{
    Always = 1,
    VeryFast = 30,
    Fast = 60,
    Normal = 120,
    Slow = 300,
    Never = 2147483647
};
