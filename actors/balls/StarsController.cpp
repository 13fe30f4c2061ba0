/*
 * Turns balls caught by a basket into a display: stars that end the level, or a bar that only
 * reports. In Start each controller takes its target from the level's emitter and joins the static
 * basket event. From then on a catch, through that event or its own trigger, runs CatchBall, which
 * compares the count with the target and drives the view. At the target the controller leaves the
 * event; OnDestroy calls the same Unsubscribe for a count that never got there. The views hold
 * display state alone and need Initialize before they can show a count.
 */
#include "actors/balls/StarsController.h"

#include "actors/balls/BallCar.h"
#include "actors/balls/BallItems.h"
#include "actors/balls/BallsGenerator.h"
#include "actors/base/IBallLevelFlow.h"

#include <platform/core/Engine.h>
#include <platform/core/Log.h>
#include <platform/core/GameObject.h>
#include <platform/data/FieldVisitor.h>
#include <platform/data/ReferenceSlot.h>
#include <platform/physics/Collider.h>

#include <algorithm>

using namespace platform;

namespace
{
// FinishLevel waits this long three times, so the win edge opens 1.5 s after the last star.
constexpr float kEndStepSeconds = 0.5f;

// KoeffFull of the level's first emitter's pool, truncated; 0 without an emitter.
int TargetOf(float aKoeffFull)
{
    const BallsGenerator* emitter = FindObjectOfType<BallsGenerator>(true);
    if (emitter == nullptr)
    {
        LogWarning("actors", "ball counter: the level has no ball emitter; its target is 0");
        return 0;
    }
    // The cast drops the fraction: 0.85 of 50 balls is 42.5, so the target is 42.
    return static_cast<int>(aKoeffFull * static_cast<float>(emitter->CountItems));
}

// The basket and this counter take the caught balls as children: room for every ball of the pool up front.
void ReserveForCaughtBalls(Transform& aCounter)
{
    const BallsGenerator* emitter = FindObjectOfType<BallsGenerator>(true);
    if (emitter == nullptr)
        return;
    // The room is asked for on top of the children already there, since CountItems covers the
    // balls alone.
    aCounter.ReserveChildren(aCounter.childCount() + emitter->CountItems);
    for (BasketMarker* marker : FindObjectsOfType<BasketMarker>(true))
        if (Transform* basket = marker->transform().parent())
            basket->ReserveChildren(basket->childCount() + emitter->CountItems);
}

// The trigger path: the ball entering the basket, unless a basket surface caught it already.
BubbleItem* EnteringBall(Collider& aOther)
{
    BubbleItem* ball = aOther.gameObject().GetComponent<BubbleItem>();
    return ball != nullptr && !ball->InBasket() ? ball : nullptr;
}
} // namespace

// ---------------------------------------------------------------- StarsView

void StarsUIItem::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("Open", Open);
    aVisitor.Field("Close", Close);
    aVisitor.Field("OpenEffect", OpenEffect);
}

void StarsView::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("StarsUIItems", StarsUIItems);
}

void StarsView::Awake()
{
    Initialize();
}

void StarsView::Initialize()
{
    // Awake and ShowViewAtEndOfFrame both call this; the guard keeps the second call from closing
    // stars opened in between.
    if (_initialized)
        return;
    _initialized = true;
    _maxStars = static_cast<int>(StarsUIItems.size());
    ShowStars(0, 0.0f);
}

void StarsView::Activate()
{
    _isActive = true;
    gameObject().SetActive(true);
}

void StarsView::Deactivate()
{
    _isActive = false;
    gameObject().SetActive(false);
}

void StarsView::ShowStars(int aCountStars, float aDelay)
{
    // Until Initialize has set _maxStars the clamp gives 0. The count is stored before any delay,
    // so CountOpenedStars reports the new number at once, which CatchBall relies on.
    _countOpenedStars = std::clamp(aCountStars, 0, _maxStars);
    for (const StarsUIItem& item : StarsUIItems)
        ShowStar(item, false);
    if (aDelay > 0.0f && gameObject().activeInHierarchy())
    {
        // The lambda captures nothing and takes the view and the delay as arguments: arguments are
        // copied into the coroutine, while captures would be gone with the temporary lambda once
        // it is suspended. ShowOpened reads the count after the wait, so a later ShowStars call
        // decides what opens.
        StartRoutine([](StarsView* aView, float aSeconds) -> Routine {
            co_await Wait::Seconds(aSeconds);
            aView->ShowOpened();
        }(this, aDelay));
    }
    else
        ShowOpened();
}

void StarsView::ShowOpened()
{
    for (int i = 0; i < _maxStars; ++i)
        ShowStar(StarsUIItems[static_cast<std::size_t>(i)], i < _countOpenedStars);
}

void StarsView::ShowStar(const StarsUIItem& aItem, bool aIsOpen)
{
    if (GameObject* open = aItem.Open.Get())
        open->SetActive(aIsOpen);
    if (GameObject* close = aItem.Close.Get())
        close->SetActive(!aIsOpen);
    // Closing a star leaves its effect as it is; nothing here switches it off.
    if (aIsOpen)
        if (GameObject* effect = aItem.OpenEffect.Get())
            effect->SetActive(true);
}

// ---------------------------------------------------------------- StarsController

void StarsController::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("StarsView", View);
    aVisitor.Field("EmojiEffect", EmojiEffect);
    aVisitor.Field("Active", Active);
    aVisitor.Field("KoeffFull", KoeffFull);
    aVisitor.Field("BallsFirstRemove", BallsFirstRemove);
}

void StarsController::Start()
{
    _ballCar = GetComponent<BallCar>();
    if (Active)
    {
        // With a target of 42 the stars fall due at 31.5, 37.8 and 42, that is at the 32nd, 38th
        // and 42nd ball.
        const float target = static_cast<float>(TargetOf(KoeffFull));
        _treeCountStars = _countFull = target;
        _oneCountStars = 0.75f * target;
        _twoCountStars = 0.9f * target;
        _onBasket = BubbleItem::EventBasketCollision.Subscribe(this, [this] { CatchBall(); });
        ReserveForCaughtBalls(transform());
    }
    // A controller that is not Active still shows its view; it just never counts.
    StartRoutine(ShowViewAtEndOfFrame());
}

Routine StarsController::ShowViewAtEndOfFrame()
{
    co_await Wait::EndOfFrame();
    if (StarsView* view = View.Get())
    {
        view->Initialize();
        view->Activate();
    }
}

void StarsController::OnDestroy()
{
    Unsubscribe();
}

void StarsController::Unsubscribe()
{
    // 0 stands for no subscription, so a second call does nothing. The event is static and its
    // handler holds this, so it must be dropped before the component goes.
    if (_onBasket != 0)
        BubbleItem::EventBasketCollision.Unsubscribe(_onBasket);
    _onBasket = 0;
}

void StarsController::OnTriggerEnter(Collider& aOther)
{
    if (!Active)
        return;
    BubbleItem* ball = EnteringBall(aOther);
    if (ball == nullptr)
        return;
    if (--BallsFirstRemove > 0)
        ball->gameObject().SetActive(false);
    // A ball hidden just above still counts.
    CatchBall();
    ball->SetInBasket(&transform());
}

void StarsController::CatchBall()
{
    _currentBallsTaked += 1.0f;
    StarsView* view = View.Get();
    const int opened = view != nullptr ? view->CountOpenedStars() : 0;
    if (view != nullptr && opened == 0 && _currentBallsTaked >= _oneCountStars)
        view->ShowStars(1, 0.0f);
    // The count is read again because the step above may have just opened the first star: with a
    // target of 1 a single ball opens all three in a row.
    if (view != nullptr && view->CountOpenedStars() < 2 && _currentBallsTaked >= _twoCountStars)
        view->ShowStars(2, 0.0f);
    const int now = view != nullptr ? view->CountOpenedStars() : 0;
    // Without a view the count alone decides, so the level can still be won. With three stars
    // open, later catches end here.
    if (now > 2 || _currentBallsTaked < _treeCountStars)
        return;
    Unsubscribe();
    if (view != nullptr)
        view->ShowStars(3, 0.0f);
    // Balls still come in through the trigger after the event is left. With no view, or one with
    // fewer than three stars, they pass the test above again, and this flag keeps the ending from
    // starting twice.
    if (_finishing)
        return;
    _finishing = true;
    // The catch decides the level: nothing may fail it while the car gets ready to leave.
    if (IBallLevelFlow* flow = FindBallLevelFlow("StarsController"))
        flow->StopLevelForWin();
    StartRoutine(FinishLevel());
}

Routine StarsController::FinishLevel()
{
    co_await Wait::Seconds(kEndStepSeconds);
    if (GameObject* emoji = EmojiEffect.Get())
    {
        // Taken out of its parent first, so that it cannot ride off with the car in the next step.
        emoji->transform().SetParent(nullptr, true);
        emoji->SetActive(true);
    }
    co_await Wait::Seconds(kEndStepSeconds);
    // A basket without a BallCar skips this step and still wins at the usual time.
    if (BallCar* car = _ballCar.Get())
        car->GoAway();
    co_await Wait::Seconds(kEndStepSeconds);
    if (IBallLevelFlow* flow = FindBallLevelFlow("StarsController"))
        flow->ActivateLevelWin();
}

// ---------------------------------------------------------------- ProgressBarView

void ProgressBarView::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("Bar", Bar);
}

void ProgressBarView::Initialize(float aCountFull)
{
    _countFull = aCountFull;
    _countCur = 0.0f;
    // The full size and place are read once, since ShowFill overwrites them; a second Initialize
    // would otherwise take a shrunken bar for a full one.
    if (Transform* bar = Bar.Get(); bar && !_barTaken)
    {
        _barTaken = true;
        _barScale = bar->localScale();
        _barPosition = bar->localPosition();
    }
    ShowFill();
}

void ProgressBarView::Activate()
{
    _isActive = true;
    gameObject().SetActive(true);
}

void ProgressBarView::Deactivate()
{
    _isActive = false;
    gameObject().SetActive(false);
}

bool ProgressBarView::AddValue(float aCount)
{
    // The count may run past the target; only the drawing is clamped. With a target of 0 Fill
    // stays 0 and this never returns true.
    _countCur += aCount;
    ShowFill();
    return Fill() >= 1.0f;
}

void ProgressBarView::ShowFill()
{
    Transform* bar = Bar.Get();
    if (bar == nullptr || !_barTaken)
        return;
    const float fill = std::clamp(Fill(), 0.0f, 1.0f);
    Vector3 scale = _barScale;
    scale.x *= fill;
    bar->SetLocalScale(scale);
    Vector3 position = _barPosition;
    // Scaling works about the centre, so the bar moves left by half the width it lost. At full
    // scale 4 and fill 0.25 the scale is 1 and the shift 1.5: the left end stays 2 left of the old
    // centre.
    position.x -= 0.5f * _barScale.x * (1.0f - fill);
    bar->SetLocalPosition(position);
}

// ---------------------------------------------------------------- ProgressBarController

void ProgressBarController::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("ProgressView", ProgressView);
    aVisitor.Field("BallsFirstRemove", BallsFirstRemove);
    aVisitor.Field("FullEffect", FullEffect);
    aVisitor.Field("KoeffFull", KoeffFull);
    aVisitor.Field("Active", Active);
}

void ProgressBarController::Start()
{
    if (Active)
    {
        _countFull = TargetOf(KoeffFull);
        if (ProgressBarView* view = ProgressView.Get())
            view->Initialize(static_cast<float>(_countFull));
        _onBasket = BubbleItem::EventBasketCollision.Subscribe(this, [this] { CatchBall(); });
    }
    // The bar starts out hidden, and CatchBall shows it with the first ball. A controller that is
    // not Active hides it as well.
    StartRoutine(HideViewAtEndOfFrame());
}

Routine ProgressBarController::HideViewAtEndOfFrame()
{
    co_await Wait::EndOfFrame();
    if (ProgressBarView* view = ProgressView.Get())
        view->Deactivate();
}

void ProgressBarController::OnDestroy()
{
    Unsubscribe();
}

void ProgressBarController::Unsubscribe()
{
    if (_onBasket != 0)
        BubbleItem::EventBasketCollision.Unsubscribe(_onBasket);
    _onBasket = 0;
}

void ProgressBarController::OnTriggerEnter(Collider& aOther)
{
    if (!Active)
        return;
    BubbleItem* ball = EnteringBall(aOther);
    if (ball == nullptr)
        return;
    if (--BallsFirstRemove > 0)
        ball->gameObject().SetActive(false);
    CatchBall();
    ball->SetInBasket(&transform());
}

void ProgressBarController::CatchBall()
{
    ++_currentBallsTaked;
    ProgressBarView* view = ProgressView.Get();
    if (view != nullptr && _currentBallsTaked == 1)
        view->Activate();
    // Without a view the balls are still counted, but FullEffect and EventFull are never reached.
    if (view == nullptr || !view->AddValue(1.0f))
        return;
    Unsubscribe();
    if (GameObject* effect = FullEffect.Get())
        effect->SetActive(true);
    // Raised after the effect is switched on and before the bar is hidden, so handlers run with
    // the bar still up.
    EventFull.Raise();
    view->Deactivate();
}
