/*
 * Runs the popup from opening to answer: the caller sets OnClose and SetData, then Show takes a
 * pause token and starts Refresh, which mirrors the heart bar's texts. A click on the add button
 * requests an ad, whose result comes back through OnAdAnswer; a reward or the exit button calls
 * the close callback and then Hide. _active guards against double opening and late clicks, and
 * _adToken tells the current request from older ones.
 */
#include "meta/hearts/AddHeartPopupController.h"

#include "meta/widgets/SetActive.h"
#include "meta/hearts/HeartBar.h"
#include "meta/widgets/AdReadiness.h"
#include "meta/widgets/CountdownTimer.h"
#include "meta/widgets/RewardReadyTester.h"

#include "shell/stats/RewardPlaceTo.h"
#include "shell/timing/Delay.h"

#include <framework/A.h>
#include <platform/core/Log.h>
#include <platform/data/FieldVisitor.h>
#include <publisher_kit/Flintbox.h>

using namespace platform;

void AddHeartPopupController::Awake()
{
    RegisterMessage("OnClickButtonGerHeart", [this] { OnClickButtonGerHeart(); });
    RegisterMessage("OnClickButtonExit", [this] { OnClickButtonExit(); });
}

void AddHeartPopupController::OnDestroy()
{
    // Destruction while open does not pass through Hide, so the pause token is given back here, or
    // the game would stay paused.
    PauseStack::Release(_pause);
}

void AddHeartPopupController::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("ButtonClose", ButtonClose);
    aVisitor.Field("ButtonAddHeart", ButtonAddHeart);
    aVisitor.Field("TextTimer", TextTimer);
    aVisitor.Field("TextAdNotReady", TextAdNotReady);
    aVisitor.Field("TextHeartCount", TextHeartCount);
    aVisitor.Field("RewardReadyTester", RewardReadyTester);
}

void AddHeartPopupController::Initialize()
{
    _view = gameObject().GetComponentInChildren<AddHeartPopupView>(true);
    if (AddHeartPopupView* view = _view.Get())
        view->Hide();
    else
        A::Error("AddHeartPopupController: no AddHeartPopupView below " + gameObject().Path());
    gameObject().SetActive(true);
}

AddHeartPopupController& AddHeartPopupController::SetData(HeartBar* aHeartBar, int aHeartCount)
{
    _heartBar = aHeartBar;
    _countdownTimer = aHeartBar ? aHeartBar->CountdownTimer.Get() : nullptr;
    if (Text* count = TextHeartCount.Get())
        count->SetText(std::to_string(aHeartCount));
    return *this;
}

AddHeartPopupController& AddHeartPopupController::OnClose(std::function<void(bool)> aCallback)
{
    _callbackClose = std::move(aCallback);
    return *this;
}

void AddHeartPopupController::ShowButtons(bool aShow)
{
    SetActive(ButtonAddHeart, aShow);
    SetActive(ButtonClose, aShow);
    SetActive(TextAdNotReady, aShow);
}

void AddHeartPopupController::Show()
{
    if (_active)
        return;
    if (AddHeartPopupView* view = _view.Get())
        view->Show();
    // Set before Refresh starts, since its loop runs only while _active is true.
    _active = true;
    _pause = PauseStack::Take("AddHeartPopupController");
    ShowButtons(true);
    if (::RewardReadyTester* tester = RewardReadyTester.Get())
        tester->StartTest();
    _refresh = StartRoutine(Refresh());
}

Routine AddHeartPopupController::Refresh()
{
    while (_active)
    {
        HeartBar* bar = _heartBar.Get();
        GameObject* add = bar ? bar->ButtonAddHeart.Get() : nullptr;
        // ShowState on the bar turns this button off when a reward no longer fits: with a maximum
        // of 5 and a reward of 1, at 5 hearts. Hide then drops the close callback uncalled.
        if (add && !add->activeSelf())
        {
            Hide();
            co_return;
        }
        if (::CountdownTimer* timer = _countdownTimer.Get())
            if (Text* text = TextTimer.Get(); text && timer->TimerText.Get())
                text->SetText(timer->TimerText.Get()->GetText());
        if (Text* count = TextHeartCount.Get(); count && bar && bar->TextHeartCount.Get())
            count->SetText(bar->TextHeartCount.Get()->GetText());
        // Real time, because the popup itself holds the game paused.
        co_await Wait::RealSeconds(kRefreshSeconds);
    }
}

void AddHeartPopupController::OnClickButtonGerHeart()
{
    if (!_active || AdReadiness::RewardedAdReady() != true)
        return;
    ShowButtons(false);
    if (::RewardReadyTester* tester = RewardReadyTester.Get())
        tester->StopTest();
    Ref<AddHeartPopupController> self(this);
    // Brings the buttons back after 2 s, so an ad that never answers cannot leave the popup
    // without a way out.
    _fallback = Delay::Second(*this, kFallbackSeconds, [self] {
        if (AddHeartPopupController* popup = self.Get())
        {
            popup->ShowButtons(true);
            if (::RewardReadyTester* tester = popup->RewardReadyTester.Get())
                tester->StartTest();
        }
    }, true);
    // If the fallback lets the player ask again, request 2 outdates request 1, and a late answer
    // with token 1 is ignored.
    const uint32_t token = ++_adToken;
    Flintbox::Ads().ShowRewardedAd(RewardPlaceTo::String(RewardPlace::HeartBar), [self, token](bool aEarned) {
        if (AddHeartPopupController* popup = self.Get())
            popup->OnAdAnswer(token, aEarned);
    });
}

void AddHeartPopupController::OnAdAnswer(uint32_t aToken, bool aEarned)
{
    if (aToken != _adToken || !_active)
    {
        LogInfo("Hearts", "a late add-heart ad answer pays nothing");
        return;
    }
    StopAllRoutines();
    if (aEarned)
    {
        // Called from a local, because the callback may reach Hide or OnClose, which would
        // overwrite the member while it is still running.
        auto callback = std::move(_callbackClose);
        _callbackClose = nullptr;
        if (callback)
            callback(true);
        SetActive(ButtonAddHeart, true);
        SetActive(ButtonClose, true);
        SetActive(TextAdNotReady, false);
        if (::RewardReadyTester* tester = RewardReadyTester.Get())
            tester->StopTest();
        Hide();
        return;
    }
    // No reward: the close callback stays set, so a further ad or the exit button can still
    // report.
    ShowButtons(true);
    if (::RewardReadyTester* tester = RewardReadyTester.Get())
        tester->StartTest();
}

void AddHeartPopupController::OnClickButtonExit()
{
    auto callback = std::move(_callbackClose);
    _callbackClose = nullptr;
    if (!_active)
        return;
    if (callback)
        callback(false);
    // Hide comes after the callback, so a Show called from inside it returns at once.
    Hide();
}

void AddHeartPopupController::Hide()
{
    PauseStack::Release(_pause);
    StopAllRoutines();
    if (::RewardReadyTester* tester = RewardReadyTester.Get())
        tester->StopTest();
    // Hide reports to nobody; a path that has a result to tell calls the callback first.
    _callbackClose = nullptr;
    _active = false;
    // A later answer to the request in flight finds another token.
    ++_adToken;
    if (AddHeartPopupView* view = _view.Get())
        view->Hide();
}
