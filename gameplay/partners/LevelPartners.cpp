#include "gameplay/partners/LevelPartners.h"

#include "gameplay/partners/ILevelHud.h"
#include "gameplay/partners/ILevelTutorial.h"
#include "gameplay/partners/IRanOutInkDialog.h"
#include "gameplay/partners/IWinScreen.h"

#include "shell/registry/UIManager.h"

#include <platform/core/Engine.h>
#include <platform/core/Log.h>

#include <string>

namespace
{

struct Warned
{
    bool hud = false;
    bool win = false;
    bool banner = false;
    bool inkDialog = false;
};
Warned gWarned;

template <class T> T* Screen(bool& aWarned, const char* aWhat)
{
    if (!UIManager::Current())
    {
        if (!aWarned)
            platform::LogWarning("Level", std::string("no UIManager: the level plays without ") + aWhat);
        aWarned = true;
        return nullptr;
    }
    T* screen = UIManager::Current()->FindController<T>();
    if (!screen && !aWarned)
        platform::LogWarning("Level", std::string("no ") + aWhat + " is registered with UIManager");
    aWarned = aWarned || !screen;
    return screen;
}

} // namespace

ILevelHud* LevelPartners::Hud()
{
    return Screen<ILevelHud>(gWarned.hud, "in-level HUD");
}

IWinScreen* LevelPartners::WinScreen()
{
    return Screen<IWinScreen>(gWarned.win, "win screen");
}

ILevelBanner* LevelPartners::Banner()
{
    return Screen<ILevelBanner>(gWarned.banner, "level banner");
}

IRanOutInkDialog* LevelPartners::RanOutInkDialog()
{
    return Screen<IRanOutInkDialog>(gWarned.inkDialog, "ran-out-of-ink dialog");
}

ILevelTutorial* LevelPartners::Tutorial()
{
    return platform::FindObjectOfType<ILevelTutorial>(true);
}

void LevelPartners::ResetWarnings()
{
    gWarned = {};
}
