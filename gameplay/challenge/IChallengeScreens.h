// What a challenge level asks of its win and fail screens and its start banner (they come with the meta-game's challenge
// screens, implement these and register with UIManager). A level without them logs one warning and goes
// back to the player's standard level.
#pragma once

class IChallengeWinScreen
{
public:
    virtual ~IChallengeWinScreen() = default;
    // aNeedReward: the level's coin reward is paid (its first win only).
    virtual void ShowWin(bool aNeedReward) = 0;
    virtual void HideWin() = 0;
    // The automatic Next is cancelled and not restarted.
    virtual void CancelDelayedNext() = 0;
};

// The challenge levels' own start banner ("CHALLENGE! "); the level's start, its HUD and its reload hide it.
class IChallengeBanner
{
public:
    virtual ~IChallengeBanner() = default;
    virtual void Hide() = 0;
};

class IChallengeGameOver
{
public:
    virtual ~IChallengeGameOver() = default;
    virtual void ShowGameOver() = 0;
    virtual void HideGameOver() = 0;
};
