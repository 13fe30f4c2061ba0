/*
 * Carries the egg and prop actors' requests to the level controllers, so those actors need not
 * know the controllers themselves. It keeps no state: each call looks its controller up again, and
 * an absent one turns a command into a no-op and a query into false. A normal win takes two calls,
 * StopLevelForWin to quiet the level and ActivateLevelWin to end it, while FailByGoodEgg does its
 * whole job in one.
 */
#include "gameplay/level/EggLevelFlow.h"

#include "gameplay/draw/DrawController.h"
#include "gameplay/partners/ILevelHud.h"
#include "gameplay/level/LevelEffectController.h"
#include "gameplay/level/LevelFailController.h"
#include "gameplay/partners/LevelPartners.h"
#include "gameplay/level/LevelStartController.h"
#include "gameplay/level/LevelWinController.h"
#include "gameplay/level/TestFailController.h"
#include "shell/registry/ManagerControllers.h"

void EggLevelFlow::StartTestLevelFail()
{
    if (TestFailController* settle = ManagerControllers::GetController<TestFailController>())
        settle->StartTestLevelFail();
}

void EggLevelFlow::StartTestLevelWin()
{
    if (TestFailController* settle = ManagerControllers::GetController<TestFailController>())
        settle->StartTestLevelWin();
}

bool EggLevelFlow::IsLevelFailActive() const
{
    const LevelFailController* fail = ManagerControllers::GetController<LevelFailController>();
    // A level without a fail edge reports false, so callers cannot tell a missing edge from one
    // that has not started.
    return fail && fail->IsActive();
}

// Stops the settle test, drawing, HUD and start edge in turn. Each step stands alone, so a level
// that lacks one of them still stops the others. The win edge is left untouched here.
void EggLevelFlow::StopLevelForWin()
{
    if (TestFailController* settle = ManagerControllers::GetController<TestFailController>())
        settle->StopTestLevelOver();
    if (DrawController* draw = ManagerControllers::GetController<DrawController>())
        draw->Deactivate();
    if (ILevelHud* hud = LevelPartners::Hud())
        hud->HideAll();
    // The start edge is shut down as well, which the ball levels' version of this call does not
    // do.
    if (LevelStartController* start = ManagerControllers::GetController<LevelStartController>())
        start->Deactivate();
}

void EggLevelFlow::ActivateLevelWin()
{
    if (LevelWinController* win = ManagerControllers::GetController<LevelWinController>())
        win->Activate();
}

void EggLevelFlow::FailByGoodEgg()
{
    // The flash is only decoration: with no effect controller the level still fails below.
    // Color(1, 0, 0, 1) is opaque red.
    if (LevelEffectController* effects = ManagerControllers::GetController<LevelEffectController>())
        effects->ShowFlashCollorEffect(platform::Color(1, 0, 0, 1));
    if (LevelFailController* fail = ManagerControllers::GetController<LevelFailController>())
        fail->Activate();
}

// Fails the level without the red flash of FailByGoodEgg; a prop that wants a flash asks for it
// through FlashColor.
void EggLevelFlow::ActivateLevelFail()
{
    if (LevelFailController* fail = ManagerControllers::GetController<LevelFailController>())
        fail->Activate();
}

bool EggLevelFlow::IsLevelWinActive() const
{
    const LevelWinController* win = ManagerControllers::GetController<LevelWinController>();
    return win && win->IsActive();
}

void EggLevelFlow::FlashColor(const platform::Color& aColor)
{
    if (LevelEffectController* effects = ManagerControllers::GetController<LevelEffectController>())
        effects->ShowFlashCollorEffect(aColor);
}

// The position is handed on unchanged, so the caller decides where the stars appear.
void EggLevelFlow::ShowStars(const platform::Vector3& aPosition)
{
    if (LevelEffectController* effects = ManagerControllers::GetController<LevelEffectController>())
        effects->ShowStarsffect(aPosition);
}
