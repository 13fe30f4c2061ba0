/*
 * Draws one cell of a level row through its number, fill, tints, frame and scale. SetPassed and
 * SetClosed both hide the frame, so a caller that wants it turns it on afterwards. The animated
 * pass goes from a delay to a fill tween and then to the stored callback, while the pulse is a
 * separate looping tween kept in _pulse.
 */
#include "meta/win/ProgressIconLevel.h"

#include "shell/timing/Delay.h"
#include "meta/widgets/MetaFill.h"

#include <framework/A.h>
#include <platform/core/Transform.h>
#include <platform/data/FieldVisitor.h>
#include <platform/tween/TweenShortcuts.h>
#include <platform/ui/UiTweens.h>

#include <string>

void ProgressIconLevel::Show(int aNum)
{
    if (platform::Text* text = LevelNumberText.Get())
        text->SetText(std::to_string(aNum));
    // Ends a pulse left from an earlier use of the cell, so a new pulse has to be started after
    // Show.
    StopPulse();
}

void ProgressIconLevel::Tint(const platform::Ref<platform::Image>& aImage, platform::Color aColor)
{
    if (platform::Image* image = aImage.Get())
    {
        // Forces full opacity, whatever alpha the configured colour has.
        aColor.a = 1.0f;
        image->color = aColor;
    }
}

void ProgressIconLevel::SetFill(float aAmount)
{
    if (platform::Image* fill = PassedFill.Get())
        fill->SetFillAmount(MetaFill::Amount(aAmount));
}

ProgressIconLevel& ProgressIconLevel::SetPassed(bool aWithAnimation)
{
    ShowCurrentBolder(false);
    if (aWithAnimation)
    {
        SetFill(0.0f);
        Tint(Close, CloseColor);
        Tint(Road, CloseColor);
        // In an inactive cell the fill stays at 0 and the callback is not called.
        if (gameObject().activeInHierarchy())
            Delay::Second(*this, 0.5f, [this] {
                platform::Image* fill = PassedFill.Get();
                if (fill == nullptr)
                    return;
                // The handler holds a Ref, not a bare pointer, so it can tell if the cell is gone
                // when the fill ends.
                platform::Ref<ProgressIconLevel> self(this);
                platform::DoFillAmount(*fill, 1.0f, 1.0f).OnComplete([self] {
                    ProgressIconLevel* cell = self.Get();
                    if (cell == nullptr || !cell->_callbackCurFilled)
                        return;
                    // Moved out and cleared before the call, so it runs once and may itself
                    // register a new callback.
                    auto callback = std::move(cell->_callbackCurFilled);
                    cell->_callbackCurFilled = nullptr;
                    callback();
                });
            });
    }
    else
    {
        // Killed before the scale is reset, or the running pulse would write over it.
        StopPulse();
        transform().SetLocalScale(platform::Vector3(1.0f));
        SetFill(1.0f);
        Tint(Road, PassedColor);
    }
    return *this;
}

void ProgressIconLevel::SetClosed()
{
    StopPulse();
    transform().SetLocalScale(platform::Vector3(1.0f));
    SetFill(0.0f);
    Tint(Close, CloseColor);
    Tint(Road, CloseColor);
    ShowCurrentBolder(false);
}

void ProgressIconLevel::ShowCurrentBolder(bool aIsCurrent)
{
    if (platform::GameObject* border = CurrentBolder.Get())
        border->SetActive(aIsCurrent);
}

void ProgressIconLevel::ShowScaleAnim()
{
    A::Log("ProgressIconLevel ShowScaleAnim!!");
    StopPulse();
    _pulse = platform::DoScale(transform(), 1.15f, 0.4f)
                 .SetLoops(-1, platform::LoopType::Yoyo)
                 .SetEase(platform::Ease::InOutSine)
                 .SetUpdate(true);
}

void ProgressIconLevel::StopPulse()
{
    if (_pulse.IsActive())
        _pulse.Kill();
    _pulse = {};
}

ProgressIconLevel& ProgressIconLevel::OnPassedFilled(std::function<void()> aCallback)
{
    // Replaces a callback still waiting; the cell holds one at a time.
    _callbackCurFilled = std::move(aCallback);
    return *this;
}

void ProgressIconLevel::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("LevelNumberText", LevelNumberText);
    aVisitor.Field("Close", Close);
    aVisitor.Field("PassedFill", PassedFill);
    aVisitor.Field("Road", Road);
    aVisitor.Field("CurrentBolder", CurrentBolder);
    aVisitor.Field("CloseColor", CloseColor);
    aVisitor.Field("PassedColor", PassedColor);
}
