// HeartBar: the hearts of the challenge levels (a replay costs one). It shows the count, refills one heart
// every AddHeartDelay seconds of real time up to MaxHeartCount, catches up the time the game was closed
// when it shows (also on regaining focus or resuming while shown), and opens the add-heart popup.
//
// Saved: hearts, heartsPull (hearts already credited for the running refill period) and
// lastHeartLaunchDate (when that period began; ISO 8601 UTC, an unreadable text counts as the earliest
// date). Every change loads the record fresh and writes all it changes in one step, so a kill at any
// moment leaves a state the player reached.
//
// The catch-up credits at most what the elapsed time earned: when the clock went back (a date in the
// future, a time-zone or daylight-saving change) nothing credited is taken away and the period starts
// again from now.
#pragma once

#include "meta/widgets/CountdownTimer.h"

#include <platform/core/Behaviour.h>
#include <platform/core/GameObject.h>
#include <platform/core/Ref.h>
#include <platform/ui/Graphic.h>

#include <string>

namespace platform
{
class Animator;
}

class HeartBar : public platform::Behaviour
{
public:
    platform::Ref<platform::Text> TextTimer, TextHeartCount;
    platform::Ref<platform::GameObject> TextMAX, ButtonAddHeart;
    platform::Ref<::CountdownTimer> CountdownTimer;
    int RewardHeartCount = 1;
    int MaxHeartCount = 5;

    int HeartCount() const { return _heartCount; }
    int TimerDelayOneHeart() const { return _timerDelayOneHeart; }
    bool Active() const { return _active; }

    void Initialize();
    void Show();
    void Hide();
    void AddHeart(int aCount, const std::string& aWho);
    void ChangeHeart(int aCount, bool aWithAnim, float aTimerDelay, bool aSaveDateTime, const std::string& aWho);
    void OnClickAddHeartButton();

    void Awake() override;
    void OnApplicationFocus(bool aHasFocus) override;
    void OnApplicationPause(bool aPaused) override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void OnTimerOver();
    void ShowState();
    // The countdown, the texts and the flash for the count just saved.
    void Present(bool aWithAnim, float aTimerDelay);

    platform::Ref<platform::Animator> _animator;
    int _timerDelayOneHeart = 30;
    int _heartCount = 0;
    bool _active = false;
};
