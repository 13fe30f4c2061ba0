// RefillNowSystem: the refill-now button of the ran-out-of-ink dialog. A click spends one saved free
// refill, or with none left asks for a rewarded ad ("reward_refill_button"); EventClicked says a refill
// was granted. The button hides on the click and comes back after 2 s of real time when the ad has not
// answered, or at once when it failed. Each request carries a token: an answer after the button was
// shown again, hidden or destroyed pays nothing. Real time throughout (the dialog stops game time).
#pragma once

#include <platform/core/Behaviour.h>
#include <platform/core/Event.h>
#include <platform/core/GameObject.h>
#include <platform/core/Ref.h>
#include <platform/core/Routine.h>
#include <platform/ui/Graphic.h>

#include <cstdint>

class RewardReadyTester;

class RefillNowSystem : public platform::Behaviour
{
public:
    platform::Event<> EventClicked;
    platform::Ref<platform::GameObject> ImageCount;
    platform::Ref<platform::GameObject> ImageAds;
    platform::Ref<platform::Text> TextFreeCount;
    platform::Ref<platform::GameObject> ButtonRefill;
    platform::Ref<::RewardReadyTester> RewardReadyTester;

    static constexpr float kAdFallbackSeconds = 2.0f;

    void Show();
    void Hide();
    void UpdateVisual();
    void ShowButtonAnimation();
    void OnRefillButtonClick();
    int FreeCount() const { return _freeCount; }

    void Awake() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void OnAdAnswer(uint32_t aToken, bool aEarned);

    int _freeCount = 0;
    uint32_t _adToken = 0;
};
