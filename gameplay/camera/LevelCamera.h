// LevelCamera: the level's camera controller, on the camera object. It holds the level's below-screen line
// (DownScreenPosition: under its world y shot cores, zombies, targets and removable props count as
// fallen out), an optional start position (placed at Activate), the camera's shake, and tweened moves
// (in-out-flash, game time) to an x, a y or a position. A move kills the camera's running tweens first
// (a shake in progress ends where it stands), so of two overlapping MoveToY calls only the second runs,
// and only the callback stored last runs, once, when it completes. Callbacks are one-shot.
// The level's registry finds it when the camera sits under the level's root; Find also looks in the scene.
#pragma once

#include "actors/base/ActiveObject.h"
#include "actors/base/Removers.h"

#include <platform/core/Math.h>
#include <platform/core/Ref.h>
#include <platform/core/Transform.h>

#include <functional>

class ShakeTransform;

class LevelCamera : public ActiveObject, public IDownScreenLine
{
public:
    // The level's camera: the registry's, else the first in the loaded scenes; null without one.
    static LevelCamera* Find();

    // ---- editor fields ----
    bool StartPosition = false;
    platform::Vector3 StartPos{0.0f};
    platform::Ref<platform::Transform> DownScreenPositionLine;
    float SpeedToCore = 1.0f;
    bool ShowGradient = true;
    float LimitLeft = 7.75f;
    float LimitRght = 7.75f;

    platform::Transform* DownScreenPosition() const override { return DownScreenPositionLine.Get(); }

    void Start() override;
    void Activate() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

    void Shake();
    LevelCamera& MoveToX(float aXPos, float aDelay);
    LevelCamera& MoveToY(float aYPos, float aDelay);
    LevelCamera& OnMovedToX(std::function<void()> aCallback);
    LevelCamera& OnMovedToY(std::function<void()> aCallback);
    void MovePosition(const platform::Vector3& aPos, float aDuration);
    void MoveToStartPosition(float aDuration);
    void MoveToLevelCenter();
    // Records a core to look after (its x offset and the follow speed); nothing follows it yet.
    void MoveToCore(platform::Transform& aTargetCore);

    bool IsLookingAtCore() const { return _lookAt; }
    float FollowSpeed() const { return _speed; }
    float CoreDeltaX() const { return _deltaX; }
    platform::Transform* TargetCore() const { return _targetCore.Get(); }

private:
    void KillMoves();

    std::function<void()> _callbackOnMovedToX;
    std::function<void()> _callbackOnMovedToY;
    bool _lookAt = false;
    platform::Ref<platform::Transform> _targetCore;
    float _speed = 2.0f;
    float _deltaX = 0.0f;
    platform::Ref<ShakeTransform> _shaker;
};
