// The size of the screen the game draws to, in pixels.
//
// The window (platform/render) writes it on creation and on every resize or rotation; headless runs keep
// the size they were given (540 x 960, a phone's portrait shape, unless set). Everything that reads it
// (input's y-up positions, cameras, the UI's resize notifier) polls it; there is no event, so a reader
// that must react to a change compares with the size it saw last. Main thread only.
#pragma once

namespace platform
{

class Screen
{
public:
    static int width();
    static int height();
    // Dots per inch of the display; 160 (a phone's medium density) when unknown.
    static float dpi();

    // Sizes below 1 are raised to 1 so that aspect ratios and divisions stay defined.
    static void SetSize(int aWidth, int aHeight);
    static void SetDpi(float aDpi);
};

} // namespace platform
