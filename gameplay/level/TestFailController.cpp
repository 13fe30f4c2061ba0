/*
 * Decides when a level is over by waiting for its objects to come to rest. Activate subscribes to
 * the line, wake and ink events, and each of them runs IsNeedTestFail. Once that finds nothing
 * left to do, PrepareMoveDetectItems drops those subscriptions, takes a snapshot of the moving
 * items and starts the test in win or fail mode. FixedUpdate and the TimeLimit routine then race
 * to call LevelOver, which picks the edge by _testWinLevel. A restart press stops the test through
 * OnEventResetPressed.
 */
#include "gameplay/level/TestFailController.h"

#include "gameplay/draw/DrawController.h"
#include "gameplay/draw/LevelSettings.h"
#include "gameplay/partners/ILevelHud.h"
#include "gameplay/level/LevelFailController.h"
#include "gameplay/partners/LevelPartners.h"
#include "gameplay/level/LevelWinController.h"
#include "gameplay/level/WakeupItemController.h"

#include "shell/registry/UIManager.h"
#include "shell/registry/ManagerControllers.h"

#include <framework/A.h>
#include <platform/core/Engine.h>
#include <platform/core/GameObject.h>
#include <platform/data/FieldVisitor.h>

#include <string>

using namespace platform;

void TestFailController::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("SpeedSensitivity", SpeedSensitivity);
    aVisitor.Field("CountTestNoMoveIteration", CountTestNoMoveIteration);
    aVisitor.Field("LevelOverTimeLimit", LevelOverTimeLimit);
    aVisitor.Field("Log", Log);
    aVisitor.Field("Stopwatch", Stopwatch);
}

void TestFailController::Activate()
{
    // A level overrides the step count only with a positive value; 0 or no settings keeps the
    // component's own.
    if (LevelSettings* settings = LevelSettings::Find(); settings && settings->CountTestNoMoveIteration > 0)
        CountTestNoMoveIteration = settings->CountTestNoMoveIteration;
    _drawController = FindDrawController();
    _wakeupItemController = FindWakeupItemController();
    if (DrawController* draw = _drawController.Get())
        _onAllLines = draw->EventAllLinesCreated.Subscribe(this, [this] { IsNeedTestFail(); });
    if (WakeupItemController* wakeup = _wakeupItemController.Get())
        _onWakeuped = wakeup->EventItemWakeuped.Subscribe(this, [this] { IsNeedTestFail(); });
    SubscribeReset();
}

DrawController* TestFailController::FindDrawController() const
{
    return ManagerControllers::GetController<DrawController>();
}

WakeupItemController* TestFailController::FindWakeupItemController() const
{
    return ManagerControllers::GetController<WakeupItemController>();
}

void TestFailController::SubscribeReset()
{
    _ingame = LevelPartners::Hud();
    if (_ingame)
    {
        _onReset = _ingame->EventResetPressed().Subscribe(this, [this] { OnEventResetPressed(); });
        // With paid ink the line count never runs out; the ink does.
        _inkOver = _ingame->EventInkOver();
        if (_inkOver)
            _onInkOver = _inkOver->Subscribe(this, [this] { IsNeedTestFail(); });
    }
}

// On destruction the HUD may have gone first, so _ingame may point to nothing. In the other case
// the call comes from the HUD's own restart event, so the HUD is there and the handle can be
// dropped directly.
void TestFailController::UnsubscribeReset(bool aOnDestroy)
{
    if (!aOnDestroy)
    {
        if (_ingame)
            _ingame->EventResetPressed().Unsubscribe(_onReset);
        return;
    }
    // Asked quietly: when the game quits, the boot scene (its UIManager and the HUD with it) goes before
    // the level, and a HUD that is gone holds no subscription to leave.
    UIManager* ui = UIManager::Current();
    // Compares the stored pointer with the HUD registered now before anything is called through
    // it. The order of the conditions matters: _ingame must not be used until the comparison has
    // held.
    if (_ingame && ui && ui->FindController<ILevelHud>() == _ingame)
    {
        if (_onReset)
            _ingame->EventResetPressed().Unsubscribe(_onReset);
        if (_inkOver && _onInkOver && _ingame->EventInkOver() == _inkOver)
            _inkOver->Unsubscribe(_onInkOver);
    }
}

void TestFailController::ActivateWin()
{
    if (LevelWinController* win = ManagerControllers::GetController<LevelWinController>())
        win->Activate();
}

void TestFailController::ActivateFail()
{
    if (LevelFailController* fail = ManagerControllers::GetController<LevelFailController>())
        fail->Activate();
}

void TestFailController::OnDestroy()
{
    UnsubscribeReset(true);
}

// Drops only the events that can begin the test. The restart subscription stays, so a press can
// still stop a test that is running.
void TestFailController::Unsubscribe()
{
    if (DrawController* draw = _drawController.Get())
        draw->EventAllLinesCreated.Unsubscribe(_onAllLines);
    if (WakeupItemController* wakeup = _wakeupItemController.Get())
        wakeup->EventItemWakeuped.Unsubscribe(_onWakeuped);
    _onAllLines = _onWakeuped = 0;
    UIManager* ui = UIManager::Current();
    if (_inkOver && _onInkOver && _ingame && ui && ui->FindController<ILevelHud>() == _ingame &&
        _ingame->EventInkOver() == _inkOver)
        _inkOver->Unsubscribe(_onInkOver);
    // Cleared handles tell UnsubscribeReset that the ink subscription is already gone when the
    // object is destroyed later.
    _onInkOver = 0;
    _inkOver = nullptr;
}

void TestFailController::IsNeedTestFail()
{
    // The begin happens once; later events must not take a new snapshot or restart the count.
    if (_levelGameplayOver)
        return;
    const LevelSettings* settings = LevelSettings::Find();
    const int sleeping = _wakeupItemController ? _wakeupItemController->GetSleepingItemCount() : 0;
    const int drawCount = _drawController ? _drawController->DrawCount : 0;
    // A missing controller counts as 0 left. With no lines left and 2 items asleep, the test
    // begins only if TestLevelOverAfterDraw is set; without either setting both numbers must reach
    // 0.
    const bool begin = (settings && settings->TestLevelOverIfAllWakeuped && sleeping <= 0) ||
                       (settings && settings->TestLevelOverAfterDraw && drawCount <= 0) ||
                       (drawCount <= 0 && sleeping <= 0);
    if (begin)
        PrepareMoveDetectItems();
}

void TestFailController::PrepareMoveDetectItems()
{
    // Must be set before StartTestLevelFail below, which returns at once while this flag is false.
    _levelGameplayOver = true;
    Unsubscribe();
    _moveDetectItems.clear();
    for (ISpeedDetectItem* item : gameObject().engine().FindObjectsOfType<ISpeedDetectItem>())
        if (!item->IsIgnorTestSpeed())
            _moveDetectItems.emplace_back(item);
    // The last target egg may already have died with the good eggs alive: the level is won, and the test
    // only waits for the new snapshot to settle before showing it.
    if (_testWinLevel)
        StartTestLevelWin();
    else
        StartTestLevelFail();
}

// Also restarts a running test: the quiet steps go back to 0 and the time limit starts anew.
// Before the begin, or once the level counts as won, it changes nothing.
void TestFailController::StartTestLevelFail()
{
    if (!_levelGameplayOver || _testWinLevel)
        return;
    StopTestLevelOver();
    _testWinLevel = false;
    _currentNoMoveDetectIteration = 0;
    _testingMaxSpeed = true;
    StartRoutine(TimeLimit());
}

// Does not need the begin check, so it may run before any snapshot exists. The highest speed is
// then 0, which counts as quiet under a positive SpeedSensitivity, and the win follows after the
// required steps.
void TestFailController::StartTestLevelWin()
{
    StopTestLevelOver();
    _currentNoMoveDetectIteration = 0;
    _testWinLevel = true;
    _testingMaxSpeed = true;
    StartRoutine(TimeLimit());
}

void TestFailController::StopTestLevelOver()
{
    _testingMaxSpeed = false;
    // Ends the running TimeLimit; without this an old limit would cut a restarted test short.
    StopAllRoutines();
    if (platform::GameObject* stopwatch = Stopwatch.Get())
        stopwatch->SetActive(false);
}

Routine TestFailController::TimeLimit()
{
    co_await Wait::Seconds(LevelOverTimeLimit);
    LevelOver();
}

void TestFailController::FixedUpdate()
{
    if (!_testingMaxSpeed)
        return;
    float max = 0.0f;
    for (const Ref<ISpeedDetectItem>& entry : _moveDetectItems)
    {
        ISpeedDetectItem* item = entry.Get();
        // An item destroyed since the snapshot leaves an empty Ref and no longer holds up the
        // test.
        if (!item)
            continue;
        const float v = item->GetVelocity();
        if (v > max)
        {
            if (Log)
                A::Log("TestFailController speed=" + std::to_string(v) + "  maxSpeed=" + std::to_string(max) +
                       "   item=" + (dynamic_cast<Component*>(item) ? dynamic_cast<Component*>(item)->Path() : ""));
            max = v;
        }
    }
    if (Log)
        A::Log("TestFailController maxSpeed=" + std::to_string(max) + "  SpeedSensitivity=" +
               std::to_string(SpeedSensitivity) + "  _currentNoMoveDetectIteration=" +
               std::to_string(_currentNoMoveDetectIteration));
    // Quiet steps must be consecutive. With the defaults 0.1 and 60, 59 steps at 0.05 followed by
    // one at 0.2 bring the count back to 0. A speed of exactly 0.1 still counts as movement.
    if (max < SpeedSensitivity)
    {
        ++_currentNoMoveDetectIteration;
        if (_currentNoMoveDetectIteration >= CountTestNoMoveIteration)
        {
            _testingMaxSpeed = false;
            // After a restart press the level is about to be replaced, so coming to rest must not
            // end it as well.
            if (!_hasReset)
                LevelOver();
        }
    }
    else
        _currentNoMoveDetectIteration = 0;
}

void TestFailController::LevelOver()
{
    // Stops both the sampling and the time limit before an edge is called, so the one that lost
    // the race cannot end the level a second time.
    StopTestLevelOver();
    if (_testWinLevel)
        ActivateWin();
    else
        ActivateFail();
}

void TestFailController::OnEventResetPressed()
{
    UnsubscribeReset(false);
    // The zero handle keeps OnDestroy from unsubscribing again.
    _onReset = 0;
    _hasReset = true;
    StopTestLevelOver();
}
