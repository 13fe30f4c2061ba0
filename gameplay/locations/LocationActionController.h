// LocationActionController: on a location's root, next to its Location. On its first frame it watches the
// location's change mover (the last active CameraMover with LocationChange below it). At each of its
// events: the designer's actions for that event run; on EndMove the location's own lines may be cleared
// and its active objects deactivated (its Location among them, which removes itself); at
// cameraEventForLast the previous location's active objects are deactivated and, with
// LastLocationDrawClear, its lines cleared.
// LocationActivator: editor data only (which objects a camera move switches on at which event).
#pragma once

#include "actors/base/ActiveObject.h"
#include "actors/movers/CameraMover.h"

#include <platform/core/Behaviour.h>
#include <platform/core/Ref.h>
#include <platform/core/Transform.h>
#include <platform/data/CallbackList.h>

#include <vector>

struct ActionItem
{
    CameraEventId cameraEventId = CameraEventId::StartMove;
    platform::CallbackList objectCall;

    void VisitFields(platform::FieldVisitor& aVisitor);
};

class LocationActionController : public platform::Behaviour
{
public:
    // ---- editor fields ----
    bool CurLocationDrawClear = false;
    bool DeactivateCurrentAll = false;
    std::vector<ActionItem> ListActionsItems;
    CameraEventId cameraEventForLast = CameraEventId::StartMove;
    bool LastLocationDrawClear = true;

    void Start() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

    void OnCamEventHendler(CameraEventId aId);
    CameraMover* WatchedMover() const { return _cameraMover.Get(); }

private:
    int OwnIndex();

    platform::Ref<platform::Transform> _lastLocationForDeactivate;
    platform::Ref<CameraMover> _cameraMover;
    int _index = -1;
};

class LocationActivator : public platform::Behaviour
{
public:
    enum class CameraEvent : int
    {
        OnStartMove = 0,
        OnHalfMove = 1,
        OnStopMove = 2,
    };
    struct ActivatorItem
    {
        platform::Ref<platform::Transform> cameraPlace;
        CameraEvent cameraEvent = CameraEvent::OnStartMove;
        platform::CallbackList activeObject;

        void VisitFields(platform::FieldVisitor& aVisitor);
    };

    std::vector<ActivatorItem> ActivatorItems;
    platform::Ref<::CameraMover> CameraMover;
    std::vector<platform::Ref<ActiveObject>> ListActiveObjects;
    bool OnStartMove = false;
    bool OnHalfMove = false;
    bool OnStopMove = false;

    void VisitFields(platform::FieldVisitor& aVisitor) override;
};
