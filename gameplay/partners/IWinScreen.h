// What the main win edge asks of the win screen: open it, or (development key N) load the next level
// the way the screen's continue button does; and what the HUD's settings button asks of it. The win screen implements it and registers with UIManager.
#pragma once

class IWinScreen
{
public:
    virtual ~IWinScreen() = default;
    virtual void Show() = 0;
    // Loads the level at the saved levelIndex without changing it.
    virtual void LoadNextLevel() = 0;
    // The settings popup opened over the screen: its buttons go and come back, its automatic Next is
    // cancelled for good.
    virtual void ShowAllButtons(bool aShow) = 0;
    virtual void CancelDelayedNext() = 0;
};

// The level-start banner (the lobby strip shown over the first second of a level).
class ILevelBanner
{
public:
    virtual ~ILevelBanner() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};
