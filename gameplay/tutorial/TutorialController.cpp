/*
 * Runs the step list as a queue whose front is the current step. Initialize decides whether to
 * call Show; Show subscribes to the front step's two events, closes input and starts the delay
 * that reveals the step. OnEventHide only conceals the step, while OnEventNextHint removes it and
 * calls Show again, until the empty list raises EventOver. Hide and over subscriptions live in
 * separate lists so that one can be dropped without the other.
 */
#include "gameplay/tutorial/TutorialController.h"

#include "gameplay/shooting/ShootController.h"

#include "gameplay/draw/DrawController.h"
#include "gameplay/level/LevelFailController.h"
#include "gameplay/level/WakeupItemController.h"
#include "shell/config/GameConfig.h"
#include "shell/presets/GameData.h"
#include "shell/save/SaveBox.h"
#include "shell/timing/Delay.h"
#include "shell/registry/ManagerControllers.h"

#include <platform/data/FieldVisitor.h>

using namespace platform;

namespace
{
// Text names for the two event fields of a step, passed to the visitor in VisitFields. A new id
// needs an entry here and, to have any effect, a case in Source.
const EnumEntry<TutorialEventId> kEventNames[] = {
    {"Empty", TutorialEventId::Empty},
    {"DrawStart", TutorialEventId::DrawStart},
    {"DrawOver", TutorialEventId::DrawOver},
    {"AllDrawsOver", TutorialEventId::AllDrawsOver},
    {"DrawlineTriggered", TutorialEventId::DrawlineTriggered},
    {"Wakeup", TutorialEventId::Wakeup},
    {"AllWakeuped", TutorialEventId::AllWakeuped},
    {"CoreLaunched", TutorialEventId::CoreLaunched},
};

// True for the events a player does not cause by drawing. One such id in either field of a step is
// enough: hide on DrawStart with over on Wakeup keeps drawing closed and opens waking.
bool ClosesDrawing(TutorialEventId aId)
{
    return aId == TutorialEventId::Wakeup || aId == TutorialEventId::AllWakeuped || aId == TutorialEventId::CoreLaunched;
}
} // namespace

void TutotialItem::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("tutorial", tutorial);
    aVisitor.Field("startDelay", startDelay);
    aVisitor.Field("EventToHide", EventToHide, kEventNames);
    aVisitor.Field("EventToOver", EventToOver, kEventNames);
}

// Level numbers count from 1. With threshold 0, no fails and level 5 of 20, 0 >= 0 and 5 < 20 show
// it; on level 20 of 20 the second test fails.
bool TutorialController::ShouldShow(int aThreshold, int aFails, int aLevelNumber, int aTotalLevels,
                                    int aOptimizedLevels)
{
    if (aFails >= kHintFails)
        return true; // a granted hint always shows, the last level of the list included
    if (aFails >= aThreshold && aLevelNumber < aTotalLevels)
        return true;
    // Independent of the threshold: one fail on level 3 or 9 is enough when aOptimizedLevels is
    // positive.
    return aFails >= 1 && aOptimizedLevels > 0 && (aLevelNumber == 3 || aLevelNumber == 9);
}

void TutorialController::Initialize()
{
    _drawController = ManagerControllers::GetController<DrawController>();
    _wakeupItemController = ManagerControllers::GetController<WakeupItemController>();
    _showing = false;
    _stepVisible = false;
    for (auto& item : TutotialItem)
        if (GameObject* step = item.tutorial.Get())
            step->SetActive(false);
    // Only a positive value is replaced, so a scene value of 0 or less keeps its meaning of
    // showing at every start.
    if (CountFailsToShow > 0)
        CountFailsToShow = GameConfig::Current().CountFailsShowHint;
    const int threshold = CountFailsToShow;
    const int levelNumber = SaveBoxLoader::Load().levelIndex + 1;
    if (ShouldShow(threshold, LevelFailController::CountFailRecurring, levelNumber, GameData::TotalLevels(),
                   GameConfig::Current().OptimizedLevels))
        Show();
    else
        AllowInput(true, true);
}

// A controller that was not found is skipped, so a level with only one of the two still works.
void TutorialController::AllowInput(bool aDraw, bool aWake)
{
    if (_drawController)
        _drawController->SetAllowlDraw(aDraw);
    if (_wakeupItemController)
        _wakeupItemController->SetAllowWakeup(aWake);
}

// The event is a member of the returned component, so its pointer is valid only while that
// component lives. Listen stores both for this reason.
std::pair<Component*, Event<>*> TutorialController::Source(TutorialEventId aId)
{
    DrawController* draw = _drawController;
    WakeupItemController* wake = _wakeupItemController;
    switch (aId)
    {
    case TutorialEventId::DrawStart:
        return {draw, draw ? &draw->EventLineStartDraw : nullptr};
    case TutorialEventId::DrawOver:
        return {draw, draw ? &draw->EventLineCreated : nullptr};
    case TutorialEventId::AllDrawsOver:
        return {draw, draw ? &draw->EventAllLinesCreated : nullptr};
    case TutorialEventId::Wakeup:
        return {wake, wake ? &wake->EventItemWakeuped : nullptr};
    case TutorialEventId::AllWakeuped:
        return {wake, wake ? &wake->EventAllItemWakeuped : nullptr};
    case TutorialEventId::CoreLaunched:
    {
        ShootController* shoot = ManagerControllers::GetController<ShootController>();
        return {shoot, shoot ? &shoot->EventShoot : nullptr};
    }
    default:
        return {nullptr, nullptr}; // Empty, DrawlineTriggered
    }
}

// An id without an event adds no subscription, so a step whose EventToOver is Empty is not ended
// by an event.
void TutorialController::Listen(TutorialEventId aId, std::vector<Sub>& aSubs, void (TutorialController::*aHandler)())
{
    auto [owner, event] = Source(aId);
    if (!event)
        return;
    // The id is kept because both handlers of a step can sit on the same event under the same
    // owner; removing by id takes off just one of them.
    const EventSubscription id = event->Subscribe(this, [this, aHandler] { (this->*aHandler)(); });
    aSubs.push_back({Ref<Component>(owner), event, id});
}

void TutorialController::Unlisten(std::vector<Sub>& aSubs)
{
    for (Sub& sub : aSubs)
        if (sub.source.IsAlive())
            sub.event->Unsubscribe(sub.id);
    aSubs.clear();
}

void TutorialController::UnlistenAll()
{
    Unlisten(_hideSubs);
    Unlisten(_nextSubs);
}

void TutorialController::Show()
{
    if (TutotialItem.empty())
    {
        _showing = false;
        EventOver.Raise();
        return;
    }
    if (!_drawController)
        _drawController = ManagerControllers::GetController<DrawController>();
    if (!_wakeupItemController)
        _wakeupItemController = ManagerControllers::GetController<WakeupItemController>();
    gameObject().SetActive(true);
    _showing = true;
    _stepVisible = false;
    // The previous step may have ended before its hide event or its delay came. Its leftovers must
    // go first, or they would act on the new front step.
    UnlistenAll();
    StopAllRoutines();
    const ::TutotialItem& step = TutotialItem.front();
    _allowDraw = !(ClosesDrawing(step.EventToHide) || ClosesDrawing(step.EventToOver));
    Listen(step.EventToHide, _hideSubs, &TutorialController::OnEventHide);
    Listen(step.EventToOver, _nextSubs, &TutorialController::OnEventNextHint);
    // Both inputs stay closed during the delay; afterwards exactly one opens, drawing or waking,
    // according to _allowDraw.
    AllowInput(false, false);
    Delay::Second(*this, step.startDelay, [this] {
        if (TutotialItem.empty())
            return;
        AllowInput(_allowDraw, !_allowDraw);
        if (GameObject* object = TutotialItem.front().tutorial.Get())
        {
            // Off and on again, so an object that is already active is activated afresh.
            object->SetActive(false);
            object->SetActive(true);
        }
        // Set before the raise, so listeners of EventShowTutorial already read StepVisible() as
        // true.
        _stepVisible = true;
        EventShowTutorial.Raise();
    });
}

// The step stays at the front of the list, waiting for its over event. Dropping the hide
// subscriptions limits EventHideTutorial to one raise per step.
void TutorialController::OnEventHide()
{
    if (TutotialItem.empty())
        return;
    if (GameObject* object = TutotialItem.front().tutorial.Get())
        object->SetActive(false);
    _stepVisible = false;
    Unlisten(_hideSubs);
    EventHideTutorial.Raise();
}

void TutorialController::OnEventNextHint()
{
    // The source event is being raised: taking its listeners off now is safe for the event (it copies its
    // handler list per raise), and the next step subscribes afresh.
    Unlisten(_nextSubs);
    if (TutotialItem.empty())
        return;
    if (GameObject* object = TutotialItem.front().tutorial.Get())
        object->SetActive(false);
    _stepVisible = false;
    // Removed before Show, which takes the front as the current step. EventHideTutorial is not
    // raised on this path.
    TutotialItem.erase(TutotialItem.begin());
    Show();
}

// Switches only the object off; the step list, the subscriptions and _showing stay as they are,
// and Show switches it on again.
void TutorialController::Hide()
{
    gameObject().SetActive(false);
}

void TutorialController::OnDestroy()
{
    UnlistenAll();
}

void TutorialController::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("CountFailsToShow", CountFailsToShow);
    aVisitor.Field("TutotialItem", TutotialItem);
}
