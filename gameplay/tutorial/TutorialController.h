// TutorialController: a level's scripted tutorial, a list of steps. Each step shows its object after
// startDelay seconds (game time), lets the player either draw or wake items meanwhile, hides on its
// EventToHide and ends on its EventToOver (game events of the drawing and wake-up controllers); then the
// next step shows. After the last step EventOver is raised and input stays as the last step left it.
//
// Initialize (the level start edge) shows it when the consecutive fails reach the threshold (a
// CountFailsToShow of 0 or less: every start; above 0: the remote CountFailsShowHint, 15 by default),
// except on the last level of the list, or after one fail on levels 3 and 9 with OptimizedLevels. A hint
// (the HUD sets the fails to kHintFails) shows it on every level. Otherwise drawing and waking are allowed.
#pragma once

#include "gameplay/partners/ILevelTutorial.h"

#include <platform/core/Behaviour.h>
#include <platform/core/Event.h>
#include <platform/core/GameObject.h>
#include <platform/core/Ref.h>

#include <utility>
#include <vector>

class DrawController;
class WakeupItemController;

enum class TutorialEventId
{
    Empty = 0,
    DrawStart = 1,
    DrawOver = 2,
    AllDrawsOver = 3,
    DrawlineTriggered = 4,
    Wakeup = 5,
    AllWakeuped = 6,
    CoreLaunched = 7,
};

struct TutotialItem
{
    platform::Ref<platform::GameObject> tutorial;
    float startDelay = 0.0f;
    TutorialEventId EventToHide = TutorialEventId::Empty;
    TutorialEventId EventToOver = TutorialEventId::Empty;

    void VisitFields(platform::FieldVisitor& aVisitor);
};

class TutorialController : public platform::Behaviour, public ILevelTutorial
{
public:
    // The fail count the hint button sets: the reloaded level shows its tutorial.
    static constexpr int kHintFails = kHintFailCount;

    platform::Event<> EventOver;
    platform::Event<> EventShowTutorial;
    platform::Event<> EventHideTutorial;
    int CountFailsToShow = 0;
    std::vector<::TutotialItem> TutotialItem;

    bool Showing() const override { return _showing; }
    int StepsLeft() const { return static_cast<int>(TutotialItem.size()); }
    // The step object is visible (its start delay has passed).
    bool StepVisible() const { return _stepVisible; }

    void Initialize() override;
    void Show() override;
    void Hide();

    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

    // Whether the tutorial shows at a level start.
    static bool ShouldShow(int aThreshold, int aFails, int aLevelNumber, int aTotalLevels, int aOptimizedLevels);

private:
    struct Sub
    {
        platform::Ref<platform::Component> source;
        platform::Event<>* event = nullptr;
        platform::EventSubscription id = 0;
    };
    // The source event of an id and the component that owns it (null for none).
    std::pair<platform::Component*, platform::Event<>*> Source(TutorialEventId aId);
    void Listen(TutorialEventId aId, std::vector<Sub>& aSubs, void (TutorialController::*aHandler)());
    void Unlisten(std::vector<Sub>& aSubs);
    void UnlistenAll();
    void OnEventHide();
    void OnEventNextHint();
    void AllowInput(bool aDraw, bool aWake);

    bool _showing = false;
    bool _stepVisible = false;
    bool _allowDraw = true;
    DrawController* _drawController = nullptr;
    WakeupItemController* _wakeupItemController = nullptr;
    std::vector<Sub> _hideSubs;
    std::vector<Sub> _nextSubs;
};
