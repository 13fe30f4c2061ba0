// Stopwatch: an integer counter text stepping once per StepSecondDelay of game time from StartTime towards
// StopTime, calling back once it gets there (3, 2, 1, 0 with the defaults). With StartTime == StopTime it
// steps upwards and never arrives. Its text hides itself on the first frame.
#pragma once

#include <platform/core/Behaviour.h>
#include <platform/core/Ref.h>
#include <platform/ui/Graphic.h>

#include <functional>

class Stopwatch : public platform::Behaviour
{
public:
    platform::Ref<platform::Text> TimeText;
    int StartTime = 3;
    int StopTime = 0;
    float StepSecondDelay = 1.0f;

    Stopwatch& StartTimer();
    Stopwatch& StopTimer();
    Stopwatch& OnTimeOver(std::function<void()> aCallback);
    void Show();
    void Hide();
    bool Active() const { return _active; }
    int CurrentTime() const { return _curTime; }

    void Start() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void ClearTimer();
    void Schedule();
    void Step();
    void Refresh();

    int _cours = -1;
    int _curTime = 0;
    std::function<void()> _callbackOver;
    bool _active = false;
};
