// The template lobby's view: a top bar with the level text ("Level {0}") and a bottom bar with the
// settings button, sliding in from beyond the screen's edges while the view fades in. Main thread only.
#pragma once

#include "shell/ui/UIElement.h"

#include <framework/ZilInject.h>
#include <platform/core/Event.h>
#include <platform/tween/Tween.h>

class ResizeScreenHandler;
class UIButtonTrigger;

class LobbyView : public UIElement
{
public:
    platform::Event<> EventSettings;

    // ---- editor fields ----
    platform::Ref<platform::UIWidget> top;
    platform::Ref<platform::UIWidget> bottom;
    platform::Ref<platform::UILabel> lblLevel;
    platform::Ref<platform::UISprite> backLevel;
    platform::Ref<UIButtonTrigger> btnSettings;

    ResizeScreenHandler* ResizeHandler = nullptr;
    static void InjectMembers(ZilInjectMembers<LobbyView>& aMembers);

    int CurrentLevel() const { return _currentLevel; }
    void SetCurrentLevel(int aLevel);
    void Show();
    void Hide();
    void UpdateVisual(platform::Vector2 aScreenSize, float aScale);

    void Awake() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    float ViewHeight();
    float Height(platform::UIWidget* aWidget) const;
    int _currentLevel = 0;
    bool _isHasHandlers = false;
    platform::EventSubscription _click = 0;
    platform::Tween _tweenTop, _tweenBottom, _tweenAlpha;
};
