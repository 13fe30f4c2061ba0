// The small widgets that advertise the extra levels. Their badges show GameData::GetCountAvailableChallengeLevel
// (the extra levels the player could open now).
//
// ButtonChallengeSystem: the HUD's challenge button: the badge, a pulse that starts ButtonFlashDelay
// seconds (game time) after Show while the count is above 0, and the tutorial hand the HUD asks for.
// ChallengeButton: a tab button of a switch group carrying the same badge.
// ChallengeProgressController: the passed / total bar of an extra-level column; a ratio that is not a
// number (0 / 0, infinities) shows an empty bar and the progress, never the complete block.
#pragma once

#include "gameplay/hud/IChallengeButton.h"
#include "meta/widgets/SwitchButton.h"

#include <platform/core/Behaviour.h>
#include <platform/core/Event.h>
#include <platform/core/GameObject.h>
#include <platform/core/Ref.h>
#include <platform/core/Routine.h>
#include <platform/ui/Graphic.h>

namespace platform
{
class Animator;
}

class ButtonChallengeSystem : public platform::Behaviour, public IChallengeButton
{
public:
    static constexpr float kPulseScale = 1.15f;
    static constexpr float kPulseLeg = 0.5f;

    platform::Event<> EventClicked;
    platform::Ref<platform::GameObject> ImageCount;
    platform::Ref<platform::Text> TextNewLvlCount;
    platform::Ref<platform::GameObject> ButtonChallenge;
    float ButtonFlashDelay = 30.0f;
    platform::Ref<platform::Animator> TutorialAnim;

    bool TutorialShowing() const { return _tutorialShowing; }
    int AvailableChallengeLvlCount() const { return _available; }
    bool Pulsing() const { return _pulsing; }

    void Show() override;
    void Hide() override;
    void UpdateVisual();
    void ShowTutorial() override;
    void HideTutorial() override;
    bool IsButtonChallengeActive() const;
    void OnChallengeButtonClick() { EventClicked.Raise(); }
    platform::Event<>& Clicked() override { return EventClicked; }

    void Awake() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    platform::Routine Pulse();

    bool _tutorialShowing = false;
    bool _pulsing = false;
    int _available = 0;
};

class ChallengeButton : public SwitchButton
{
public:
    platform::Ref<platform::GameObject> ImageCountLevel;
    platform::Ref<platform::Text> TextCountAvailableLevels;

    void TurnOn() override;
    void TurnOff() override;
    void ShowCountLevels();

    void VisitFields(platform::FieldVisitor& aVisitor) override;
};

class ChallengeProgressController : public platform::Behaviour
{
public:
    static constexpr float kComplete = 0.999f;

    platform::Ref<platform::GameObject> ProgressContent, CompleteContent;
    platform::Ref<platform::Image> Bar;
    platform::Ref<platform::Text> ProgressText;

    void Show(float aCurValue, float aMaxValue);
    void Hide();

    void VisitFields(platform::FieldVisitor& aVisitor) override;
};
