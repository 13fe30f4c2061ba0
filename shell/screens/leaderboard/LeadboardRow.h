// LeadboardRow: one pooled row of the leaderboard list (flag, name, place) with up and down indicators.
// Its object starts inactive; IsUsed activates it. Position is its list offset; SetScroll places it.
#pragma once

#include "shell/ui/UIElement.h"

#include <platform/tween/Tween.h>

class LeadboardRow : public UIElement
{
public:
    // ---- editor fields ----
    platform::Ref<platform::UISprite> sprFlag;
    platform::Ref<platform::UILabel> lblName;
    platform::Ref<platform::UILabel> lblPlace;
    platform::Ref<platform::UISprite> sprUp;
    platform::Ref<platform::UISprite> sprDown;

    double Time = 0.0;
    float Position = 0.0f;
    int Index = -1;

    bool IsUsed() const { return _isActive; }
    void SetIsUsed(bool aUsed);
    float Height();
    // Local y = Position + aScrollY; x and z stay.
    void SetScroll(float aScrollY);
    void ShowUpIndicator(bool aVisible);
    void ShowDownIndicator(bool aVisible);
    void HideIndicators();

    void Awake() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void ShowIndicator(platform::UISprite* aSprite, platform::Tween& aSlot, bool aVisible);

    bool _isActive = false;
    platform::Tween _tweenUpIndicator;
    platform::Tween _tweenDownIndicator;
};
