// What the ball-level edges ask of the ball-level win screen: open it (it pays the level's income and
// raises the level), or (development key N, the editor's next button) pay and leave at once. The screen
// implements it and registers with UIManager.
#pragma once

class IBallWinScreen
{
public:
    virtual ~IBallWinScreen() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void LoadNextLevel() = 0;
};
