// PaidInkController: the ink bar of main levels in paid-ink mode (ShowPaidInk > 0): a ProgressBar and
// an ink-bottle image. Every pen point costs one unit while the bar is Active; the step that empties it
// locks drawing, finishes the line being drawn as if the finger were lifted, sets the line count to 0 and
// raises EventInkOver (once per load).
//
// The bar writes the save record only in RefillInk; the win screen and the fail edge save the rest.
// Loading lifts the ink lock only: drawing that a tutorial step closed stays closed (the tutorial opens
// it when its step says so). HardPaidInkController is the challenge levels' copy: its budget comes from
// the launched challenge level and it saves and refills nothing. Main thread only.
#pragma once

#include "gameplay/ink/ProgressBar.h"

#include <platform/core/Behaviour.h>
#include <platform/core/Event.h>
#include <platform/core/Ref.h>
#include <platform/ui/Graphic.h>

class DrawController;

class PaidInkController : public platform::Behaviour
{
public:
    platform::Event<> EventInkOver;
    platform::Ref<::ProgressBar> ProgressBar;
    platform::Ref<platform::Image> BottleInc;

    bool Active() const { return _active; }

    void InitializeFromPayierPrefs();
    void Show();
    void Hide();
    void OnDrawPointCreated();
    void OnDrawLineCreated() {}
    float GetCurInkLength() const;
    float GetFillAmountProgress() const;
    // Saves both ink fields as aInkLength at once, then animates bar and bottle to full over aDuration.
    void RefillInk(float aInkLength, float aDuration);

    void VisitFields(platform::FieldVisitor& aVisitor) override;

protected:
    // Loads the bar with a budget and a rest; installs the empty callback.
    void Load(float aAll, float aCurrent);
    void OnBarEmpty();
    // The drawing the ink locks: the level's drawing controller.
    virtual DrawController* Drawer() const;

    bool _active = false;
    float _allInkLength = 0.0f;
    float _curIncLenght = 0.0f;
};

class HardPaidInkController : public PaidInkController
{
public:
    // The challenge level's ink, locking the challenge level's drawing (aDrawer); nothing is read from or
    // written to the save record.
    void InitializeFromPayierPrefs(float aLevelInkLength, DrawController* aDrawer);

protected:
    DrawController* Drawer() const override { return _drawer.Get(); }

private:
    platform::Ref<DrawController> _drawer;
};
