// ProgressIconLevel: one cell of the win screen's level-progress row: closed, passed (with an animated
// fill 0.5 s later, 1 s long, that calls back once), the current level's frame, and a pulse for the
// free-ink cell.
#pragma once

#include <platform/core/Behaviour.h>
#include <platform/core/GameObject.h>
#include <platform/core/Ref.h>
#include <platform/tween/Tween.h>
#include <platform/ui/Graphic.h>

#include <functional>

class ProgressIconLevel : public platform::Behaviour
{
public:
    platform::Ref<platform::Text> LevelNumberText;
    platform::Ref<platform::Image> Close;
    platform::Ref<platform::Image> PassedFill;
    platform::Ref<platform::Image> Road;
    platform::Ref<platform::GameObject> CurrentBolder;
    platform::Color CloseColor{0.55f, 0.58f, 0.68f, 1.0f};
    platform::Color PassedColor{0.35f, 0.80f, 0.30f, 1.0f};

    void Show(int aNum);
    ProgressIconLevel& SetPassed(bool aWithAnimation);
    void SetClosed();
    void ShowCurrentBolder(bool aIsCurrent);
    void ShowScaleAnim();
    ProgressIconLevel& OnPassedFilled(std::function<void()> aCallback);
    // Sets the passed overlay's fill; NaN or infinity shows as empty.
    void SetFill(float aAmount);
    bool IsPulsing() const { return _pulse.IsActive(); }

    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    static void Tint(const platform::Ref<platform::Image>& aImage, platform::Color aColor);
    void StopPulse();

    std::function<void()> _callbackCurFilled;
    platform::Tween _pulse;
};
