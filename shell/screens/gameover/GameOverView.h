// GameOverView: the game-over popup: a dimmed background, a bar that slides in from above the screen, and
// a popup with the level text ("level {0}") and the Restart and Skip buttons.
//
// Show: the background fades to 0.5, the top bar slides down into place over 0.5 s while it fades in
// (after 0.25 s), the popup fades and grows from half size after 0.5 s; Hide runs the reverse and
// deactivates the view when the top bar's slide ends (0.75 s). Each animated property has its own tween
// slot; a new tween kills the slot's running one without completing it. All on the game's time scale.
// Clicks reach the controller as EventRestart and EventSkip. Main thread only.
#pragma once

#include "shell/ui/DialogTweens.h"
#include "shell/ui/UIElement.h"

#include <framework/ZilInject.h>
#include <platform/core/Event.h>
#include <platform/tween/Tween.h>

class ResizeScreenHandler;
class UIButtonTrigger;

class GameOverView : public UIElement
{
public:
    platform::Event<> EventRestart;
    platform::Event<> EventSkip;

    // ---- editor fields ----
    platform::Ref<platform::UIWidget> top;
    platform::Ref<platform::UIWidget> popup;
    platform::Ref<platform::UISprite> background;
    platform::Ref<platform::UILabel> lblLevel;
    platform::Ref<UIButtonTrigger> btnRestart;
    platform::Ref<UIButtonTrigger> btnSkip;

    // Injected (the boot registers it); else the scene's one.
    ResizeScreenHandler* ResizeHandler = nullptr;
    static void InjectMembers(ZilInjectMembers<GameOverView>& aMembers);

    int LevelValue() const { return _levelValue; }
    // Also writes the label: "level {0}".
    void SetLevelValue(int aLevel);

    GameOverView& Show();
    GameOverView& Hide();
    void ShowSkipButton(bool aVisible);
    void ShowRestartButton(bool aVisible);
    // Places the top bar so that its upper edge sits 10 units above the screen's top.
    void UpdateVisual(platform::Vector2 aScreenSize, float aScale);
    void SkipHandler();
    void RestartHandler();

    void Awake() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void AddHandlers();
    void RemoveHandlers();

    DialogTweens _tweens;
    platform::Tween _tweenSkipAlpha, _tweenRestartAlpha;
    int _levelValue = 0;
    bool _isHasHandlers = false;
    platform::EventSubscription _restartClick = 0;
    platform::EventSubscription _skipClick = 0;
};
