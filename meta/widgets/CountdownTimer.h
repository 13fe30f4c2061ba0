// CountdownTimer: a minutes:seconds countdown on a text ("10:00"), in real time (it runs on with the time
// scale at 0, under a modal popup). Initialize starts it; while time is left the text shows it and the
// frame's real time is taken off; on the first frame with none left the end callback runs once and the
// timer stops. A start with 0 or less ends on its next frame. Stop drops the callback.
//
//     timer.Initialize(600.0f).OnTimerOver([this] { ShowRefill(); });
#pragma once

#include <platform/core/Behaviour.h>
#include <platform/core/Ref.h>
#include <platform/ui/Graphic.h>

#include <functional>
#include <string>

class CountdownTimer : public platform::Behaviour
{
public:
    platform::Ref<platform::Text> TimerText;

    CountdownTimer& Initialize(float aTotalTime);
    void Stop();
    CountdownTimer& OnTimerOver(std::function<void()> aCallback);
    float GetSecondLeft() const { return _timeLeft; }
    bool Running() const { return _activate; }

    // "{minutes:00}:{seconds:00}" of whole minutes and whole seconds left.
    static std::string Text(float aSeconds);

    void Update() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    std::function<void()> _callBackOver;
    float _timeLeft = 0.0f;
    bool _activate = false;
};
