/*
 * Update writes the remaining time before taking off the frame's real time, so expiry is noticed
 * on a frame after the one that used the time up. Initialize and OnTimerOver return the timer so
 * that a start and its callback can be chained.
 */
#include "meta/widgets/CountdownTimer.h"

#include <platform/core/Time.h>
#include <platform/data/FieldVisitor.h>

#include <cmath>
#include <cstdio>

CountdownTimer& CountdownTimer::Initialize(float aTotalTime)
{
    _timeLeft = aTotalTime;
    _activate = true;
    if (platform::Text* text = TimerText.Get(); text && _timeLeft > 0.0f)
        text->SetText(Text(_timeLeft));
    return *this;
}

void CountdownTimer::Stop()
{
    _activate = false;
    _callBackOver = nullptr;
}

CountdownTimer& CountdownTimer::OnTimerOver(std::function<void()> aCallback)
{
    _callBackOver = std::move(aCallback);
    return *this;
}

std::string CountdownTimer::Text(float aSeconds)
{
    // NaN, infinite and negative times read "00:00". 125.9 gives "02:05", and 6000 gives "100:00",
    // as two digits are only the minimum width.
    const float t = std::isfinite(aSeconds) ? std::max(aSeconds, 0.0f) : 0.0f;
    const long minutes = static_cast<long>(std::floor(t / 60.0f));
    const long seconds = static_cast<long>(std::floor(std::fmod(t, 60.0f)));
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld", minutes, seconds);
    return text;
}

void CountdownTimer::Update()
{
    if (!_activate)
        return;
    if (_timeLeft > 0.0f)
    {
        if (platform::Text* text = TimerText.Get())
            text->SetText(Text(_timeLeft));
        _timeLeft -= platform::Time::unscaledDeltaTime();
        return;
    }
    _activate = false;
    // The timer is stopped and its callback emptied before the call, so the callback can start a
    // new countdown with a new callback and neither is overwritten afterwards.
    auto callback = std::move(_callBackOver);
    _callBackOver = nullptr;
    if (callback)
        callback();
}

void CountdownTimer::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("TimerText", TimerText);
}
