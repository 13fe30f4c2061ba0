/*
 * Keeps a star count that refills with time, on screen and while the bar is away. Show loads the
 * stored count, adds the periods passed since the stored start time and starts Tick, which counts
 * seconds towards the next star. Every change of the count is saved at once, so the stored values
 * follow the fields.
 */
#include "meta/hearts/HeartBar2.h"

#include "shell/save/SaveDates.h"

#include <platform/data/FieldVisitor.h>
#include <platform/prefs/PlayerPrefs.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

using platform::PlayerPrefs;

void HeartBar2::Awake()
{
    RegisterMessage("Increase", [this] { Increase(); });
    RegisterMessage("Decrease", [this] { Decrease(); });
}

void HeartBar2::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("starText", starText);
    aVisitor.Field("timerText", timerText);
    aVisitor.Field("increaseButton", increaseButton);
    aVisitor.Field("decreaseButton", decreaseButton);
}

void HeartBar2::Load()
{
    if (!PlayerPrefs::HasKey("Stars"))
    {
        PlayerPrefs::SetInt("Stars", maxStars);
        PlayerPrefs::Save();
    }
    _currentStars = PlayerPrefs::GetInt("Stars", maxStars);
    const SaveDate now = SaveDates::Now();
    // Starting from now makes a missing date count as no time passed.
    SaveDate last = now;
    if (PlayerPrefs::HasKey("LastTimerStartTime"))
        SaveDates::TryParse(PlayerPrefs::GetString("LastTimerStartTime"), last);
    _elapsedSeconds = static_cast<int>(PlayerPrefs::GetFloat("ElapsedTime", 0.0f));
    // A clock set back gives a negative difference, which must not take stars away.
    const long long since = std::max<long long>(0, (now - last).count());
    // Only whole periods pay: 2500 / 1200 gives 2, so 3 stored stars become 5, while 5 would
    // become 7 and are clamped to 6.
    const long long periods = since / timerDurationSeconds;
    _currentStars = static_cast<int>(std::clamp<long long>(_currentStars + periods, 0, maxStars));
    _elapsedSeconds = 0;
    Save();
}

void HeartBar2::Save() const
{
    PlayerPrefs::SetInt("Stars", _currentStars);
    // The start time is dated back by the seconds already counted: with 300 counted and 900 away,
    // Load sees 1200 and adds a star.
    PlayerPrefs::SetString("LastTimerStartTime", SaveDates::ToText(SaveDates::Now() - std::chrono::seconds(_elapsedSeconds)));
    PlayerPrefs::SetFloat("ElapsedTime", static_cast<float>(_elapsedSeconds));
    PlayerPrefs::Save();
}

void HeartBar2::Show()
{
    Load();
    _shown = true;
    ShowTexts();
    // Without this a second Show would leave two Tick loops running and the timer would go twice
    // as fast.
    StopAllRoutines();
    StartRoutine(Tick());
}

void HeartBar2::Hide()
{
    StopAllRoutines();
    _shown = false;
    Save();
}

void HeartBar2::OnApplicationPause(bool aPaused)
{
    if (aPaused)
        Save();
}

void HeartBar2::OnDestroy()
{
    // Hide has already saved and cleared _shown; the second test covers a preference store that is
    // gone before the bar.
    if (_shown && PlayerPrefs::HasCurrent())
        Save();
}

platform::Routine HeartBar2::Tick()
{
    for (;;)
    {
        co_await platform::Wait::Seconds(1.0f);
        // At 6 stars the count of seconds stands still, but the loop goes on so that it resumes
        // after a Decrease.
        if (_currentStars > maxStars - 1)
            continue;
        ++_elapsedSeconds;
        if (_elapsedSeconds >= timerDurationSeconds)
        {
            ++_currentStars;
            _elapsedSeconds = 0;
            Save();
        }
        ShowTexts();
    }
}

void HeartBar2::Increase()
{
    if (_currentStars <= maxStars - 1)
        ++_currentStars;
    Save();
    ShowTexts();
}

void HeartBar2::Decrease()
{
    if (_currentStars > 0)
        --_currentStars;
    Save();
    ShowTexts();
}

void HeartBar2::ShowTexts()
{
    if (platform::Text* stars = starText.Get())
        stars->SetText(std::to_string(_currentStars));
    if (platform::Text* timer = timerText.Get())
    {
        // 75 seconds counted leave 1125, shown as 18:45.
        const int left = std::max(0, timerDurationSeconds - _elapsedSeconds);
        char text[16];
        std::snprintf(text, sizeof text, "%02d:%02d", left / 60, left % 60);
        timer->SetText(text);
    }
}
