// What the boot's scene choice needs of the meta-game's hub popup when the configuration starts the game
// on the challenge hub: the hub opens on the level-road tab with its inactive tabs shown and its close
// buttons hidden, and tells aOnMainTab each main tab the player switches to. The meta-game's hub screen
// implements it and registers as a canvas screen (UIManager); without one the boot logs a warning and the
// hub scene stays empty.
#pragma once

#include "shell/save/SaveEnums.h"

#include <functional>

class IBootHubPopup
{
public:
    virtual ~IBootHubPopup() = default;
    virtual void ShowStartHub(std::function<void(MainMenuTabId)> aOnMainTab) = 0;
};
