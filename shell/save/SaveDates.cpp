/*
 * Converts between UTC dates in whole seconds and one fixed ISO 8601 text form. Reading advances a
 * position through the text piece by piece, then checks that the numbers form a real calendar
 * moment. Through Parse, text that cannot be read becomes the earliest date, 0001-01-01, so
 * callers get a comparable value instead of an error.
 */
#include "shell/save/SaveDates.h"

#include <framework/A.h>
#include <platform/core/Engine.h>

#include <cstdio>

namespace
{
// Reads exactly aCount ASCII digits, with no sign or space allowed. aPos and aOut change only on
// success.
bool ReadDigits(std::string_view aText, std::size_t& aPos, int aCount, int& aOut)
{
    if (aPos + static_cast<std::size_t>(aCount) > aText.size())
    {
        return false;
    }
    int value = 0;
    for (int i = 0; i < aCount; ++i)
    {
        const char c = aText[aPos + static_cast<std::size_t>(i)];
        if (c < '0' || c > '9')
        {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    aPos += static_cast<std::size_t>(aCount);
    aOut = value;
    return true;
}

bool Expect(std::string_view aText, std::size_t& aPos, char aChar)
{
    if (aPos < aText.size() && aText[aPos] == aChar)
    {
        ++aPos;
        return true;
    }
    return false;
}
} // namespace

SaveDate SaveDates::MinValue()
{
    using namespace std::chrono;
    return sys_seconds(sys_days(year(1) / January / 1));
}

std::string SaveDates::MinValueText()
{
    return ToText(MinValue());
}

SaveDate SaveDates::Now()
{
    platform::Engine* engine = platform::Engine::Current();
    return FromUtc(engine ? engine->UtcNow() : std::chrono::system_clock::now());
}

SaveDate SaveDates::FromUtc(platform::UtcTime aTime)
{
    // Rounds down to the second, because the text form has no fraction and a date must survive
    // ToText and TryParse unchanged.
    return std::chrono::floor<std::chrono::seconds>(aTime);
}

std::string SaveDates::ToText(SaveDate aDate)
{
    using namespace std::chrono;
    // Floor, not truncation, keeps the time of day non-negative before 1970: one second before the
    // epoch gives 1969-12-31 and 23:59:59.
    const sys_days day = floor<days>(aDate);
    const year_month_day ymd(day);
    const hh_mm_ss<seconds> hms(aDate - day);
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                  static_cast<int>(hms.seconds().count()));
    return buffer;
}

bool SaveDates::TryParse(std::string_view aText, SaveDate& aOut)
{
    using namespace std::chrono;
    std::size_t pos = 0;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!ReadDigits(aText, pos, 4, y) || !Expect(aText, pos, '-') || !ReadDigits(aText, pos, 2, mo) ||
        !Expect(aText, pos, '-') || !ReadDigits(aText, pos, 2, d) || !Expect(aText, pos, 'T') ||
        !ReadDigits(aText, pos, 2, h) || !Expect(aText, pos, ':') || !ReadDigits(aText, pos, 2, mi) ||
        !Expect(aText, pos, ':') || !ReadDigits(aText, pos, 2, s))
    {
        return false;
    }
    if (Expect(aText, pos, '.'))
    {
        // A fraction is accepted but dropped: 07:08:09.75Z reads as 07:08:09, while a dot without
        // digits fails.
        const std::size_t start = pos;
        while (pos < aText.size() && aText[pos] >= '0' && aText[pos] <= '9')
        {
            ++pos;
        }
        if (pos == start)
        {
            return false;
        }
    }
    const std::string_view rest = aText.substr(pos);
    // The remainder must match in full, so other offsets and trailing characters are refused.
    if (rest != "Z" && rest != "+00:00")
    {
        return false;
    }
    const year_month_day ymd{year(y), month(static_cast<unsigned>(mo)), day(static_cast<unsigned>(d))};
    // The ok() test rejects days such as 2023-02-29 but accepts year 0, hence the separate year
    // test, which keeps results from falling below MinValue.
    if (y < 1 || !ymd.ok() || h > 23 || mi > 59 || s > 59)
    {
        return false;
    }
    aOut = sys_seconds(sys_days(ymd)) + hours(h) + minutes(mi) + seconds(s);
    return true;
}

SaveDate SaveDates::Parse(std::string_view aText)
{
    SaveDate date;
    if (TryParse(aText, date))
    {
        return date;
    }
    // Empty text is a date not set yet, so it gets no warning.
    if (!aText.empty())
    {
        A::Warning("Unreadable date `" + std::string(aText) + "`, counted as the earliest date.", "[SaveDates]");
    }
    return MinValue();
}
