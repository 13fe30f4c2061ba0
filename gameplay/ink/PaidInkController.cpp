/*
 * Runs an ink budget through a ProgressBar and keeps a bottle image at the same fill. Both
 * controllers reach Load with a total and a rest, one from the save record and one from its
 * arguments; Load lifts the ink lock and arms the bar. Each OnDrawPointCreated takes a step while
 * the controller is active, and when the bar reports empty, OnBarEmpty closes drawing and raises
 * the event. Drawer is virtual, so the same code can lock a different DrawController.
 */
#include "gameplay/ink/PaidInkController.h"

#include "gameplay/draw/DrawController.h"
#include "shell/save/SaveBox.h"
#include "shell/registry/ManagerControllers.h"

#include <platform/core/GameObject.h>
#include <platform/data/FieldVisitor.h>
#include <platform/tween/Tween.h>
#include <platform/ui/UiTweens.h>

#include <algorithm>

void PaidInkController::InitializeFromPayierPrefs()
{
    const SaveBox box = SaveBoxLoader::Load();
    Load(box.allInkLenght, box.currentInkLenght);
}

void HardPaidInkController::InitializeFromPayierPrefs(float aLevelInkLength, DrawController* aDrawer)
{
    // Stored before Load, which calls Drawer() to lift the lock.
    _drawer = aDrawer;
    if (aDrawer)
        aDrawer->SetAllowlDraw(true);
    Load(aLevelInkLength, aLevelInkLength);
}

DrawController* PaidInkController::Drawer() const
{
    return ManagerControllers::GetController<DrawController>();
}

void PaidInkController::Load(float aAll, float aCurrent)
{
    _allInkLength = aAll;
    _curIncLenght = aCurrent;
    if (DrawController* draw = Drawer())
        draw->LockFromInkPaid(false, "PaidInkController InitializeFromPayierPrefs");
    ::ProgressBar* bar = ProgressBar.Get();
    if (!bar)
        return;
    bar->OnEventBarEmpty([this] { OnBarEmpty(); });
    bar->Initialize(_allInkLength, _curIncLenght);
    bar->Show();
    if (platform::Image* bottle = BottleInc.Get())
        bottle->SetFillAmount(bar->FillAmount());
}

void PaidInkController::OnBarEmpty()
{
    if (DrawController* draw = Drawer())
    {
        // Listeners of EventInkOver run last and find drawing locked, the line ended and the count
        // at 0.
        draw->LockFromInkPaid(true, "PaidInkController OnEventBarEmpty");
        draw->SetMouseButtonUpImitation();
        draw->DrawCount = 0;
    }
    EventInkOver.Raise();
}

void PaidInkController::Show()
{
    _active = true;
    gameObject().SetActive(true);
}

void PaidInkController::Hide()
{
    _active = false;
    gameObject().SetActive(false);
}

void PaidInkController::OnDrawPointCreated()
{
    if (!_active)
        return;
    ::ProgressBar* bar = ProgressBar.Get();
    if (!bar)
        return;
    bar->DoStep();
    if (platform::Image* bottle = BottleInc.Get())
        bottle->SetFillAmount(bar->FillAmount());
}

float PaidInkController::GetCurInkLength() const
{
    ::ProgressBar* bar = ProgressBar.Get();
    // Without a bar the value given to Load is the answer, and steps do not lower it. The clamp
    // turns a rest of -1 into 0.
    const float rest = bar ? bar->CurStepsLenght() : _curIncLenght;
    return std::clamp(rest, 0.0f, 2147483648.0f);
}

float PaidInkController::GetFillAmountProgress() const
{
    ::ProgressBar* bar = ProgressBar.Get();
    return bar ? bar->FillAmount() : 0.0f;
}

void PaidInkController::RefillInk(float aInkLength, float aDuration)
{
    // Saved first, because InitializeFromPayierPrefs reads these values back when the refill ends.
    SaveBoxLoader::Update([aInkLength](SaveBox& aBox) {
        aBox.currentInkLenght = aInkLength;
        aBox.allInkLenght = aInkLength;
    });
    if (::ProgressBar* bar = ProgressBar.Get())
        bar->FillProgressTo(1.0f, aDuration);
    platform::Image* bottle = BottleInc.Get();
    // The bottle's tween carries the completion, so without a bottle or a duration the reload has
    // to happen at once.
    if (!bottle || aDuration <= 0.0f)
    {
        if (bottle)
            bottle->SetFillAmount(1.0f);
        InitializeFromPayierPrefs();
        Show();
        return;
    }
    platform::Tweens::Kill(bottle);
    // The controller may be gone when the tween ends; the handle then yields null and the callback
    // does nothing.
    platform::Ref<PaidInkController> self(this);
    platform::DoFillAmount(*bottle, 1.0f, aDuration).OnComplete([self] {
        if (PaidInkController* ink = self.Get())
        {
            ink->InitializeFromPayierPrefs();
            ink->Show();
        }
    });
}

void PaidInkController::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("ProgressBar", ProgressBar);
    aVisitor.Field("BottleInc", BottleInc);
}
