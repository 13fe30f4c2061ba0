/*
 * Smooths frame times and derives milliseconds and frames per second from them, formatting text
 * only on request.
 */
#include "framework/ZilFpsCounter.h"

#include <cstdio>

namespace
{

std::string OneDecimal(float aValue)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.1f", static_cast<double>(aValue));
    return text;
}

} // namespace

void ZilFpsCounter::Update(float aDeltaTime)
{
    // Starting from 0, a delta of 0.02 s gives 0.002 s, hence 2 ms and 500 fps.
    _deltaTime += (aDeltaTime - _deltaTime) * 0.1f;
    _msec = _deltaTime * 1000.0f;
    _fps = 1.0f / _deltaTime;
}

std::string ZilFpsCounter::FpsStr() const
{
    return OneDecimal(_fps);
}

std::string ZilFpsCounter::MsStr() const
{
    return OneDecimal(_msec);
}
