// The template in-level HUD's view: a top bar with the coin counter (CashBar) and the level progress strip
// (Velmora::LevelProgress), and a bar of Restart, Skip and Home buttons (ButtonsBar).
//
// The coin counter counts smoothly (lerp at animateSpeed x frame time, snapping within 0.5) and slides in
// and out from 60 units above; the strip's fill runs between fillOffset and 1 - fillOffset with a marker
// from rollerStartPosition to rollerEndPosition. The view starts inactive with both inside it inactive.
// All on the game's time scale. Main thread only.
#pragma once

#include "shell/ui/UIElement.h"

#include <framework/ZilInject.h>
#include <platform/core/Event.h>
#include <platform/tween/Tween.h>

class ResizeScreenHandler;
class UIButtonTrigger;

class ButtonsBar : public UIElement
{
public:
    platform::Event<> EventRestart;
    platform::Event<> EventSkip;
    platform::Event<> EventHome;

    // ---- editor fields ----
    platform::Ref<platform::UIWidget> container;
    platform::Ref<UIButtonTrigger> btnRestart;
    platform::Ref<UIButtonTrigger> btnSkip;
    platform::Ref<UIButtonTrigger> btnHome;

    void Show();
    void Hide();
    void ShowRestartBtn(bool aVisible);
    void ShowSkiptBtn(bool aVisible);
    void ShowHometBtn(bool aVisible);

    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    bool _isHasHandlers = false;
    platform::EventSubscription _restart = 0, _skip = 0, _home = 0;
};

class CashBar : public UIElement
{
public:
    // ---- editor fields ----
    platform::Ref<platform::UIWidget> container;
    platform::Ref<platform::UILabel> label;
    float animateSpeed = 6.0f;

    float Value() const { return _currentValue; }
    // Nothing within 0.00001 of the target; else a new target, counted to.
    void SetTargetValue(float aValue);
    // Target and shown value at once.
    void SetValue(int aValue);
    void Show(bool aVisible);
    float DisplayValue() const { return _displayValue; }
    bool IsAnimate() const { return _isAnimate; }

    void Update() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void WriteLabel();
    float _currentValue = 0.0f;
    float _displayValue = 0.0f;
    bool _isAnimate = false;
    platform::Tween _tweenPosition, _tweenAlpha;
};

namespace Velmora
{
class LevelProgress : public UIElement
{
public:
    // ---- editor fields ----
    platform::Ref<platform::UIWidget> container;
    platform::Ref<platform::UILabel> currentLevel;
    platform::Ref<platform::UILabel> nextLevel;
    platform::Ref<platform::UISprite> fill;
    platform::Ref<platform::UIWidget> roller;
    float fillOffset = 0.125f;
    float rollerStartPosition = -198.0f;
    float rollerEndPosition = 198.0f;

    int CurrentLevel() const { return _currentLevel; }
    void SetCurrentLevel(int aLevel);
    int NextLevel() const { return _nextLevel; }
    void SetNextLevel(int aLevel);
    float Progress() const { return _progress; }
    // Target and shown value at once.
    void SetProgressNow(float aProgress);
    // A new target, animated.
    void SetProgress(float aProgress);
    void Show(bool aVisible);

    void Update() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void Redraw();
    float _progress = 0.0f;
    float _displayProgress = 0.0f;
    bool _isAnimate = false;
    int _currentLevel = 0, _nextLevel = 0;
    platform::Tween _tweenPosition, _tweenAlpha;
};
} // namespace Velmora

class InGameView : public UIElement
{
public:
    // ---- editor fields ----
    platform::Ref<platform::UIWidget> top;
    platform::Ref<CashBar> cashBar;
    platform::Ref<ButtonsBar> buttonsBar;
    platform::Ref<Velmora::LevelProgress> levelProgress;

    ResizeScreenHandler* ResizeHandler = nullptr;
    static void InjectMembers(ZilInjectMembers<InGameView>& aMembers);

    InGameView& Show();
    InGameView& Hide();
    void UpdateVisual(platform::Vector2 aScreenSize, float aScale);

    void Awake() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;
};

// Slides aContainer between (0, 60, 0) and rest and fades it, as the coin counter and the strip do.
void SlideBar(UIElement& aOwner, platform::UIWidget* aContainer, platform::Tween& aPosition, platform::Tween& aAlpha,
              bool aVisible, bool aResetAlpha);
