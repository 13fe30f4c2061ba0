// IHubPopup: the hub popup (its shop, challenge and special tabs) as the HUD's buttons open it. The
// meta-game's hub implements it and registers with UIManager; a HUD whose hub is missing logs a warning and
// gives the level back.
#pragma once

#include <functional>
#include <string_view>

class IHubPopup
{
public:
    virtual ~IHubPopup() = default;
    // aMainTab: "Shop", "Challenge" or "Special"; inactive tabs hidden, close buttons shown.
    virtual void ShowHub(std::string_view aMainTab, std::function<void()> aOnClose) = 0;
    // Whether the shop changed a pen or hat selection since the last call; the call clears it.
    virtual bool TakeSelectionChanged() = 0;
};
