/*
 * Extends DrawController with a log line for ink locks and passes pen points and finished lines on
 * to the challenge HUD.
 */
#include "gameplay/challenge/HardDrawController.h"

#include "gameplay/challenge/InGameHardController.h"

#include "shell/registry/UIManager.h"

#include <framework/A.h>

#include <string>

void HardDrawController::LockFromInkPaid(bool aIsLock, const char* aAutor)
{
    // A null label is logged as empty text, since building a std::string from null is undefined.
    A::Log(std::string("LockFromInkPaid isLock=") + (aIsLock ? "True" : "False") + "   autor=" + (aAutor ? aAutor : ""));
    DrawController::LockFromInkPaid(aIsLock, aAutor);
}

void HardDrawController::ReportDrawIteration()
{
    // Without a HUD the stroke simply goes unreported.
    if (InGameHardController* hud = InGameHardController::Find())
        hud->OnDrawIteration();
}

void HardDrawController::ReportLineCreated()
{
    if (InGameHardController* hud = InGameHardController::Find())
        hud->OnDrawLineCreated();
}
