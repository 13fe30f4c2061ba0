// IDeveloperPanel: the settings popup's hidden developer panel as the level start edge sees it. Opening
// the panel (development builds only) stores the save record's debugMode and raises EventDebugMode, so a
// level already on screen shows its developer next-level button at once. The settings popup implements it
// and registers with UIManager.
#pragma once

#include <platform/core/Event.h>

class IDeveloperPanel
{
public:
    virtual ~IDeveloperPanel() = default;
    virtual platform::Event<>& EventDebugMode() = 0;
};
