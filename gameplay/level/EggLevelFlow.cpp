#include "gameplay/level/EggLevelFlow.h"

#include "gameplay/draw/DrawController.h"
#include "gameplay/partners/ILevelHud.h"
#include "gameplay/level/LevelEffectController.h"
#include "gameplay/level/LevelFailController.h"
#include "gameplay/partners/LevelPartners.h"
#include "gameplay/level/LevelStartController.h"
#include "gameplay/level/LevelWinController.h"
#include "gameplay/level/TestFailController.h"

void EggLevelFlow::StartTestLevelFail()
{
    if (TestFailController* settle = LevelPartners::Controller<TestFailController>())
        settle->StartTestLevelFail();
}

void EggLevelFlow::StartTestLevelWin()
{
    if (TestFailController* settle = LevelPartners::Controller<TestFailController>())
        settle->StartTestLevelWin();
}

bool EggLevelFlow::IsLevelFailActive() const
{
    const LevelFailController* fail = LevelPartners::Controller<LevelFailController>();
    return fail && fail->IsActive();
}

void EggLevelFlow::StopLevelForWin()
{
    if (TestFailController* settle = LevelPartners::Controller<TestFailController>())
        settle->StopTestLevelOver();
    if (DrawController* draw = LevelPartners::Controller<DrawController>())
        draw->Deactivate();
    if (ILevelHud* hud = LevelPartners::Hud())
        hud->HideAll();
    if (LevelStartController* start = LevelPartners::Controller<LevelStartController>())
        start->Deactivate();
}

void EggLevelFlow::ActivateLevelWin()
{
    if (LevelWinController* win = LevelPartners::Controller<LevelWinController>())
        win->Activate();
}

void EggLevelFlow::FailByGoodEgg()
{
    if (LevelEffectController* effects = LevelPartners::Controller<LevelEffectController>())
        effects->ShowFlashCollorEffect(platform::Color(1, 0, 0, 1));
    if (LevelFailController* fail = LevelPartners::Controller<LevelFailController>())
        fail->Activate();
}

void EggLevelFlow::ActivateLevelFail()
{
    if (LevelFailController* fail = LevelPartners::Controller<LevelFailController>())
        fail->Activate();
}

bool EggLevelFlow::IsLevelWinActive() const
{
    const LevelWinController* win = LevelPartners::Controller<LevelWinController>();
    return win && win->IsActive();
}

void EggLevelFlow::FlashColor(const platform::Color& aColor)
{
    if (LevelEffectController* effects = LevelPartners::Controller<LevelEffectController>())
        effects->ShowFlashCollorEffect(aColor);
}

void EggLevelFlow::ShowStars(const platform::Vector3& aPosition)
{
    if (LevelEffectController* effects = LevelPartners::Controller<LevelEffectController>())
        effects->ShowStarsffect(aPosition);
}
