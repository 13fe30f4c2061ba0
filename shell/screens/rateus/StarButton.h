// StarButton: one star of the rate-us dialog. A click on the UIButtonTrigger of its own object raises
// EventClick with its Index. SetActivity lights it (alpha and scale 0 -> 1 over 0.25 s, OutBack) or puts
// it out (1 -> 0, then the star sprite is deactivated), animating only when the state changes.
#pragma once

#include "shell/ui/UIElement.h"

#include <platform/core/Event.h>
#include <platform/tween/Tween.h>

class UIButtonTrigger;

class StarButton : public UIElement
{
public:
    platform::Event<int> EventClick;

    // ---- editor fields ----
    platform::Ref<platform::UISprite> sprBackground;
    platform::Ref<platform::UISprite> sprStar;

    int Index = 0;
    bool IsSelected = false;

    void SetActivity(bool aOn);

    void Awake() override;
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    platform::Ref<UIButtonTrigger> _trigger;
    platform::EventSubscription _click = 0;
    platform::Tween _tweenScale;
    platform::Tween _tweenAlpha;
};
