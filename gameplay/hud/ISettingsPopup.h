// ISettingsPopup: the settings popup as the HUD's settings button opens it. The meta-game's popup implements
// it and registers with UIManager; a HUD whose popup is missing logs a warning and gives the level back.
#pragma once

#include <functional>

class ISettingsPopup
{
public:
    virtual ~ISettingsPopup() = default;
    virtual void ShowSettings(std::function<void()> aOnClose) = 0;
};
