// ILevelHud: what the level, the ink screens and the win screens ask of the in-level HUD (the lines
// counter, the drawn-length meter, the ink bar, the restart button, its arrangements). The HUD screen
// implements it and registers with UIManager; the level finds it through LevelPartners::Hud(), the ink
// screens and the win screens through UIManager::Get<ILevelHud>(). Without a HUD the level logs one
// warning and plays on, the ink screens still end in a level reload, the win road still goes on.
#pragma once

#include <platform/core/Event.h>

class ILevelHud
{
public:
    virtual ~ILevelHud() = default;

    // The level flow. One pen point was placed / one line launched.
    virtual void OnDrawIteration() = 0;
    virtual void OnDrawLineCreated() = 0;
    virtual void TryShowLinesCount(int aCount) = 0;
    virtual void HideLinesCount() = 0;
    // Hides every in-level element.
    virtual void HideAll() = 0;
    virtual void ShowElementsInLevel() = 0;
    virtual void IntializePaidInk() = 0;
    // A scene load is in progress: the level edges do nothing then.
    virtual bool HasLoadScene() const = 0;
    // 3, 2 or 1 stars by the drawn length.
    virtual int GetStarsTaken() const = 0;
    // Ink left in paid-ink mode.
    virtual float GetCurInkLength() const = 0;
    virtual platform::Event<>& EventResetPressed() = 0;
    // Raised when the paid ink runs out (the settle test begins on it); null for a HUD without an ink bar.
    virtual platform::Event<>* EventInkOver() { return nullptr; }
    virtual void OnRestartButton() = 0;
    // Half a second after a main level started: the hint pack and the hint-button pointer; aOutOfInk: the
    // ran-out-of-ink dialog opens instead of any offer.
    virtual void OnMainLevelStarted(bool aOutOfInk) = 0;

    // The ink screens: the refill overlay fills the ink bar to aInkLength over aDuration seconds.
    virtual void RefillInk(float aInkLength, float aDuration) = 0;
    virtual void ShowPaidInk(bool aVisible) = 0;
    virtual void ReloadScene() = 0;

    // The win screens: their arrangement of the HUD, and its coin bar on or off.
    virtual void ShowElementsInDebriefing() = 0;
    virtual void ShowCashbar(bool aVisible) = 0;
    // The roller screen's arrangement.
    virtual void ShowElementsInRoller() {}
    // The shooting levels: the HUD shown with its restart button alone (after HideAll).
    virtual void ShowReset(bool /*aVisible*/) {}
};
