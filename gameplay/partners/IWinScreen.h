// What the main win edge asks of the win screen: open it, or (development key N) load the next level
// the way the screen's continue button does. The win screen implements it and registers with UIManager.
#pragma once

class IWinScreen
{
public:
    virtual ~IWinScreen() = default;
    virtual void Show() = 0;
    // Loads the level at the saved levelIndex without changing it.
    virtual void LoadNextLevel() = 0;
};

// The level-start banner (the lobby strip shown over the first second of a level).
class ILevelBanner
{
public:
    virtual ~ILevelBanner() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};
