// HintSystem: the HUD's hint button. A hint costs one saved free hint (badge with the count) or, with none
// left, a rewarded ad ("reward_ingame_hint_level"); EventClicked says a hint was granted. The button hides
// on the click and comes back when the ad failed, or after 2 s of game time when it has not answered; an
// answer after that (or after a Show or Hide) pays nothing. ButtonFlashDelay seconds after Show the button
// starts to pulse (the HUD starts it at once after a fail or a restart). Main thread only.
#pragma once

#include <platform/core/Behaviour.h>
#include <platform/core/Event.h>
#include <platform/core/GameObject.h>
#include <platform/core/Ref.h>
#include <platform/ui/Graphic.h>

#include <cstdint>

class RewardReadyTester;

class HintSystem : public platform::Behaviour
{
public:
    platform::Event<> EventClicked;
    platform::Ref<platform::GameObject> ImageCount;
    platform::Ref<platform::GameObject> ImageAds;
    platform::Ref<platform::Text> TextFreeCount;
    platform::Ref<platform::GameObject> ButtonHint;
    float ButtonFlashDelay = 30.0f;
    platform::Ref<::RewardReadyTester> RewardReadyTester;

    static constexpr float kAdFallbackSeconds = 2.0f;

    int FreeCount() const { return _freeCount; }
    bool Active() const { return _active; }
    bool Flashing() const { return _flashing; }

    void Show();
    void Hide();
    void UpdateVisual();
    void ShowButtonHintFlash();
    void OnHintButtonClick();
    bool IsButtonHintActive() const;

    void Awake() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void OnAdAnswer(uint32_t aToken, bool aEarned);
    void Granted();

    int _freeCount = 0;
    bool _active = false;
    bool _flashing = false;
    uint32_t _adToken = 0;
};
