// What the level flow asks of the in-level HUD (the lines counter, the drawn-length meter, the ink bar,
// the restart button). The HUD screen implements it and registers with UIManager; the level finds it
// through LevelPartners::Hud(), and a level without a HUD logs one warning and plays on.
#pragma once

#include <platform/core/Event.h>

class ILevelHud
{
public:
    virtual ~ILevelHud() = default;
    // One pen point was placed / one line launched.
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
};
