// RanOutInkDialogController: the ran-out-of-ink dialog (view RanOutInkDialogView) of paid-ink mode,
// opened by the level edges at a failed level with an empty bar and at the start of a level without ink.
//
// Show stops game time (a PauseStack token), locks drawing and starts the wait: the first run-out of a
// wait saves its anchor (hasOutInkDialog 1, lastOutInkDate in UTC); the countdown shows what is left of
// RefillInkDelay since then (see RefillWait.h), in real time. When it ends, or the refill-now button
// grants a refill, ShowRefill plays the refill overlay, sets the level's budget from the ink table and
// reloads the level. A wait already over when the dialog opens refills at once without showing it.
// Show while up and ShowRefill while closed do nothing, so a refill starts once.
#pragma once

#include "meta/widgets/CountdownTimer.h"

#include "gameplay/partners/IRanOutInkDialog.h"
#include "shell/registry/IControllerUI.h"
#include "shell/timing/PauseStack.h"
#include "shell/ui/BaseControllerCanvas.h"
#include "shell/ui/BaseViewCanvas.h"

#include <platform/core/Ref.h>
#include <platform/ui/Graphic.h>

class RefillNowSystem;

class RanOutInkDialogView : public BaseViewCanvas
{
};

class RanOutInkDialogController : public BaseControllerCanvas, public IControllerUI, public IRanOutInkDialog
{
public:
    void ShowDialog() override { Show(); }
    bool DialogActive() const override { return _active; }

    // The countdown widget ("09:59"), in real time.
    platform::Ref<::CountdownTimer> CountdownTimer;
    platform::Ref<::RefillNowSystem> RefillNowSystem;

    bool Active() const { return _active; }
    // Seconds left on the countdown (0 when none runs).
    float TimeLeft() const;
    bool ViewShown() const;

    void OnFlintboxInitialize() override {}
    void Initialize() override;
    void Show() override;
    void Hide() override;
    void ShowRefill();
    void OnRefillButtonClicked();

    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

    static std::string CountdownText(float aSeconds);

private:
    void AfterRefill();

    platform::Ref<RanOutInkDialogView> _view;
    bool _active = false;
    PauseStack::Token _pause = 0;
};
