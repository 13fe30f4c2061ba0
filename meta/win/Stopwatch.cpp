/*
 * Counts by rescheduling itself: StartTimer resets the counter and schedules one Step, and each
 * Step schedules the next until the count equals StopTime. The callback runs after the final
 * number is shown. Reaching the end leaves Active true; StopTimer is what clears it.
 */
#include "meta/win/Stopwatch.h"

#include "shell/timing/Delay.h"

#include <platform/core/GameObject.h>
#include <platform/data/FieldVisitor.h>

#include <string>

void Stopwatch::Start()
{
    ClearTimer();
    Hide();
}

Stopwatch& Stopwatch::StartTimer()
{
    _active = true;
    ClearTimer();
    Schedule();
    return *this;
}

Stopwatch& Stopwatch::StopTimer()
{
    StopAllRoutines();
    _active = false;
    ClearTimer();
    return *this;
}

Stopwatch& Stopwatch::OnTimeOver(std::function<void()> aCallback)
{
    _callbackOver = std::move(aCallback);
    return *this;
}

void Stopwatch::Show()
{
    if (platform::Text* text = TimeText.Get())
        text->SetEnabled(true);
}

void Stopwatch::Hide()
{
    if (platform::Text* text = TimeText.Get())
        text->SetEnabled(false);
}

void Stopwatch::ClearTimer()
{
    _curTime = StartTime;
    // Picks the direction from the two ends: 3 to 0 counts by -1, 0 to 3 by +1.
    _cours = StopTime < StartTime ? -1 : 1;
    Refresh();
}

void Stopwatch::Schedule()
{
    // On an inactive object nothing is scheduled, which also ends a running count.
    if (gameObject().activeInHierarchy())
        Delay::Second(*this, StepSecondDelay, [this] { Step(); });
}

void Stopwatch::Step()
{
    _curTime += _cours;
    if (_curTime == StopTime)
    {
        Refresh();
        if (_callbackOver)
        {
            // Calls a copy, because the callback may itself call OnTimeOver and replace the stored
            // function while it runs.
            auto callback = _callbackOver;
            callback();
        }
        return;
    }
    Schedule();
    Refresh();
}

void Stopwatch::Refresh()
{
    if (platform::Text* text = TimeText.Get())
        text->SetText(std::to_string(_curTime));
}

void Stopwatch::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("TimeText", TimeText);
    aVisitor.Field("StartTime", StartTime);
    aVisitor.Field("StopTime", StopTime);
    aVisitor.Field("StepSecondDelay", StepSecondDelay);
}
