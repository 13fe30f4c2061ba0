// CameraMover: one scripted vertical move of the main camera to YCamPosition (world y; x and z stay where
// the camera is at the call). Activate waits PauseOnStart s (game time), deactivates DeactivateOnStart,
// raises StartMove and tweens the camera over Duration with Ease; HalfMove follows Duration / 2 later.
// At the tween's end it hides HideObjectsOnEnd, deactivates DeactivateOnEnd, may clear the last line and
// raises EndMove. Every Activate schedules a move of its own (moves of one mover may overlap).
// Enable off, or a negative (or NaN) YCamPosition, makes Activate only set the flag: no events at all.
// The mover marked LocationChange is the one whose end advances a drawing level's location.
#pragma once

#include "actors/base/ActiveObject.h"

#include <platform/core/Event.h>
#include <platform/core/GameObject.h>
#include <platform/core/Math.h>
#include <platform/core/Ref.h>
#include <platform/data/FieldVisitor.h>
#include <platform/tween/Ease.h>

#include <vector>

enum class CameraEventId : int
{
    StartMove = 0,
    EndMove = 1,
    HalfMove = 2,
};

// The names of CameraEventId in scene files.
inline constexpr platform::EnumEntry<CameraEventId> kCameraEventIdNames[] = {
    {"StartMove", CameraEventId::StartMove},
    {"EndMove", CameraEventId::EndMove},
    {"HalfMove", CameraEventId::HalfMove},
};

class CameraMover : public ActiveObject
{
public:
    platform::Event<CameraEventId> EventMove;

    // ---- editor fields ----
    float YCamPosition = 0.0f;
    float Duration = 1.0f;
    float PauseOnStart = 0.0f;
    platform::Ease Ease = platform::Ease::InOutFlash;
    bool Enable = true;
    bool LocationChange = true;
    bool RemoveCurrentDrawOnStart = false;
    bool RemoveCurrentDrawOnEnd = false;
    std::vector<platform::Ref<platform::GameObject>> HideObjectsOnEnd;
    std::vector<platform::Ref<ActiveObject>> DeactivateOnEnd;
    std::vector<platform::Ref<ActiveObject>> DeactivateOnStart;

    void Activate() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void BeginMove(const platform::Vector3& aTarget);
    void EndMove();
};
