/*
 * Grants a refill from the saved free count or from a rewarded ad, and reports either one through
 * EventClicked. The counter _adToken ties the ad path together: Show, Hide, a new request and an
 * accepted answer each advance it, which makes older answers and fallback timers stale. Show is
 * also the recovery path, since it brings the button back after a failed or silent ad.
 */
#include "gameplay/ink/RefillNowSystem.h"

#include "meta/widgets/FreeOrAdFace.h"
#include "meta/widgets/RewardReadyTester.h"
#include "shell/save/SaveBox.h"
#include "shell/stats/RewardPlaceTo.h"
#include "shell/timing/Delay.h"

#include <platform/core/Log.h>
#include <platform/data/FieldVisitor.h>
#include <platform/tween/Tween.h>
#include <platform/tween/TweenShortcuts.h>
#include <publisher_kit/Flintbox.h>

#include <string>

void RefillNowSystem::Awake()
{
    RegisterMessage("OnRefillButtonClick", [this] { OnRefillButtonClick(); });
}

void RefillNowSystem::Show()
{
    ++_adToken;
    // Read from the save on each Show, so a count changed elsewhere since the last one is picked
    // up.
    _freeCount = SaveBoxLoader::Load().freeRefillCount;
    StopAllRoutines();
    if (platform::GameObject* button = ButtonRefill.Get())
    {
        // The pulse loops forever and may have been cut at any scale. Without the kill and reset,
        // a button caught at 1.02 would pulse between 1.02 and 1.03 from then on.
        platform::Tweens::Kill(&button->transform());
        button->transform().SetLocalScale({1, 1, 1});
    }
    gameObject().SetActive(true);
    UpdateVisual();
    ShowButtonAnimation();
}

void RefillNowSystem::Hide()
{
    ++_adToken;
    StopAllRoutines();
    if (::RewardReadyTester* tester = RewardReadyTester.Get())
        tester->StopTest();
    gameObject().SetActive(false);
}

void RefillNowSystem::UpdateVisual()
{
    ShowFreeOrAdFace(_freeCount, TextFreeCount.Get(), ButtonRefill.Get(), ImageCount.Get(), ImageAds.Get(),
                     RewardReadyTester.Get());
}

void RefillNowSystem::ShowButtonAnimation()
{
    platform::GameObject* button = ButtonRefill.Get();
    if (!button)
        return;
    // Unscaled time is needed here, as the dialog has stopped game time.
    platform::DoScale(button->transform(), 1.03f, 0.5f).SetLoops(-1, platform::LoopType::Yoyo).SetUpdate(true);
}

void RefillNowSystem::OnRefillButtonClick()
{
    if (platform::GameObject* button = ButtonRefill.Get())
        button->SetActive(false);
    if (_freeCount > 0)
    {
        --_freeCount;
        const int left = _freeCount;
        // The lowered count is saved before the event is raised, so listeners that load the save
        // already see the refill as spent.
        SaveBoxLoader::Update([left](SaveBox& aBox) { aBox.freeRefillCount = left; });
        EventClicked.Raise();
        return;
    }
    const uint32_t token = ++_adToken;
    // Started before the ad is requested, so the button also returns when no answer comes at all.
    // The token check drops a timer whose request has been overtaken.
    Delay::Second(*this, kAdFallbackSeconds, [this, token] {
        if (token == _adToken)
            Show();
    }, true);
    if (!Flintbox::Initialized())
    {
        // A kit that is not ready takes the same route as a failed ad, so the button reappears at
        // once and not after the fallback delay.
        OnAdAnswer(token, false);
        return;
    }
    platform::Ref<RefillNowSystem> self(this);
    Flintbox::Ads().ShowRewardedAd(RewardPlaceTo::String(RewardPlace::RefillButton), [self, token](bool aEarned) {
        if (RefillNowSystem* button = self.Get())
            button->OnAdAnswer(token, aEarned);
    });
}

void RefillNowSystem::OnAdAnswer(uint32_t aToken, bool aEarned)
{
    // If a request goes out with token 5 and the fallback Show raises the counter to 6, an answer
    // carrying 5 ends here.
    if (aToken != _adToken)
    {
        platform::LogInfo("Ink", "a late refill ad answer pays nothing");
        return;
    }
    // Advancing the token accepts one answer per request; a repeated one no longer matches.
    ++_adToken;
    StopAllRoutines();
    if (aEarned)
        EventClicked.Raise();
    else
        Show();
}

void RefillNowSystem::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("ImageCount", ImageCount);
    aVisitor.Field("ImageAds", ImageAds);
    aVisitor.Field("TextFreeCount", TextFreeCount);
    aVisitor.Field("ButtonRefill", ButtonRefill);
    aVisitor.Field("RewardReadyTester", RewardReadyTester);
}
