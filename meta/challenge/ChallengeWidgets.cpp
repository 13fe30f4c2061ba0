/*
 * Puts the number of available challenge levels on two buttons and fills a passed-out-of-total
 * bar. The HUD button asks GameData for the number in Show and keeps it, so UpdateVisual redraws
 * the stored value, while the tab button asks again whenever it is switched on or off. The HUD
 * button also owns a pulse routine that Show restarts and Hide stops. The bar keeps no state: its
 * Show works out everything from the two numbers passed in.
 */
#include "meta/challenge/ChallengeWidgets.h"

#include "meta/widgets/SetActive.h"
#include "shell/presets/GameData.h"

#include <platform/anim/Animator.h>
#include <platform/data/FieldVisitor.h>
#include <platform/tween/Tween.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace platform;

// ---------------------------------------------------------------- HUD button

void ButtonChallengeSystem::Awake()
{
    RegisterMessage("OnChallengeButtonClick", [this] { OnChallengeButtonClick(); });
}

void ButtonChallengeSystem::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("ImageCount", ImageCount);
    aVisitor.Field("TextNewLvlCount", TextNewLvlCount);
    aVisitor.Field("ButtonChallenge", ButtonChallenge);
    aVisitor.Field("ButtonFlashDelay", ButtonFlashDelay);
    aVisitor.Field("TutorialAnim", TutorialAnim);
}

void ButtonChallengeSystem::Show()
{
    _tutorialShowing = false;
    _available = GameData::GetCountAvailableChallengeLevel();
    // The old pulse can be stopped in mid-swing, with the button at a scale such as 1.08, so the
    // scale is put back to 1 by hand below.
    StopAllRoutines();
    _pulsing = false;
    if (GameObject* button = ButtonChallenge.Get())
    {
        Tweens::Kill(&button->transform());
        button->transform().SetLocalScale({1, 1, 1});
    }
    gameObject().SetActive(true);
    // The object can be active itself and still sit under an inactive parent, so the hierarchy is
    // tested before a routine is started.
    if (_available > 0 && gameObject().activeInHierarchy())
        StartRoutine(Pulse());
    UpdateVisual();
}

Routine ButtonChallengeSystem::Pulse()
{
    co_await Wait::Seconds(ButtonFlashDelay);
    _pulsing = true;
    // Game time: the pulse halts while a modal screen holds the time scale at 0.
    while (GameObject* button = ButtonChallenge.Get())
    {
        float t = 0.0f;
        while (t < 2.0f * kPulseLeg)
        {
            // A triangle wave over two legs of 0.5 s: at t = 0.25 leg is 0.5 and the scale 1.075,
            // at 0.5 the peak of 1.15, at 0.75 it is back to 1.075.
            const float leg = t < kPulseLeg ? t / kPulseLeg : 2.0f - t / kPulseLeg;
            const float s = 1.0f + (kPulseScale - 1.0f) * leg;
            button->transform().SetLocalScale({s, s, 1});
            co_await Wait::NextFrame();
            t += Time::deltaTime();
        }
        // The last frame rarely lands on the end of the swing, so the rest scale is set exactly
        // before the next round.
        button->transform().SetLocalScale({1, 1, 1});
    }
}

void ButtonChallengeSystem::Hide()
{
    StopAllRoutines();
    _pulsing = false;
    _tutorialShowing = false;
    gameObject().SetActive(false);
}

void ButtonChallengeSystem::UpdateVisual()
{
    if (Text* text = TextNewLvlCount.Get())
        text->SetText(std::to_string(_available));
    SetActive(ImageCount, _available > 0);
}

void ButtonChallengeSystem::ShowTutorial()
{
    if (Animator* hand = TutorialAnim.Get())
    {
        hand->gameObject().SetActive(true);
        hand->Play("Click", 0.0f);
    }
    // Set even when there is no hand to show, so TutorialShowing reports the request and not the
    // picture.
    _tutorialShowing = true;
}

void ButtonChallengeSystem::HideTutorial()
{
    if (Animator* hand = TutorialAnim.Get())
        hand->gameObject().SetActive(false);
    _tutorialShowing = false;
}

bool ButtonChallengeSystem::IsButtonChallengeActive() const
{
    GameObject* button = ButtonChallenge.Get();
    return button && button->activeInHierarchy();
}

// ---------------------------------------------------------------- tab button

void ChallengeButton::VisitFields(FieldVisitor& aVisitor)
{
    SwitchButton::VisitFields(aVisitor);
    aVisitor.Field("ImageCountLevel", ImageCountLevel);
    aVisitor.Field("TextCountAvailableLevels", TextCountAvailableLevels);
}

void ChallengeButton::TurnOn()
{
    SwitchButton::TurnOn();
    ShowCountLevels();
}

void ChallengeButton::TurnOff()
{
    SwitchButton::TurnOff();
    ShowCountLevels();
}

void ChallengeButton::ShowCountLevels()
{
    // Read afresh on both switches, so the badge follows levels opened or played since the last
    // one.
    const int count = GameData::GetCountAvailableChallengeLevel();
    if (Text* text = TextCountAvailableLevels.Get())
        text->SetText(std::to_string(count));
    ::SetActive(ImageCountLevel, count > 0);
}

// ---------------------------------------------------------------- progress

void ChallengeProgressController::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("ProgressContent", ProgressContent);
    aVisitor.Field("CompleteContent", CompleteContent);
    aVisitor.Field("Bar", Bar);
    aVisitor.Field("ProgressText", ProgressText);
}

void ChallengeProgressController::Show(float aCurValue, float aMaxValue)
{
    gameObject().SetActive(true);
    SetActive(ProgressContent, true);
    const float ratio = aCurValue / aMaxValue;
    // 0 / 0 gives NaN and 3 / 0 gives infinity; both fail this test and count as unknown.
    const bool known = std::isfinite(ratio);
    if (Image* bar = Bar.Get())
        bar->SetFillAmount(known ? std::clamp(ratio, 0.0f, 1.0f) : 0.0f);
    if (Text* text = ProgressText.Get())
    {
        // Rounds down, so 2.7 reads "2". The finite test comes first because casting NaN or
        // infinity to an integer is undefined.
        auto whole = [](float aValue) {
            return std::isfinite(aValue) ? std::to_string(static_cast<long long>(std::floor(aValue))) : std::string("0");
        };
        text->SetText(whole(aCurValue) + " / " + whole(aMaxValue));
    }
    // The threshold just under 1 leaves room for float rounding: 19 of 20 gives 0.95 and stays in
    // progress, 20 of 20 is complete.
    const bool complete = known && ratio >= kComplete;
    SetActive(ProgressContent, !complete);
    SetActive(CompleteContent, complete);
}

void ChallengeProgressController::Hide()
{
    gameObject().SetActive(false);
}
