/*
 * Runs the wait that follows an empty ink bar and the refill that ends it. Show takes the draw
 * lock and the pause token, then either goes straight to ShowRefill or puts up the view, button
 * and countdown. Timer and button both end in ShowRefill, which closes the dialog, clears the
 * saved wait and hands over to the overlay; AfterRefill then stores the new budget and reloads the
 * level. The _active flag guards the whole path, so Show must have set it before ShowRefill can do
 * anything.
 */
#include "gameplay/ink/RanOutInkDialogController.h"

#include "gameplay/draw/DrawController.h"
#include "gameplay/partners/ILevelHud.h"
#include "gameplay/ink/InklRefillController.h"
#include "gameplay/ink/RefillNowSystem.h"
#include "gameplay/ink/RefillWait.h"
#include "shell/config/GameConfig.h"
#include "shell/presets/GameData.h"
#include "shell/presets/InkLenghtPreset.h"
#include "shell/registry/UIManager.h"
#include "shell/save/SaveBox.h"
#include "shell/levels/LevelManager.h"
#include "shell/registry/ManagerControllers.h"

#include <framework/A.h>
#include <platform/core/Log.h>
#include <platform/core/Time.h>
#include <platform/data/FieldVisitor.h>

#include <cmath>
#include <cstdio>

using namespace platform;

std::string RanOutInkDialogController::CountdownText(float aSeconds)
{
    // Rounding up keeps the display above zero until the time is really over: 0.2 s shows 00:01,
    // and 598.5 s becomes 599 and shows 09:59. Negative input shows 00:00.
    const int total = static_cast<int>(std::ceil(std::max(aSeconds, 0.0f)));
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", total / 60, total % 60);
    return text;
}

void RanOutInkDialogController::Initialize()
{
    _view = gameObject().GetComponentInChildren<RanOutInkDialogView>(true);
    if (RanOutInkDialogView* view = _view.Get())
        view->Hide();
    else
        A::Error("RanOutInkDialogController: no RanOutInkDialogView below " + gameObject().Path());
    // The subscription is keyed by this object, which is how OnDestroy removes it again.
    if (::RefillNowSystem* button = RefillNowSystem.Get())
        button->EventClicked.Subscribe(this, [this] { OnRefillButtonClicked(); });
    gameObject().SetActive(true);
}

void RanOutInkDialogController::OnDestroy()
{
    if (::RefillNowSystem* button = RefillNowSystem.Get())
        button->EventClicked.Unsubscribe(this);
    // Covers a dialog destroyed while it is still up, when Hide has not run and the token would
    // keep game time stopped.
    PauseStack::Release(_pause);
}

bool RanOutInkDialogController::ViewShown() const
{
    RanOutInkDialogView* view = _view.Get();
    return view && view->Active();
}

void RanOutInkDialogController::Show()
{
    if (_active)
        return;
    if (DrawController* draw = ManagerControllers::GetController<DrawController>())
        draw->LockFromInkPaid(true, "RanOutInkDialogController Show");
    // Set before the wait is worked out, because ShowRefill returns at once while the flag is
    // false and an expired wait calls it from inside this method.
    _active = true;
    _pause = PauseStack::Take("RanOutInkDialogController");

    // One clock reading serves both the saved anchor and the wait, so a first run-out is measured
    // from the very moment it was saved.
    const SaveDate now = SaveDates::Now();
    SaveBoxLoader::Update([now](SaveBox& aBox) {
        // Only the first run-out writes the anchor. Opening the dialog again during the same wait
        // keeps it, so with a delay of 600 s and an anchor 200 s old the countdown starts at 400
        // s, not at 600.
        if (aBox.hasOutInkDialog == 0)
        {
            aBox.hasOutInkDialog = 1;
            aBox.SetLastOutInkDate(now);
        }
    });
    const SaveBox box = SaveBoxLoader::Load();
    const float waitLeft = RefillWaitLeft(box.lastOutInkDate, now, GameConfig::Current().RefillInkDelay);
    if (waitLeft <= 0.0f)
    {
        // The lock and the pause token are already taken here; ShowRefill gives them back through
        // Hide.
        ShowRefill();
        return;
    }
    if (RanOutInkDialogView* view = _view.Get())
        view->Show();
    if (::RefillNowSystem* button = RefillNowSystem.Get())
        button->Show();
    if (::CountdownTimer* timer = CountdownTimer.Get())
    {
        // The timer callback holds a Ref and checks it when the time is over, so a dialog that is
        // gone by then is skipped.
        Ref<RanOutInkDialogController> self(this);
        timer->Initialize(waitLeft).OnTimerOver([self] {
            if (RanOutInkDialogController* dialog = self.Get())
                dialog->ShowRefill();
        });
    }
    else
        LogWarning("Ink", "the ran-out-of-ink dialog has no countdown: the wait ends when the player refills");
}

float RanOutInkDialogController::TimeLeft() const
{
    const ::CountdownTimer* timer = CountdownTimer.Get();
    return timer && timer->Running() ? timer->GetSecondLeft() : 0.0f;
}

void RanOutInkDialogController::Hide()
{
    // Without this check a Hide on a closed dialog would send an unlock to the draw controller
    // that no Show had paired with a lock.
    if (!_active)
        return;
    if (DrawController* draw = ManagerControllers::GetController<DrawController>())
        draw->LockFromInkPaid(false, "RanOutInkDialogController Hide");
    _active = false;
    if (::RefillNowSystem* button = RefillNowSystem.Get())
        button->Hide();
    // Stopped so that a refill started by the button is not followed by the countdown's own end.
    if (::CountdownTimer* timer = CountdownTimer.Get())
        timer->Stop();
    if (RanOutInkDialogView* view = _view.Get())
        view->Hide();
    PauseStack::Release(_pause);
}

void RanOutInkDialogController::OnRefillButtonClicked()
{
    if (::RefillNowSystem* button = RefillNowSystem.Get())
        button->Hide();
    ShowRefill();
}

void RanOutInkDialogController::ShowRefill()
{
    if (!_active)
        return;
    // The overlay takes its own pause token in the same frame, so time stays stopped.
    Hide();
    // Ends the saved wait, so the next run-out records a fresh anchor instead of measuring from
    // this old one.
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.hasOutInkDialog = 0; });
    if (InklRefillController* overlay = UIManager::Get<InklRefillController>())
    {
        overlay->SetNewInkLenght(100.0f);
        // The completion handler is set before the overlay is shown, so it is in place when the
        // overlay starts.
        overlay->OnComplete([this] { AfterRefill(); });
        overlay->Show();
        return;
    }
    LogWarning("Ink", "no ink-refill overlay: the ink is refilled without it");
    AfterRefill();
}

void RanOutInkDialogController::AfterRefill()
{
    // The saved index counts from 0 and the ink table is asked by level number, so index 4 looks
    // up level 5.
    const int levelNumber = SaveBoxLoader::Load().levelIndex + 1;
    // Stays in force when either the game data or its ink table is absent.
    float budget = InkLenghtPreset::FallbackInkLength;
    if (GameData* data = GameData::Current())
        if (InkLenghtPreset* table = data->InkLengthPreset.Get())
            budget = table->GetIncLengthForLastNeastLevel(levelNumber);
    ILevelHud* hud = UIManager::Get<ILevelHud>();
    if (hud)
    {
        hud->RefillInk(budget, 0.0f);
        hud->ShowPaidInk(true);
    }
    else
    {
        // With no HUD to take the refill, the budget goes straight into the save. Current and full
        // length get the same value, so the reloaded level starts with a full supply.
        SaveBoxLoader::Update([budget](SaveBox& aBox) {
            aBox.currentInkLenght = budget;
            aBox.allInkLenght = budget;
        });
    }
    if (InklRefillController* overlay = UIManager::Get<InklRefillController>())
        overlay->Hide();
    if (DrawController* draw = ManagerControllers::GetController<DrawController>())
    {
        // The old drawing is hidden and drawing switched off before the reload, so no line can be
        // begun in the level that is about to go.
        draw->HideAllDrawPoints();
        draw->SetAllowlDraw(false);
    }
    // The HUD reloads the scene when there is one; otherwise the level at the saved index is
    // replaced directly.
    if (hud)
        hud->ReloadScene();
    else
        LevelManager::ReplaceLevel(SaveBoxLoader::Load().levelIndex);
}

void RanOutInkDialogController::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("CountdownTimer", CountdownTimer);
    aVisitor.Field("RefillNowSystem", RefillNowSystem);
}
