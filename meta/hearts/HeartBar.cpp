/*
 * Keeps the saved heart count and its refill period in step with a running countdown. Initialize
 * reads the period length and has to run before Show, which credits the time that passed and
 * starts the countdown through Present. When the countdown ends, OnTimerOver adds a heart through
 * ChangeHeart, which saves and calls Present again, so the cycle goes on until the bar is full.
 */
#include "meta/hearts/HeartBar.h"

#include "meta/hearts/AddHeartPopupController.h"

#include "shell/config/GameConfig.h"
#include "shell/registry/UIManager.h"
#include "shell/save/SaveBox.h"
#include "shell/timing/Delay.h"

#include <framework/A.h>
#include <platform/anim/Animator.h>
#include <platform/core/Log.h>
#include <platform/data/FieldVisitor.h>

#include <algorithm>
#include <chrono>
#include <cmath>

using namespace platform;

void HeartBar::Awake()
{
    RegisterMessage("OnClickAddHeartButton", [this] { OnClickAddHeartButton(); });
}

void HeartBar::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("TextTimer", TextTimer);
    aVisitor.Field("TextHeartCount", TextHeartCount);
    aVisitor.Field("TextMAX", TextMAX);
    aVisitor.Field("ButtonAddHeart", ButtonAddHeart);
    aVisitor.Field("CountdownTimer", CountdownTimer);
    aVisitor.Field("RewardHeartCount", RewardHeartCount);
    aVisitor.Field("MaxHeartCount", MaxHeartCount);
}

void HeartBar::Initialize()
{
    _animator = gameObject().GetComponent<Animator>();
    _heartCount = SaveBoxLoader::Load().hearts;
    // At least 1 s, because Show divides the elapsed time by it.
    _timerDelayOneHeart = std::max(1, GameConfig::Current().AddHeartDelay);
}

void HeartBar::Show()
{
    _active = true;
    if (::CountdownTimer* timer = CountdownTimer.Get())
        timer->Stop();
    const int m = MaxHeartCount;
    const int d = _timerDelayOneHeart;
    const SaveDate now = SaveDates::Now();
    float left = static_cast<float>(d);
    bool restart = false;
    SaveBoxLoader::Update([&](SaveBox& aBox) {
        const SaveDate started = aBox.LastHeartLaunchDate();
        const double elapsed = std::chrono::duration<double>(now - started).count();
        // Whole periods since the start, at most m: with d = 30, 70 s earn 2.
        const int earned = static_cast<int>(std::clamp(elapsed / d, 0.0, static_cast<double>(m)));
        const int h = std::clamp(aBox.hearts, 0, m);
        _heartCount = h;
        // Example: 3 credited hearts took 90 s; if the clock goes back so that 60 s remain, earned
        // is 2 and the period restarts.
        if (elapsed < 0.0 || earned < aBox.heartsPull)
        {
            // The clock went back: keep what was credited and begin the period again from now.
            restart = true;
            aBox.SetLastHeartLaunchDate(now);
            aBox.heartsPull = 0;
            return;
        }
        // Seconds until the bar is full, then cut to the wait for the next heart: m = 5, h = 1, d
        // = 30, nothing credited and 70 s elapsed give 120 - 70 = 50, and fmod(20, 30) leaves 20.
        double t = static_cast<double>((m - h + aBox.heartsPull) * d) - elapsed;
        if (t > d)
        {
            t = std::fmod(t - d, static_cast<double>(d));
            // On a period's boundary the next heart is a whole period away, not due at once.
            if (t <= 0.0)
                t = d;
        }
        left = static_cast<float>(t);
        // The credited hearts and the pull are written in the same step, so they never part.
        _heartCount = std::clamp(h + earned - aBox.heartsPull, 0, m);
        // The start date stays, so heartsPull remembers what it already paid: a second Show at 75
        // s adds 2 - 2 = 0.
        aBox.heartsPull = earned;
        aBox.hearts = _heartCount;
    });
    if (restart)
        A::Log("HeartBar: the clock went back; the refill period starts again");
    Present(false, left);
}

void HeartBar::Hide()
{
    // The countdown is not stopped here; only the catch-up on focus and resume is switched off.
    _active = false;
}

void HeartBar::OnApplicationFocus(bool aHasFocus)
{
    if (aHasFocus && _active)
        Show();
}

void HeartBar::OnApplicationPause(bool aPaused)
{
    if (!aPaused && _active)
        Show();
}

void HeartBar::AddHeart(int aCount, const std::string& aWho)
{
    ChangeHeart(aCount, true, static_cast<float>(_timerDelayOneHeart), true, aWho);
}

void HeartBar::ChangeHeart(int aCount, bool aWithAnim, float aTimerDelay, bool aSaveDateTime, const std::string&)
{
    const int m = MaxHeartCount;
    const SaveDate now = SaveDates::Now();
    SaveBoxLoader::Update([&](SaveBox& aBox) {
        // Starts from the saved count, not _heartCount; with a maximum of 5, 4 + 3 ends at 5, and
        // spending at 0 stays at 0.
        _heartCount = std::clamp(std::clamp(aBox.hearts, 0, m) + aCount, 0, m);
        // A full bar needs no period. Below the maximum, a caller that restarts the date has to
        // pass a whole period as aTimerDelay, or countdown and save would disagree.
        if (_heartCount < m && aSaveDateTime)
        {
            aBox.SetLastHeartLaunchDate(now);
            aBox.heartsPull = 0;
        }
        aBox.hearts = _heartCount;
    });
    Present(aWithAnim, aTimerDelay);
}

void HeartBar::Present(bool aWithAnim, float aTimerDelay)
{
    const int m = MaxHeartCount;
    if (::CountdownTimer* timer = CountdownTimer.Get())
    {
        if (_heartCount < m)
        {
            Ref<HeartBar> self(this);
            timer->Initialize(aTimerDelay).OnTimerOver([self] {
                if (HeartBar* bar = self.Get())
                    bar->OnTimerOver();
            });
        }
        else
            timer->Stop();
    }
    ShowState();
    if (Animator* animator = _animator.Get())
    {
        animator->SetSpeed(aWithAnim ? 1.0f : 0.0f);
        animator->Play("FlashScale", 0.0f);
    }
}

void HeartBar::ShowState()
{
    const int m = MaxHeartCount;
    // Offered only while a whole reward fits; the open popup watches this button and closes when
    // it goes off.
    if (GameObject* button = ButtonAddHeart.Get())
        button->SetActive(_heartCount <= m - RewardHeartCount);
    if (Text* timer = TextTimer.Get())
        timer->gameObject().SetActive(_heartCount < m);
    if (GameObject* full = TextMAX.Get())
        full->SetActive(_heartCount >= m);
    if (Text* count = TextHeartCount.Get())
        count->SetText(std::to_string(_heartCount));
}

void HeartBar::OnTimerOver()
{
    Ref<HeartBar> self(this);
    // The short delay lets the timer's callback return before Present initializes the same timer
    // again.
    Delay::Second(*this, 1.0f / 60.0f, [self] {
        if (HeartBar* bar = self.Get())
            bar->ChangeHeart(1, true, static_cast<float>(bar->_timerDelayOneHeart), true, "HeartBar OnTimerOver");
    }, true);
}

void HeartBar::OnClickAddHeartButton()
{
    AddHeartPopupController* popup =
        UIManager::Current() ? UIManager::Current()->FindController<AddHeartPopupController>() : nullptr;
    if (!popup)
    {
        LogWarning("Hearts", "no add-heart popup is registered with UIManager");
        return;
    }
    Ref<HeartBar> self(this);
    // Both are set before Show, whose Refresh reads the bar; OnClose is set at each opening
    // because Hide clears it.
    popup->OnClose([self](bool aEarned) {
             HeartBar* bar = self.Get();
             if (aEarned && bar)
                 bar->AddHeart(bar->RewardHeartCount, "AddHeartPopupController");
         })
        .SetData(this, _heartCount)
        .Show();
}
