// IAddCoinsPopup: what a coin counter's plus button asks of the add-coins popup. The popup (meta/popups,
// which includes the coins) implements it and registers with UIManager; a counter without one logs a
// warning and does nothing.
#pragma once

#include <functional>

class IAddCoinsPopup
{
public:
    virtual ~IAddCoinsPopup() = default;
    // Opens the popup; once it is closed and hidden aOnOver hears whether the reward was earned.
    virtual void OpenAddCoins(std::function<void(bool aEarned)> aOnOver) = 0;
};
