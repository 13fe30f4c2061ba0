/*
 * Shows a pointer hand that loops between its start place and the hint button. Show checks the
 * conditions, counts the showing in the save and subscribes the two events that end it. The loop
 * is a chain of completions: StartAnim moves the hand, the tap follows, and OnAnimationOver resets
 * the place and calls StartAnim again while _active holds. Hide clears _active, removes the
 * subscriptions and puts the view back as Initialize found it.
 */
#include "gameplay/tutorial/TutorialHintController.h"

#include "gameplay/draw/DrawController.h"
#include "gameplay/hints/HintSystem.h"
#include "gameplay/partners/ILevelTutorial.h"
#include "gameplay/level/LevelFailController.h"
#include "gameplay/partners/LevelPartners.h"
#include "shell/presets/GameData.h"
#include "shell/save/SaveBox.h"
#include "shell/timing/Delay.h"
#include "shell/registry/ManagerControllers.h"

#include <framework/A.h>
#include <platform/core/Engine.h>
#include <platform/tween/Tween.h>
#include <platform/tween/TweenShortcuts.h>

using namespace platform;

namespace
{
constexpr float kMoveSeconds = 1.0f;
constexpr float kClickSeconds = 0.25f;
} // namespace

// Zero or one earlier showing passes, which gives two in all. The fail count must be exactly 1, so
// a second fail in a row no longer qualifies.
bool TutorialHintController::MayShow(int aFreeHints, int aShowed, int aHintUsed, int aLevelNumber, int aTotalLevels,
                                     int aFails, bool aHintButtonActive, bool aTutorialShowing)
{
    return aFreeHints >= 1 && aShowed <= 1 && aHintUsed <= 0 && aLevelNumber <= aTotalLevels && aFails == 1 &&
           aHintButtonActive && !aTutorialShowing;
}

void TutorialHintController::Initialize()
{
    _view = gameObject().GetComponentInChildren<TutorialHintView>(true);
    if (TutorialHintView* view = _view.Get())
    {
        view->Hide();
        // Taken before any tween has moved the view, because each round and Hide return to it.
        _startViewPosition = view->gameObject().transform().position();
    }
    else
        A::Error("TutorialHintController: no TutorialHintView below " + gameObject().Path());
    gameObject().SetActive(true);
}

void TutorialHintController::Show()
{
    if (_active)
        return;
    const SaveBox box = SaveBoxLoader::Load();
    HintSystem* hint = FindObjectOfType<HintSystem>(true);
    ILevelTutorial* tutorial = LevelPartners::Tutorial();
    if (!MayShow(box.freeHintCount, box.countTutorButtonHintShowed, box.hintButtonUsed, box.levelIndex + 1,
                 GameData::TotalLevels(), LevelFailController::CountFailRecurring, hint && hint->Active(),
                 tutorial && tutorial->Showing()))
        return;
    TutorialHintView* view = _view.Get();
    if (!view)
        return;
    // Set and counted only after the view was found, so a missing view does not use up one of the
    // showings.
    _active = true;
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.countTutorButtonHintShowed += 1; });
    view->Show();
    _hintSystem = Ref<Component>(hint);
    // hint cannot be null here: a null one passes false as aHintButtonActive, and MayShow has then
    // already refused.
    hint->EventClicked.Subscribe(this, [this] { Hide(); });
    if (DrawController* draw = ManagerControllers::GetController<DrawController>())
    {
        _drawController = Ref<Component>(draw);
        draw->EventDrawPointCreated.Subscribe(this, [this] { Hide(); });
    }
    StartAnim();
}

void TutorialHintController::StartAnim()
{
    TutorialHintView* view = _view.Get();
    auto* hint = dynamic_cast<HintSystem*>(_hintSystem.Get());
    if (!view || !hint || !hint->ButtonHint.Get())
        return;
    // Read anew each round, so the hand follows a button that has moved. If the view or the button
    // is gone, the return above ends the loop.
    Vector3 target = hint->ButtonHint.Get()->transform().position();
    target.z = 0.0f;
    Transform& t = view->gameObject().transform();
    DoMove(t, target, kMoveSeconds).SetEase(Ease::InOutFlash).OnComplete([this] {
        // The tap: a quick press of the hand, then the loop starts again.
        if (TutorialHintView* v = _view.Get())
            DoScale(v->gameObject().transform(), 0.8f, kClickSeconds)
                .SetLoops(2, LoopType::Yoyo)
                .OnComplete([this] { OnAnimationOver(); });
    });
}

void TutorialHintController::OnAnimationOver()
{
    if (!_active)
        return;
    if (TutorialHintView* view = _view.Get())
    {
        Vector3 start = _startViewPosition;
        start.z = 0.0f;
        view->gameObject().transform().SetPosition(start);
    }
    StartAnim();
}

// Clearing the refs makes a repeated call harmless: OnDestroy after Hide finds both empty.
void TutorialHintController::Unsubscribe()
{
    if (auto* hint = dynamic_cast<HintSystem*>(_hintSystem.Get()))
        hint->EventClicked.Unsubscribe(this);
    if (auto* draw = dynamic_cast<DrawController*>(_drawController.Get()))
        draw->EventDrawPointCreated.Unsubscribe(this);
    _hintSystem = {};
    _drawController = {};
}

void TutorialHintController::Hide()
{
    if (!_active)
        return;
    _active = false;
    Unsubscribe();
    if (TutorialHintView* view = _view.Get())
    {
        // Tweens are stopped before scale and position are restored, or a running one would
        // overwrite them.
        Tweens::Kill(&view->gameObject().transform());
        view->gameObject().transform().SetLocalScale({1, 1, 1});
        view->gameObject().transform().SetPosition(_startViewPosition);
        view->Hide();
    }
}

void TutorialHintController::OnDestroy()
{
    Unsubscribe();
}
