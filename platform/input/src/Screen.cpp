/*
 * Holds the process-wide screen size and density, and keeps them above zero so that they can be
 * divided by.
 */
#include "platform/input/Screen.h"

#include <algorithm>

namespace platform
{
namespace
{
int gWidth = 540;
int gHeight = 960;
float gDpi = 160.0f;
} // namespace

int Screen::width()
{
    return gWidth;
}

int Screen::height()
{
    return gHeight;
}

float Screen::dpi()
{
    return gDpi;
}

void Screen::SetSize(int aWidth, int aHeight)
{
    gWidth = std::max(1, aWidth);
    gHeight = std::max(1, aHeight);
}

void Screen::SetDpi(float aDpi)
{
    // NaN fails this comparison and gives the default too.
    gDpi = aDpi > 0.0f ? aDpi : 160.0f;
}

} // namespace platform
