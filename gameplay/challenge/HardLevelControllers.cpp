/*
 * Connects the shared settle test and the egg controllers to the challenge level's own partners.
 * The settle test's hooks find those partners through ManagerControllers and the HUD, and listen
 * to the HUD's restart and ink events. The egg flow forwards its requests to the settle test or
 * straight to the win and fail edges. Partners are looked up at each call, and a request whose
 * partner is absent is dropped.
 */
#include "gameplay/challenge/HardLevelControllers.h"

#include "gameplay/challenge/HardDrawController.h"
#include "gameplay/challenge/HardLevelEdges.h"
#include "gameplay/challenge/InGameHardController.h"
#include "gameplay/ink/PaidInkController.h"
#include "gameplay/level/LevelEffectController.h"

#include "shell/registry/UIManager.h"
#include "shell/registry/ManagerControllers.h"

DrawController* HardTestFailController::FindDrawController() const
{
    return ManagerControllers::GetController<HardDrawController>();
}

WakeupItemController* HardTestFailController::FindWakeupItemController() const
{
    return ManagerControllers::GetController<HardWakeupItemController>();
}

void HardTestFailController::SubscribeReset()
{
    InGameHardController* hud = InGameHardController::Find();
    // Kept so that unsubscribing goes to the same HUD that was subscribed to, without a new
    // search.
    _hud = hud;
    if (!hud)
        return;
    _onReset = hud->EventResetPressed.Subscribe(this, [this] { OnEventResetPressed(); });
    // Running out of ink asks for the fail test. A HUD without an ink controller leaves _onInkOver
    // at 0, which is what the unsubscribe checks.
    if (HardPaidInkController* ink = hud->PaidInkController.Get())
        _onInkOver = ink->EventInkOver.Subscribe(this, [this] { IsNeedTestFail(); });
}

void HardTestFailController::UnsubscribeReset(bool /*aOnDestroy*/)
{
    // The Ref tells whether the HUD (a boot-scene screen) is still there when the level goes.
    InGameHardController* hud = _hud.Get();
    // When the HUD has gone, its events went with it and nothing is left to unsubscribe.
    if (!hud)
        return;
    if (_onReset)
        hud->EventResetPressed.Unsubscribe(_onReset);
    if (HardPaidInkController* ink = hud->PaidInkController.Get(); ink && _onInkOver)
        ink->EventInkOver.Unsubscribe(_onInkOver);
    // Zero means no subscription, so a repeated call does not unsubscribe the same id twice.
    _onInkOver = 0;
}

void HardTestFailController::ActivateWin()
{
    // The win edge decides for itself whether the level may still end, so a late call here changes
    // nothing.
    if (HardLevelWinController* win = ManagerControllers::GetController<HardLevelWinController>())
        win->Activate();
}

void HardTestFailController::ActivateFail()
{
    if (HardLevelFailController* fail = ManagerControllers::GetController<HardLevelFailController>())
        fail->Activate();
}

// ---------------------------------------------------------------- eggs

void HardEggLevelFlow::StartTestLevelFail()
{
    if (auto* settle = ManagerControllers::GetController<HardTestFailController>())
        settle->StartTestLevelFail();
}

void HardEggLevelFlow::StartTestLevelWin()
{
    if (auto* settle = ManagerControllers::GetController<HardTestFailController>())
        settle->StartTestLevelWin();
}

bool HardEggLevelFlow::IsLevelFailActive() const
{
    // A scene without a fail controller counts as not failed.
    const HardLevelFailController* fail = ManagerControllers::GetController<HardLevelFailController>();
    return fail && fail->IsActive();
}

void HardEggLevelFlow::StopLevelForWin()
{
    // Halts play but does not declare the win; ActivateLevelWin does that as a separate step,
    // which leaves the egg controller room between the two.
    if (auto* settle = ManagerControllers::GetController<HardTestFailController>())
        settle->StopTestLevelOver();
    if (HardDrawController* draw = ManagerControllers::GetController<HardDrawController>())
        draw->Deactivate();
    if (InGameHardController* hud = InGameHardController::Find())
        hud->Hide();
    // Deactivating the start edge also stops its half-second routine, which could otherwise bring
    // the HUD's elements back after the Hide above.
    if (HardLevelStartController* start = ManagerControllers::GetController<HardLevelStartController>())
        start->Deactivate();
}

void HardEggLevelFlow::ActivateLevelWin()
{
    if (HardLevelWinController* win = ManagerControllers::GetController<HardLevelWinController>())
        win->Activate();
}

void HardEggLevelFlow::FailByGoodEgg()
{
    // The red flash shows even if the fail below is refused because the level has already ended.
    if (LevelEffectController* effects = ManagerControllers::GetController<LevelEffectController>())
        effects->ShowFlashCollorEffect(platform::Color(1, 0, 0, 1));
    // Goes straight to the fail edge, without a settle test first.
    if (HardLevelFailController* fail = ManagerControllers::GetController<HardLevelFailController>())
        fail->Activate();
}
