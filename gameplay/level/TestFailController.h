// TestFailController: the settle test. Once nothing more can be drawn or woken it watches every
// ISpeedDetectItem of the scene and ends the level when all of them stayed slower than SpeedSensitivity
// for CountTestNoMoveIteration physics steps in a row, or LevelOverTimeLimit seconds (scaled) after the
// (re)start, whichever comes first: the win edge in win mode, the fail edge in fail mode.
//
// The egg controller drives it too: a target egg dying restarts it in fail mode (only once it has
// begun), the last target egg dying while good eggs live starts it in win mode at once. A won level stays
// won: once in win mode, neither a later begin (a last line, a woken item, the ink running out) nor a
// fail restart turns it back into a fail.
//
// Stopwatch is the object of the level's stopwatch widget, hidden whenever the test stops (the widget
// itself is a meta-game screen; hiding its object stops it).
// Sampling runs in FixedUpdate; the time limit is a routine of this component, so StopTestLevelOver
// (StopAllRoutines) cancels it.
#pragma once

#include "actors/base/ISpeedDetectItem.h"
#include "shell/registry/IActiveObject.h"

#include <platform/core/Behaviour.h>
#include <platform/core/Event.h>
#include <platform/core/Ref.h>
#include <platform/core/Routine.h>

#include <vector>

class DrawController;
class WakeupItemController;
class ILevelHud;

class TestFailController : public platform::Behaviour, public IActiveObject
{
public:
    float SpeedSensitivity = 0.1f;
    int CountTestNoMoveIteration = 60;
    float LevelOverTimeLimit = 8.0f;
    bool Log = false;
    platform::Ref<platform::GameObject> Stopwatch;

    void VisitFields(platform::FieldVisitor& aVisitor) override;
    void FixedUpdate() override;
    void OnDestroy() override;

    void Initialize() override {}
    void Activate() override;
    void Deactivate() override { StopTestLevelOver(); }

    void StartTestLevelFail();
    void StartTestLevelWin();
    void StopTestLevelOver();
    // The begin check, run on the last line, on each woken item and when the ink runs out.
    void IsNeedTestFail();
    void LevelOver();

    bool LevelGameplayOver() const { return _levelGameplayOver; }
    bool TestingMaxSpeed() const { return _testingMaxSpeed; }
    bool TestWinLevel() const { return _testWinLevel; }
    int CurrentNoMoveDetectIteration() const { return _currentNoMoveDetectIteration; }
    size_t WatchedCount() const { return _moveDetectItems.size(); }

protected:
    // The partners of this level kind: drawing, tap-to-wake, the HUD's restart, the two edges.
    virtual DrawController* FindDrawController() const;
    virtual WakeupItemController* FindWakeupItemController() const;
    virtual void SubscribeReset();
    virtual void UnsubscribeReset(bool aOnDestroy);
    virtual void ActivateWin();
    virtual void ActivateFail();
    void OnEventResetPressed();

private:
    void PrepareMoveDetectItems();
    void Unsubscribe();
    platform::Routine TimeLimit();

    platform::Ref<DrawController> _drawController;
    platform::Ref<WakeupItemController> _wakeupItemController;
    std::vector<platform::Ref<ISpeedDetectItem>> _moveDetectItems;
    platform::EventSubscription _onAllLines = 0;
    platform::EventSubscription _onWakeuped = 0;
    platform::EventSubscription _onInkOver = 0;
    platform::Event<>* _inkOver = nullptr;
    ILevelHud* _ingame = nullptr;

protected:
    platform::EventSubscription _onReset = 0;
    bool _testingMaxSpeed = false;
    int _currentNoMoveDetectIteration = 0;
    bool _hasReset = false;
    bool _testWinLevel = false;
    bool _levelGameplayOver = false;
};
