/*
 * Passes the ball actors' requests on to the level controllers and runs the pointer cursor of a
 * turning prop. Controllers are looked up at each call, and a request whose controller is absent
 * does nothing. SetTurning holds the only state: it switches drawing and the cursor together, and
 * Update moves the cursor while the turn lasts.
 */
#include "gameplay/level/BallLevelFlow.h"

#include "gameplay/draw/DrawController.h"
#include "gameplay/level/LevelFailController.h"
#include "gameplay/level/LevelWinController.h"
#include "gameplay/level/TestFailController.h"
#include "shell/registry/ManagerControllers.h"

#include <platform/core/GameObject.h>
#include <platform/data/FieldVisitor.h>
#include <platform/data/ReferenceSlot.h>
#include <platform/input/Input.h>
#include <platform/render/Camera.h>

using namespace platform;

void BallLevelFlow::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("Cursor", Cursor);
}

void BallLevelFlow::Start()
{
    if (GameObject* cursor = Cursor.Get())
        cursor->SetActive(false);
}

// Only quiets the level; the win itself starts with a separate call to ActivateLevelWin.
void BallLevelFlow::StopLevelForWin()
{
    if (TestFailController* settle = ManagerControllers::GetController<TestFailController>())
        settle->StopTestLevelOver();
    if (DrawController* draw = ManagerControllers::GetController<DrawController>())
        draw->Deactivate();
}

void BallLevelFlow::ActivateLevelWin()
{
    if (LevelWinController* win = ManagerControllers::GetController<LevelWinController>())
        win->Activate();
}

void BallLevelFlow::ActivateLevelFail()
{
    if (LevelFailController* fail = ManagerControllers::GetController<LevelFailController>())
        fail->Activate();
}

void BallLevelFlow::SetTurning(bool aTurning)
{
    _turning = aTurning;
    // Drawing permission is the inverse of turning, so each SetTurning(true) needs a matching
    // SetTurning(false) before the player can draw again.
    if (DrawController* draw = ManagerControllers::GetController<DrawController>())
        draw->SetAllowlDraw(!aTurning);
    if (GameObject* cursor = Cursor.Get())
    {
        // Placed before it is made visible, so the cursor does not appear for a moment where the
        // last turn left it.
        if (aTurning)
            FollowPointer();
        cursor->SetActive(aTurning);
    }
}

void BallLevelFlow::Update()
{
    if (_turning)
        FollowPointer();
}

void BallLevelFlow::FollowPointer()
{
    GameObject* cursor = Cursor.Get();
    const Camera* camera = Camera::main();
    if (cursor == nullptr || camera == nullptr)
        return;
    const Vector3 screen = Input::mousePosition();
    // The depth is the camera's distance to the plane z = 0, for a camera looking along positive
    // z: at z = -10 the point is taken 10 units ahead.
    Vector3 world = camera->ScreenToWorldPoint(Vector3(screen.x, screen.y, -camera->transform().position().z));
    // The cursor keeps its own z, so following the pointer does not change its depth in the scene.
    world.z = cursor->transform().position().z;
    cursor->transform().SetPosition(world);
}
