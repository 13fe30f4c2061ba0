/*
 * Moves the main camera to a set height and reports the stages through EventMove. Activate fixes
 * the target and waits out PauseOnStart, BeginMove starts the tween, and the tween's completion
 * calls EndMove. Objects are switched off and drawn lines cleared at either end as the fields ask.
 */
#include "actors/movers/CameraMover.h"

#include "actors/base/EaseField.h"
#include "actors/base/ILastDrawClearer.h"
#include "actors/movers/ShakeTransform.h"
#include "shell/registry/ManagerControllers.h"
#include "shell/timing/Delay.h"

#include <framework/A.h>
#include <platform/data/FieldVisitor.h>
#include <platform/render/Camera.h>
#include <platform/tween/TweenShortcuts.h>

using namespace platform;

namespace
{
void ClearLastLine()
{
    if (ILastDrawClearer* clearer = ManagerControllers::GetController<ILastDrawClearer>())
        clearer->ClearLastDraw();
    else
        A::Warning("CameraMover: the level has no line containers to clear", "[CameraMover]");
}
} // namespace

void CameraMover::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("YCamPosition", YCamPosition);
    aVisitor.Field("Duration", Duration);
    aVisitor.Field("PauseOnStart", PauseOnStart);
    ActorFields::Ease(aVisitor, "Ease", Ease);
    aVisitor.Field("Enable", Enable);
    aVisitor.Field("LocationChange", LocationChange);
    aVisitor.Field("RemoveCurrentDrawOnStart", RemoveCurrentDrawOnStart);
    aVisitor.Field("RemoveCurrentDrawOnEnd", RemoveCurrentDrawOnEnd);
    aVisitor.Field("HideObjectsOnEnd", HideObjectsOnEnd);
    aVisitor.Field("DeactivateOnEnd", DeactivateOnEnd);
    aVisitor.Field("DeactivateOnStart", DeactivateOnStart);
}

void CameraMover::Activate()
{
    // The base activation happens even when the checks below call off the camera move.
    ActiveObject::Activate();
    // Written so that NaN fails too.
    if (!Enable || !(YCamPosition >= 0.0f))
        return;
    Camera* camera = Camera::main();
    if (!camera)
    {
        A::Warning("CameraMover on `" + gameObject().name() + "` finds no main camera", "[CameraMover]");
        return;
    }
    Vector3 target = camera->transform().position();
    // Just the height changes: a camera at (1, 0, -10) with YCamPosition 12 goes to (1, 12, -10).
    // x and z are those from before the pause.
    target.y = YCamPosition;
    if (RemoveCurrentDrawOnStart)
        ClearLastLine();
    Delay::Second(*this, PauseOnStart, [this, target] { BeginMove(target); });
}

void CameraMover::BeginMove(const Vector3& aTarget)
{
    for (const Ref<ActiveObject>& entry : DeactivateOnStart)
        if (ActiveObject* object = entry.Get())
            object->Deactivate();
    EventMove.Raise(CameraEventId::StartMove);
    // Looked up again, because the camera found in Activate may be gone after the pause.
    Camera* camera = Camera::main();
    if (!camera)
        return;
    // A shake half done would pull the camera back to where it stood; the move takes over from here.
    if (ShakeTransform* shaker = camera->GetComponent<ShakeTransform>())
        shaker->Stop();
    // The tween runs on the camera and can outlast this component, so its completion goes through
    // a handle.
    Ref<CameraMover> self(this);
    DoMove(camera->transform(), aTarget, Duration).SetEase(Ease).OnComplete([self] {
        if (CameraMover* mover = self.Get())
            mover->EndMove();
    });
    // Half of the time, not of the way: with Duration 2 it comes after 1 s, wherever the ease has
    // brought the camera.
    Delay::Second(*this, Duration * 0.5f, [this] { EventMove.Raise(CameraEventId::HalfMove); });
}

void CameraMover::EndMove()
{
    for (const Ref<GameObject>& entry : HideObjectsOnEnd)
        if (GameObject* object = entry.Get())
            object->SetActive(false);
    for (const Ref<ActiveObject>& entry : DeactivateOnEnd)
        if (ActiveObject* object = entry.Get())
            object->Deactivate();
    if (RemoveCurrentDrawOnEnd)
        ClearLastLine();
    // Raised last, so listeners find the objects already hidden or deactivated and the lines
    // already handled.
    EventMove.Raise(CameraEventId::EndMove);
}
