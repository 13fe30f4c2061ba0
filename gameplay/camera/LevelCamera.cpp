/*
 * Moves the level camera by tweens on its own transform. The public moves stop what is running
 * there, build a target from the current position and start one new tween. The X and Y callbacks
 * live in fields that are read when the tween completes, which is why OnMovedToX can be chained
 * after MoveToX has returned.
 */
#include "gameplay/camera/LevelCamera.h"

#include "actors/movers/ShakeTransform.h"
#include "shell/registry/ManagerControllers.h"

#include <framework/A.h>
#include <platform/core/Engine.h>
#include <platform/core/GameObject.h>
#include <platform/data/FieldVisitor.h>
#include <platform/tween/TweenShortcuts.h>

#include <utility>

using namespace platform;

LevelCamera* LevelCamera::Find()
{
    if (LevelCamera* camera = ManagerControllers::GetController<LevelCamera>())
        return camera;
    return platform::FindObjectOfType<LevelCamera>();
}

void LevelCamera::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("StartPosition", StartPosition);
    aVisitor.Field("StartPos", StartPos);
    aVisitor.Field("DownScreenPosition", DownScreenPositionLine);
    aVisitor.Field("SpeedToCore", SpeedToCore);
    aVisitor.Field("ShowGradient", ShowGradient);
    aVisitor.Field("LimitLeft", LimitLeft);
    aVisitor.Field("LimitRght", LimitRght);
}

void LevelCamera::Start()
{
    _shaker.Reset(GetComponent<ShakeTransform>());
}

void LevelCamera::Activate()
{
    ActiveObject::Activate();
    if (StartPosition)
        transform().SetPosition(StartPos);
}

void LevelCamera::Shake()
{
    // Covers a Shake that comes before Start has filled the Ref, or after the shaker it held has
    // gone.
    if (!_shaker)
        _shaker.Reset(GetComponent<ShakeTransform>());
    if (ShakeTransform* shaker = _shaker.Get())
        shaker->Shake();
    else
        A::Warning("LevelCamera has no ShakeTransform beside it", "[LevelCamera]");
}

void LevelCamera::KillMoves()
{
    // An ordinary move also ends looking at the core; MoveToCore is what sets this flag again.
    _lookAt = false;
    Tweens::Kill(&transform());
    // The kill ended the shake's tween too; let the shaker know it is over.
    if (ShakeTransform* shaker = GetComponent<ShakeTransform>())
        shaker->Stop();
}

LevelCamera& LevelCamera::MoveToX(float aXPos, float aDelay)
{
    KillMoves();
    // Read after the kill, so the move starts from where the stopped tween left the camera and
    // keeps its y and z.
    Vector3 target = transform().position();
    target.x = aXPos;
    // The tween can outlive this call, so the lambda holds a Ref and checks it instead of relying
    // on the camera still being there.
    Ref<LevelCamera> self(this);
    DoMove(transform(), target, aDelay).SetEase(Ease::InOutFlash).OnComplete([self] {
        LevelCamera* camera = self.Get();
        if (!camera || !camera->_callbackOnMovedToX)
            return;
        // The callback leaves the field before it runs, so it can start another move and store a
        // new callback without that one being wiped. The explicit null is needed because a
        // moved-from std::function has no specified content.
        auto callback = std::move(camera->_callbackOnMovedToX);
        camera->_callbackOnMovedToX = nullptr;
        callback();
    });
    return *this;
}

LevelCamera& LevelCamera::MoveToY(float aYPos, float aDelay)
{
    KillMoves();
    Vector3 target = transform().position();
    target.y = aYPos;
    Ref<LevelCamera> self(this);
    DoMove(transform(), target, aDelay).SetEase(Ease::InOutFlash).OnComplete([self] {
        LevelCamera* camera = self.Get();
        if (!camera || !camera->_callbackOnMovedToY)
            return;
        auto callback = std::move(camera->_callbackOnMovedToY);
        camera->_callbackOnMovedToY = nullptr;
        callback();
    });
    return *this;
}

LevelCamera& LevelCamera::OnMovedToX(std::function<void()> aCallback)
{
    // Replaces a callback that has not run yet. If the move is already over, the new one waits for
    // the next MoveToX that completes.
    _callbackOnMovedToX = std::move(aCallback);
    return *this;
}

LevelCamera& LevelCamera::OnMovedToY(std::function<void()> aCallback)
{
    _callbackOnMovedToY = std::move(aCallback);
    return *this;
}

void LevelCamera::MovePosition(const Vector3& aPos, float aDuration)
{
    // This move has no completion handler, so stored X and Y callbacks stay stored until a MoveToX
    // or MoveToY completes.
    KillMoves();
    DoMove(transform(), aPos, aDuration).SetEase(Ease::InOutFlash);
}

void LevelCamera::MoveToStartPosition(float aDuration)
{
    MovePosition(StartPos, aDuration);
}

void LevelCamera::MoveToLevelCenter()
{
    // The level's centre is x = 0; height and depth stay as they are.
    const Vector3 p = transform().position();
    MovePosition({0.0f, p.y, p.z}, 2.0f);
}

void LevelCamera::MoveToCore(Transform& aTargetCore)
{
    Tweens::Kill(&transform());
    if (ShakeTransform* shaker = GetComponent<ShakeTransform>())
        shaker->Stop();
    _targetCore.Reset(&aTargetCore);
    // Camera minus core: a camera at x 5 and a core at x 3 give 2, positive when the camera is to
    // the right.
    _deltaX = transform().position().x - aTargetCore.position().x;
    _lookAt = true;
    _speed = SpeedToCore;
}
