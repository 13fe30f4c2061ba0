/*
 * Runs a level in which balls entering a balloon count down to a win. AirBall::OnTriggerEnter
 * swallows an active ball, grows the balloon, lowers the counter and raises events;
 * AirBallController hears them and decides the outcome. The first ball starts a wait counter that
 * FixedUpdate advances and later balls set back to 0. A full balloon asks the level flow for a
 * win, a wait that runs out asks it for a fail, and both paths unsubscribe first, so a late ball
 * cannot change the result. The balloon's Start must run before balls arrive, since it loads the
 * counter.
 */
#include "actors/balls/AirBall.h"

#include "actors/balls/BallItems.h"
#include "actors/balls/Tubes.h"
#include "actors/base/IBallLevelFlow.h"
#include "actors/movers/CameraMover.h"
#include "actors/movers/MoveUpPerformer.h"
#include "shell/registry/ManagerControllers.h"
#include "shell/timing/Delay.h"

#include <framework/ZilCameraShake.h>
#include <platform/core/Engine.h>
#include <platform/core/GameObject.h>
#include <platform/core/Log.h>
#include <platform/data/FieldVisitor.h>
#include <platform/physics/Collider.h>
#include <platform/render/Camera.h>
#include <platform/ui/Graphic.h>

#include <cstdlib>
#include <string>

using namespace platform;

void AirBall::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("koefScale", koefScale);
    aVisitor.Field("CountNeed", CountNeed);
    aVisitor.Field("ShowOverCount", ShowOverCount);
    aVisitor.Field("Balloon", Balloon);
    aVisitor.Field("CountText", CountText);
}

void AirBall::Start()
{
    _counter = CountNeed;
    ShowCount();
    _moveUpPerformer.Reset(GetComponent<MoveUpPerformer>());
}

void AirBall::StartMoveUp()
{
    if (MoveUpPerformer* mover = _moveUpPerformer.Get())
    {
        mover->Initialize();
        mover->StartMove();
    }
}

void AirBall::ShowCount()
{
    Text* text = CountText.Get();
    if (text == nullptr)
        return;
    // With CountNeed 50 the fiftieth ball shows 0. Three more bring the counter to -3, shown as
    // +3, or as an empty text when ShowOverCount is off.
    if (_counter >= 0)
        text->SetText(std::to_string(_counter));
    else
        text->SetText(ShowOverCount ? "+" + std::to_string(std::abs(_counter)) : std::string());
}

void AirBall::OnTriggerEnter(Collider& aOther)
{
    // A ball already switched off is passed over, so one reported twice in a step is counted once.
    auto* ball = aOther.gameObject().GetComponent<BaseBallItem>();
    if (ball == nullptr || !ball->gameObject().activeSelf())
        return;
    // A ball of scale 2 with koefScale 0.01 gives s = 0.02: the balloon's scale grows by 0.02 in x
    // and y, and it rises by 0.01 to offset the half of the growth that goes downwards.
    const float s = ball->transform().localScale().x * koefScale;
    if (Transform* balloon = Balloon.Get())
    {
        Vector3 scale = balloon->localScale();
        scale.x += s;
        scale.y += s;
        balloon->SetLocalScale(scale);
        Vector3 position = balloon->position();
        position.y += s * 0.5f;
        balloon->SetPosition(position);
    }
    --_counter;
    // The counter passes through 0 once and then turns negative, so the colour change and
    // EventFull belong to a single ball.
    if (_counter == 0)
        if (Text* text = CountText.Get())
            text->color = Color(0, 1, 0, 1);
    ShowCount();
    ball->gameObject().SetActive(false);
    if (_counter == 0)
        EventFull.Raise();
    // EventFull has already gone out here. With CountNeed 1 the controller has unsubscribed by
    // now, so this ball starts no fail wait.
    if (!_hasTriggered)
    {
        _hasTriggered = true;
        Transform* balloon = Balloon.Get();
        if (CameraMover* mover = balloon ? balloon->gameObject().GetComponent<CameraMover>() : nullptr)
            mover->Activate();
        EventFirstTriggered.Raise();
    }
    EventTriggered.Raise();
}

void AirBallController::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("FailWaitFrames", FailWaitFrames);
    aVisitor.Field("DelayAllDeactivate", DelayAllDeactivate);
}

void AirBallController::Activate()
{
    ActiveObject::Activate();
    // Has to come before _airBall changes, or the subscriptions on the earlier balloon could no
    // longer be found and removed.
    Unsubscribe();
    _airBall.Reset(FindObjectOfType<AirBall>());
    AirBall* ball = _airBall.Get();
    if (ball == nullptr)
    {
        LogError("actors", "AirBallController: the level has no balloon; nothing ends it");
        return;
    }
    ball->EventFirstTriggered.Subscribe(this, [this] { OnFirst(); });
    ball->EventTriggered.Subscribe(this, [this] { _failWaitCounter = 0; });
    ball->EventFull.Subscribe(this, [this] {
        Unsubscribe();
        _startWaitFail = false;
        if (IBallLevelFlow* flow = FindBallLevelFlow("AirBallController"))
            flow->ActivateLevelWin();
    });
}

void AirBallController::StartAiballUp()
{
    if (AirBall* ball = _airBall.Get())
        ball->StartMoveUp();
}

void AirBallController::OnFirst()
{
    if (AirBall* ball = _airBall.Get())
        ball->EventFirstTriggered.Unsubscribe(this);
    Delay::Second(*this, DelayAllDeactivate, [this] { SwitchTubesOff(); });
    _failWaitCounter = 0;
    _startWaitFail = true;
}

void AirBallController::SwitchTubesOff()
{
    if (TubeController* tubes = ManagerControllers::GetController<TubeController>())
        tubes->Deactivate();
    for (Cup* cup : FindObjectsOfType<Cup>())
        cup->Deactivate();
}

void AirBallController::FixedUpdate()
{
    if (!_startWaitFail)
        return;
    // With FailWaitFrames 120, the 120th step in a row without a ball passes this test. The count
    // is at least 1 here, so a limit of 0 never matches.
    if (++_failWaitCounter != FailWaitFrames)
        return;
    if (Camera* camera = Camera::main())
        if (ZilCameraShake* shake = camera->GetComponent<ZilCameraShake>())
            shake->CancelShake();
    Unsubscribe();
    _startWaitFail = false;
    if (IBallLevelFlow* flow = FindBallLevelFlow("AirBallController"))
        flow->ActivateLevelFail();
}

void AirBallController::Unsubscribe()
{
    if (AirBall* ball = _airBall.Get())
    {
        ball->EventFirstTriggered.Unsubscribe(this);
        ball->EventTriggered.Unsubscribe(this);
        ball->EventFull.Unsubscribe(this);
    }
}

void AirBallController::OnDestroy()
{
    // The callbacks capture this, so they must leave the balloon before the controller is gone.
    Unsubscribe();
}
