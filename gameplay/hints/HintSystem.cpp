/*
 * Runs the hint button: a click spends a saved free hint or asks for a rewarded ad, and both ways
 * end in Granted, which raises EventClicked. Show loads the free count from the save, resets the
 * button and starts the wait for the pulse. _adToken marks the current ad request; Show and Hide
 * raise it too, so an answer that comes after either is ignored.
 */
#include "gameplay/hints/HintSystem.h"

#include "gameplay/hints/HintPopupController.h"
#include "meta/widgets/FreeOrAdFace.h"
#include "meta/widgets/RewardReadyTester.h"
#include "shell/registry/UIManager.h"
#include "shell/save/SaveBox.h"
#include "shell/stats/RewardPlaceTo.h"
#include "shell/timing/Delay.h"

#include <platform/core/Log.h>
#include <platform/data/FieldVisitor.h>
#include <platform/tween/Tween.h>
#include <platform/tween/TweenShortcuts.h>
#include <publisher_kit/Flintbox.h>

#include <string>

namespace
{
// SetAllowToShow also sets the popup's level count back to 0, so the next offer is at least three
// counted level starts away.
void AllowPopup()
{
    if (HintPopupController* popup = UIManager::Get<HintPopupController>())
        popup->SetAllowToShow(true);
}
} // namespace

void HintSystem::Awake()
{
    RegisterMessage("OnHintButtonClick", [this] { OnHintButtonClick(); });
}

void HintSystem::Show()
{
    ++_adToken;
    _active = true;
    _freeCount = SaveBoxLoader::Load().freeHintCount;
    // Stops a pulse delay or ad fallback left from before. The pulse itself is a tween and not a
    // routine, so it is killed separately and the scale set back to 1.
    StopAllRoutines();
    _flashing = false;
    if (platform::GameObject* button = ButtonHint.Get())
    {
        platform::Tweens::Kill(&button->transform());
        button->transform().SetLocalScale({1, 1, 1});
    }
    gameObject().SetActive(true);
    // Switching this object on is not enough when a parent is inactive; the delay starts only if
    // the object is really active.
    if (gameObject().activeInHierarchy())
        Delay::Second(*this, ButtonFlashDelay, [this] { ShowButtonHintFlash(); });
    UpdateVisual();
}

void HintSystem::Hide()
{
    ++_adToken;
    StopAllRoutines();
    if (::RewardReadyTester* tester = RewardReadyTester.Get())
        tester->StopTest();
    gameObject().SetActive(false);
    _active = false;
}

void HintSystem::UpdateVisual()
{
    ShowFreeOrAdFace(_freeCount, TextFreeCount.Get(), ButtonHint.Get(), ImageCount.Get(), ImageAds.Get(),
                     RewardReadyTester.Get());
}

void HintSystem::ShowButtonHintFlash()
{
    platform::GameObject* button = ButtonHint.Get();
    // The flag keeps a second endless tween off the same button. Show clears it, so the pulse can
    // start once after each Show.
    if (!button || _flashing)
        return;
    _flashing = true;
    platform::DoScale(button->transform(), 1.15f, 0.5f).SetLoops(-1, platform::LoopType::Yoyo);
}

bool HintSystem::IsButtonHintActive() const
{
    platform::GameObject* button = ButtonHint.Get();
    return button && button->activeInHierarchy();
}

void HintSystem::OnHintButtonClick()
{
    // The button goes before anything is spent, so a quick second click cannot cost a second hint.
    if (platform::GameObject* button = ButtonHint.Get())
        button->SetActive(false);
    if (_freeCount > 0)
    {
        --_freeCount;
        const int left = _freeCount;
        // Writes the count loaded by Show over the saved one. Code that changes freeHintCount
        // elsewhere must call Show afterwards, as HintPopupController::TakeReward does, or the
        // next click overwrites its change.
        SaveBoxLoader::Update([left](SaveBox& aBox) { aBox.freeHintCount = left; });
        if (left == 0)
            AllowPopup();
        Granted();
        return;
    }
    const uint32_t token = ++_adToken;
    // If the click made the token 6, the Show after 2 s makes it 7, and an answer carrying 6 is
    // then late.
    Delay::Second(*this, kAdFallbackSeconds, [this, token] {
        if (token == _adToken)
            Show();
    });
    if (!Flintbox::Initialized())
    {
        OnAdAnswer(token, false);
        return;
    }
    platform::Ref<HintSystem> self(this);
    Flintbox::Ads().ShowRewardedAd(RewardPlaceTo::String(RewardPlace::IngameHintLevel), [self, token](bool aEarned) {
        if (HintSystem* hint = self.Get())
            hint->OnAdAnswer(token, aEarned);
    });
}

void HintSystem::OnAdAnswer(uint32_t aToken, bool aEarned)
{
    if (aToken != _adToken)
    {
        platform::LogInfo("Hint", "a late hint ad answer pays nothing");
        return;
    }
    // Ends the request and its fallback, so after an earned hint the button is not brought back by
    // the timer.
    ++_adToken;
    StopAllRoutines();
    if (!aEarned)
    {
        Show();
        return;
    }
    AllowPopup();
    Granted();
}

void HintSystem::Granted()
{
    // The use is saved before the event, so listeners already find it counted.
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.hintButtonUsed += 1; });
    EventClicked.Raise();
}

void HintSystem::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("ImageCount", ImageCount);
    aVisitor.Field("ImageAds", ImageAds);
    aVisitor.Field("TextFreeCount", TextFreeCount);
    aVisitor.Field("ButtonHint", ButtonHint);
    aVisitor.Field("ButtonFlashDelay", ButtonFlashDelay);
    aVisitor.Field("RewardReadyTester", RewardReadyTester);
}
