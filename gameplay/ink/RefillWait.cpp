/*
 * Works out the seconds left of a refill wait from a saved date text and the current time.
 */
#include "gameplay/ink/RefillWait.h"

#include <platform/core/Log.h>

#include <algorithm>
#include <string>

float RefillWaitLeft(std::string_view aAnchorText, SaveDate aNow, int aDelaySeconds)
{
    // A negative delay becomes 0, which also keeps the upper bound of the clamp from falling below
    // its lower one.
    const float delay = static_cast<float>(std::max(aDelaySeconds, 0));
    SaveDate anchor;
    if (!SaveDates::TryParse(aAnchorText, anchor))
    {
        platform::LogWarning("Ink", "unreadable run-out date \"" + std::string(aAnchorText) + "\": the wait is over");
        return 0.0f;
    }
    const float passed = static_cast<float>((aNow - anchor).count());
    // With a delay of 600, 200 s passed leaves 400, 900 s leaves 0, and an anchor 50 s ahead gives
    // 600, not 650.
    return std::clamp(delay - passed, 0.0f, delay);
}
