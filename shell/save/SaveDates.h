// The one text form of every date the save record keeps (lastOutInkDate, lastHeartLaunchDate, ...).
//
// Form: ISO 8601 in UTC with whole seconds, "YYYY-MM-DDTHH:MM:SSZ" (e.g. "2026-12-26T18:30:05Z"), the same
// on every device whatever its language or number format. Writers call ToText; readers call Parse.
// Parse also accepts fractional seconds and a "+00:00" suffix; anything else it cannot read (the empty
// text, another culture's form, garbage) counts as MinValue(), the earliest date, with one warning for a
// non-empty text. Nothing here throws.
//
// SaveDate has second precision and spans year 1 to 9999, so MinValue() and differences against it stay
// in range (the platform's UtcTime, in nanoseconds, cannot hold year 1).
#pragma once

#include <platform/core/Time.h>

#include <chrono>
#include <string>
#include <string_view>

using SaveDate = std::chrono::sys_seconds;

class SaveDates
{
public:
    SaveDates() = delete;

    // 0001-01-01T00:00:00Z: what the boot writes into an empty date field, and what unreadable text reads as.
    static SaveDate MinValue();
    static std::string MinValueText();

    // The engine's wall clock (UTC) in seconds; the system clock when no engine exists.
    static SaveDate Now();
    static SaveDate FromUtc(platform::UtcTime aTime);

    static std::string ToText(SaveDate aDate);
    // MinValue() for text that is not a date in the form above (a warning names it when not empty).
    static SaveDate Parse(std::string_view aText);
    // Parse without the warning; false when the text is not a date.
    static bool TryParse(std::string_view aText, SaveDate& aOut);
};
