// A recording double of the in-level HUD, registered with UIManager as the HUD screen is: what the level,
// the ink screens and the win screens tell it, and the values it answers with (the test sets them).
#pragma once

#include "gameplay/partners/ILevelHud.h"
#include "shell/registry/IControllerUI.h"

#include <platform/core/Behaviour.h>
#include <platform/core/Event.h>

class RecordingHud : public platform::Behaviour, public IControllerUI, public ILevelHud
{
public:
    int iterations = 0;
    int lines = 0;
    int hideAll = 0;
    int lastCount = -1;
    int debriefings = 0;
    bool cashbarShown = true;
    bool loading = false;
    int stars = 2;
    float inkLeft = 100.0f;
    platform::Event<> reset;
    platform::Event<> inkOver;

    void OnFlintboxInitialize() override {}
    void Initialize() override {}
    void Show() override {}
    void Hide() override {}

    void OnDrawIteration() override { ++iterations; }
    void OnDrawLineCreated() override { ++lines; }
    void TryShowLinesCount(int aCount) override { lastCount = aCount; }
    void HideLinesCount() override {}
    void HideAll() override { ++hideAll; }
    void ShowElementsInLevel() override {}
    void IntializePaidInk() override {}
    bool HasLoadScene() const override { return loading; }
    int GetStarsTaken() const override { return stars; }
    float GetCurInkLength() const override { return inkLeft; }
    platform::Event<>& EventResetPressed() override { return reset; }
    platform::Event<>* EventInkOver() override { return &inkOver; }
    void OnRestartButton() override { reset.Raise(); }
    void OnMainLevelStarted(bool) override {}
    void RefillInk(float, float) override {}
    void ShowPaidInk(bool) override {}
    void ReloadScene() override {}
    void ShowElementsInDebriefing() override { ++debriefings; }
    void ShowCashbar(bool aVisible) override { cashbarShown = aVisible; }
};
