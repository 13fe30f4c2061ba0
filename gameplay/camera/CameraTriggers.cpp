/*
 * Turns physics entries into camera moves. OnTriggerEnter filters the collider by the ball
 * component on its object and passes it to the public BubbleEntered or BallEntered, which hold the
 * arming checks, so those can also be called without a collision. The bubble triggers hand the
 * move to a CameraMover on their own object, while the counting trigger tweens the main camera
 * itself.
 */
#include "gameplay/camera/CameraTriggers.h"

#include "actors/balls/BallItems.h"
#include "actors/movers/CameraMover.h"

#include <framework/A.h>
#include <platform/core/GameObject.h>
#include <platform/core/Time.h>
#include <platform/data/FieldVisitor.h>
#include <platform/physics/Collider.h>
#include <platform/render/Camera.h>
#include <platform/render/MeshRenderer.h>
#include <platform/tween/TweenShortcuts.h>

using namespace platform;

namespace
{
bool IsBall(const Collider& aOther)
{
    return aOther.gameObject().GetComponent<BaseBallItem>() != nullptr;
}

bool IsBubble(const Collider& aOther)
{
    return aOther.gameObject().GetComponent<BubbleItem>() != nullptr;
}

void HideMesh(const Component& aOwner)
{
    if (MeshRenderer* mesh = aOwner.GetComponent<MeshRenderer>())
        mesh->SetEnabled(false);
}

void ActivateMover(const Component& aOwner, CameraMover* aMover)
{
    // A missing mover only logs a warning. The caller has already marked itself as fired, so the
    // trigger stays spent.
    if (aMover)
        aMover->Activate();
    else
        A::Warning("`" + aOwner.gameObject().name() + "` has no CameraMover to start", "[CameraTrigger]");
}
} // namespace

void CamMoveTrigger::Start()
{
    HideMesh(*this);
}

void CamMoveTrigger::OnTriggerEnter(Collider& aOther)
{
    if (IsBubble(aOther))
        BubbleEntered();
}

void CamMoveTrigger::BubbleEntered()
{
    if (_isActive)
        return;
    // Set before the mover starts and not cleared in this class, so a second bubble stops at the
    // check above.
    _isActive = true;
    ActivateMover(*this, GetComponent<CameraMover>());
}

void AreaCameraMove::Start()
{
    // Both Refs are filled before arming, because Deactivate needs the collider and BubbleEntered
    // the mover.
    _collider.Reset(GetComponent<Collider>());
    _cameraMover.Reset(GetComponent<CameraMover>());
    Activate();
}

void AreaCameraMove::OnTriggerEnter(Collider& aOther)
{
    if (IsBubble(aOther))
        BubbleEntered();
}

void AreaCameraMove::BubbleEntered()
{
    if (!IsActive())
        return;
    Deactivate();
    ActivateMover(*this, _cameraMover.Get());
}

void AreaCameraMove::Deactivate()
{
    ActiveObject::Deactivate();
    if (Collider* collider = _collider.Get())
        collider->SetEnabled(false);
}

void MoveCameraTrigger::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("MinTriggeredCount", MinTriggeredCount);
    aVisitor.Field("MinTimeBetween", MinTimeBetween);
    aVisitor.Field("YCamPosition", YCamPosition);
}

void MoveCameraTrigger::Start()
{
    HideMesh(*this);
    Activate();
}

void MoveCameraTrigger::Activate()
{
    _isActive = true;
    _triggeredCount = 0;
    gameObject().SetActive(true);
}

void MoveCameraTrigger::Deactivate()
{
    _isActive = false;
    gameObject().SetActive(false);
}

void MoveCameraTrigger::OnTriggerEnter(Collider& aOther)
{
    if (IsBall(aOther))
        BallEntered();
}

void MoveCameraTrigger::BallEntered()
{
    if (!_isActive)
        return;
    const float now = Time::time();
    // The gap runs from the previous entry, not the first. With a count of 3 and 0.5 s, entries at
    // 1.0, 1.4 and 1.8 fire on the third; at 1.0, 1.4 and 2.0 the last gap is 0.6, so the third
    // entry counts as 1.
    if (now - _lastTimeTriggered > MinTimeBetween)
        _triggeredCount = 0;
    _lastTimeTriggered = now;
    ++_triggeredCount;
    if (_triggeredCount < MinTriggeredCount)
        return;
    // Without a main camera there is no tween, but the event is still raised and the trigger still
    // switches off.
    if (Camera* camera = Camera::main())
    {
        // x and z are taken at the moment of firing, so the tween's end point differs from the
        // camera's place in y alone.
        Vector3 target = camera->transform().position();
        target.y = YCamPosition;
        DoMove(camera->transform(), target, 1.0f).SetEase(Ease::InOutFlash);
    }
    EventTriggered.Raise();
    Deactivate();
}
