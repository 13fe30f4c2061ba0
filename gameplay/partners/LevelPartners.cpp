/*
 * Looks up the level's partners on demand and keeps no pointer to them between calls. The four
 * screens go through one template, which asks the current UIManager and logs a missing kind once,
 * while the tutorial is picked from the list that tutorials keep of themselves. The warning flags
 * are shared by the whole program, so ResetWarnings has to run for a new level to warn again.
 */
#include "gameplay/partners/LevelPartners.h"

#include "gameplay/partners/ILevelHud.h"
#include "gameplay/partners/ILevelTutorial.h"
#include "gameplay/partners/IRanOutInkDialog.h"
#include "gameplay/partners/IWinScreen.h"

#include "shell/registry/UIManager.h"

#include <platform/core/Engine.h>
#include <platform/core/Log.h>
#include <platform/core/Transform.h>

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
    // The flag stays set even if the screen turns up later, so only ResetWarnings brings the
    // warning back.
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

namespace
{

// What the scene-wide search would see: a live component of the current engine under live objects only.
bool Findable(const ILevelTutorial& aTutorial, const platform::Engine& aEngine)
{
    // The interface is not a Component itself, so the cast goes across to the object's other base
    // and gives null for a tutorial that has none.
    const auto* component = dynamic_cast<const platform::Component*>(&aTutorial);
    if (!component || !component->IsAlive() || &component->gameObject().engine() != &aEngine)
        return false;
    // One dead ancestor is enough to rule the tutorial out, so the whole parent chain is walked.
    for (const platform::Transform* t = &component->transform(); t; t = t->parent())
        if (!t->gameObject().IsAlive())
            return false;
    return true;
}

} // namespace

ILevelTutorial* LevelPartners::Tutorial()
{
    const platform::Engine* engine = platform::Engine::Current();
    if (!engine)
        return nullptr;
    ILevelTutorial* found = nullptr;
    for (ILevelTutorial* tutorial : ILevelTutorial::All())
    {
        if (!Findable(*tutorial, *engine))
            continue;
        // Two at once (a level being swapped): the scenes' order decides, as it always did.
        if (found)
            return engine->FindObjectOfType<ILevelTutorial>(true);
        found = tutorial;
    }
    return found;
}

void LevelPartners::ResetWarnings()
{
    gWarned = {};
}
