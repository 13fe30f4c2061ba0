// Dates of the save record: one invariant text form, unreadable text is the earliest date.
#include "tests/shell/support/ShellFixture.h"

#include "shell/save/SaveBox.h"
#include "shell/save/SaveDates.h"

namespace shelltest
{
namespace
{

// Checks the conversion between save dates and text, first through SaveDates and then through the
// date accessors of SaveBox. Writing gives one form in UTC with whole seconds; reading also takes
// a fraction or a zero offset. Text that cannot be read becomes MinValue, the same value an unset
// date has, so callers get a usable date in both cases.
TEST(SaveDates, WritesAndReadsOneInvariantForm)
{
    using namespace std::chrono;
    const SaveDate date = sys_seconds(sys_days(year(2026) / December / 26)) + hours(18) + minutes(5) + seconds(9);
    EXPECT_EQ(SaveDates::ToText(date), "2026-12-26T18:05:09Z");
    EXPECT_EQ(SaveDates::Parse("2026-12-26T18:05:09Z"), date);
    // The fraction is cut off, not rounded: 9.750 s reads as 9 s.
    EXPECT_EQ(SaveDates::Parse("2026-12-26T18:05:09.750Z"), date);
    EXPECT_EQ(SaveDates::Parse("2026-12-26T18:05:09+00:00"), date);
    EXPECT_EQ(SaveDates::MinValueText(), "0001-01-01T00:00:00Z");
    EXPECT_EQ(SaveDates::Parse(SaveDates::MinValueText()), SaveDates::MinValue());
    // Differences against the earliest date stay in range (the refill timers subtract it from now).
    EXPECT_GT(duration_cast<hours>(date - SaveDates::MinValue()).count(), 2025 * 365 * 24);
}

TEST(SaveDates, UnreadableTextIsTheEarliestDate)
{
    const char* bad[] = {"",
                         "12/26/2026 6:05:09 PM", // another culture's form
                         "26.12.2026 18:05:09",
                         "2026-13-01T00:00:00Z",
                         "2026-02-30T00:00:00Z",
                         "2026-12-26T24:00:00Z",
                         "2026-12-26T18:05:09",   // no zone
                         "2026-12-26T18:05:09+03:00",
                         "garbage",
                         "2026-12-26T18:05:09Zjunk"};
    // Month 13, 30 February and hour 24 have the right shape and fail on their ranges. An offset
    // of +03:00 is refused, not converted to UTC.
    for (const char* text : bad)
    {
        SCOPED_TRACE(text);
        platform::LogCapture log(platform::LogLevel::Warning);
        EXPECT_EQ(SaveDates::Parse(text), SaveDates::MinValue());
        // Empty text is an unset date and stays silent; each other text gives exactly one warning.
        EXPECT_EQ(log.Count(platform::LogLevel::Warning), std::string_view(text).empty() ? 0u : 1u);
    }
}

TEST(SaveDates, TheRecordsDateFieldsGoThroughTheSameForm)
{
    SaveBox box;
    EXPECT_EQ(box.LastOutInkDate(), SaveDates::MinValue());
    // Written straight to the field, since the setter takes a date and could not store such text.
    box.lastHeartLaunchDate = "yesterday";
    EXPECT_EQ(box.LastHeartLaunchDate(), SaveDates::MinValue());
    box.SetLastOutInkDate(SaveDates::Parse("2030-06-01T12:00:00Z"));
    EXPECT_EQ(box.lastOutInkDate, "2030-06-01T12:00:00Z");
}

} // namespace
} // namespace shelltest
