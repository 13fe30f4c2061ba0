/*
 * Hands the pen points of a drawn path to a BodyMover and blocks further drawing while that mover
 * runs. Activate finds its collaborators, gives the mover its points, duration and completion
 * callback, and then starts it. The callback puts the pendulum's placer at its axis and allows
 * drawing again.
 */
#include "actors/movers/MoveController.h"

#include "actors/movers/BodyMover.h"
#include "shell/registry/ManagerControllers.h"

#include <platform/core/Engine.h>
#include <platform/core/GameObject.h>
#include <platform/core/Log.h>
#include <platform/data/FieldVisitor.h>

using namespace platform;

void MoveController::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("DurationMove", DurationMove);
}

void MoveController::Activate()
{
    ActiveObject::Activate();
    _bodyMover.Reset(GetComponentInChildren<BodyMover>());
    BodyMover* mover = _bodyMover.Get();
    IPendulumAxis* pendulum = gameObject().engine().FindObjectOfType<IPendulumAxis>();
    IDrawnPath* path = ManagerControllers::GetController<IDrawnPath>();
    // The registry is asked first; the scene search covers a controller that is not registered
    // there.
    if (!path)
        path = gameObject().engine().FindObjectOfType<IDrawnPath>();
    if (!mover || !path)
    {
        LogWarning("actors", Path() + ": needs a BodyMover below it and a path-drawing controller");
        return;
    }
    path->SetAllowlDraw(false);
    if (pendulum)
        if (GameObject* cabel = pendulum->Cabel())
            cabel->SetActive(false);
    mover->MovePoints = path->PathPoints();
    mover->DurationMove = DurationMove;
    // The callback may run after this controller is gone, so it holds a Ref and looks up the
    // pendulum and path anew instead of keeping raw pointers.
    Ref<MoveController> self(this);
    mover->OnOver([self] {
        MoveController* controller = self.Get();
        if (!controller)
            return;
        Engine& engine = controller->gameObject().engine();
        if (IPendulumAxis* p = engine.FindObjectOfType<IPendulumAxis>())
            if (PositionWithoutChildren* placer = p->Placer(); placer && p->Axis())
                placer->SetMyPositionOnly(p->Axis()->position());
        IDrawnPath* drawn = ManagerControllers::GetController<IDrawnPath>();
        if (!drawn)
            drawn = engine.FindObjectOfType<IDrawnPath>();
        if (drawn)
            drawn->SetAllowlDraw(true);
    });
    // Started last, once points, duration and callback are in place.
    mover->Move();
}

void MoveController::Deactivate()
{
    if (BodyMover* mover = _bodyMover.Get())
        mover->Stop();
    ActiveObject::Deactivate();
}
