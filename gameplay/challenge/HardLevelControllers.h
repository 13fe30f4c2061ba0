// The challenge levels' copies of the level controllers. Each behaves as its main-level class; it is a
// type of its own so a challenge scene holds it instead, and it talks to the challenge partners: the
// HardDrawController, the challenge HUD (its ink bar and restart) and the challenge edges.
#pragma once

#include "actors/eggs/IEggLevelFlow.h"
#include "gameplay/level/TestFailController.h"
#include "gameplay/level/WakeupItemController.h"

#include <platform/core/Behaviour.h>

class InGameHardController;

// The settle test of challenge levels; it also begins when the challenge ink runs out mid-stroke (the
// stroke is launched with no line left, so no all-lines event comes).
class HardTestFailController : public TestFailController
{
protected:
    DrawController* FindDrawController() const override;
    WakeupItemController* FindWakeupItemController() const override;
    void SubscribeReset() override;
    void UnsubscribeReset(bool aOnDestroy) override;
    void ActivateWin() override;
    void ActivateFail() override;

private:
    platform::Ref<InGameHardController> _hud;
    platform::EventSubscription _onInkOver = 0;
};

class HardWakeupItemController : public WakeupItemController
{
};

// The challenge level's answer to the egg controllers.
class HardEggLevelFlow : public platform::Behaviour, public IEggLevelFlow
{
public:
    void StartTestLevelFail() override;
    void StartTestLevelWin() override;
    bool IsLevelFailActive() const override;
    void StopLevelForWin() override;
    void ActivateLevelWin() override;
    void FailByGoodEgg() override;
};
