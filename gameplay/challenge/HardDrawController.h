// HardDrawController: the drawing of challenge levels. It draws exactly as DrawController does; it differs
// in that a challenge level allows exactly one line whatever its LevelSettings says (no paid-ink switch, no
// lines counter), every pen point goes to the challenge HUD's ink bar, and every ink lock or unlock is
// logged with its caller's label.
#pragma once

#include "gameplay/draw/DrawController.h"

class HardDrawController : public DrawController
{
public:
    void LockFromInkPaid(bool aIsLock, const char* aAutor = "") override;
    void ShowDrawLinesCount() override {}

protected:
    void ApplyLineCount() override { DrawCount = 1; }
    void ReportDrawIteration() override;
    void ReportLineCreated() override;
};
