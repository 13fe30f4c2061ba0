// The screens the HUD's buttons open that live in later parts of the meta-game (settings popup, hub popup
// with its shop, challenge and special tabs). They implement these and register with UIManager; a HUD
// button whose screen is missing logs a warning and gives the level back.
#pragma once

#include <functional>
#include <string_view>

class ISettingsPopup
{
public:
    virtual ~ISettingsPopup() = default;
    virtual void ShowSettings(std::function<void()> aOnClose) = 0;
};

class IHubPopup
{
public:
    virtual ~IHubPopup() = default;
    // aMainTab: "Shop", "Challenge" or "Special"; inactive tabs hidden, close buttons shown.
    virtual void ShowHub(std::string_view aMainTab, std::function<void()> aOnClose) = 0;
};
