/*
 * Reacts to the camera move that leads away from a location. Start finds the mover and subscribes;
 * from then on OnCamEventHendler does the work for each event: designer actions first, then this
 * location's own cleanup, then that of the location before it. The previous location is found by
 * number through LocationController. The two file-local helpers do the deactivating and line
 * clearing for either root.
 */
#include "gameplay/locations/LocationActionController.h"

#include "gameplay/locations/ILocationLines.h"
#include "gameplay/locations/Location.h"
#include "gameplay/locations/LocationController.h"
#include "shell/registry/ManagerControllers.h"

#include <framework/A.h>
#include <platform/core/GameObject.h>
#include <platform/data/FieldVisitor.h>

#include <string>

using namespace platform;

namespace
{
constexpr EnumEntry<LocationActivator::CameraEvent> kActivatorEventNames[] = {
    {"OnStartMove", LocationActivator::CameraEvent::OnStartMove},
    {"OnHalfMove", LocationActivator::CameraEvent::OnHalfMove},
    {"OnStopMove", LocationActivator::CameraEvent::OnStopMove},
};

// Every ActiveObject on the active objects below aRoot, the root included.
void DeactivateAllBelow(Transform& aRoot)
{
    for (ActiveObject* object : aRoot.GetComponentsInChildren<ActiveObject>())
        object->Deactivate();
}

// A null root is ignored without a warning; the warning is for a level that has no ILocationLines
// registered.
void ClearLines(Transform* aRoot, const std::string& aHow)
{
    if (!aRoot)
        return;
    if (ILocationLines* lines = ManagerControllers::GetController<ILocationLines>())
        lines->ClearDraw(aRoot, aHow);
    else
        A::Warning("LocationActionController: the level has no line containers to clear", "[LocationActionController]");
}
} // namespace

void ActionItem::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("cameraEventId", cameraEventId, kCameraEventIdNames);
    aVisitor.Field("objectCall", objectCall);
}

void LocationActivator::ActivatorItem::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("cameraPlace", cameraPlace);
    aVisitor.Field("cameraEvent", cameraEvent, kActivatorEventNames);
    aVisitor.Field("activeObject", activeObject);
}

void LocationActivator::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("ActivatorItems", ActivatorItems);
    aVisitor.Field("CameraMover", CameraMover);
    aVisitor.Field("ListActiveObjects", ListActiveObjects);
    aVisitor.Field("OnStartMove", OnStartMove);
    aVisitor.Field("OnHalfMove", OnHalfMove);
    aVisitor.Field("OnStopMove", OnStopMove);
}

void LocationActionController::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("CurLocationDrawClear", CurLocationDrawClear);
    aVisitor.Field("DeactivateCurrentAll", DeactivateCurrentAll);
    aVisitor.Field("ListActionsItems", ListActionsItems);
    aVisitor.Field("cameraEventForLast", cameraEventForLast, kCameraEventIdNames);
    aVisitor.Field("LastLocationDrawClear", LastLocationDrawClear);
}

void LocationActionController::Start()
{
    CameraMover* found = nullptr;
    for (CameraMover* mover : GetComponentsInChildren<CameraMover>())
        if (mover->LocationChange)
            found = mover;
    _cameraMover.Reset(found);
    // Without a matching mover nothing is subscribed, and the handler runs only if someone calls
    // it directly.
    if (found)
        found->EventMove.Subscribe(this, [this](CameraEventId aId) { OnCamEventHendler(aId); });
}

// Refreshes the stored number while the Location exists and returns the last known one afterwards.
// It is -1 if no Location was ever seen.
int LocationActionController::OwnIndex()
{
    // The Location beside it may have removed itself; the index it had is kept.
    if (const Location* location = GetComponent<Location>())
        _index = location->LocationIndex;
    return _index;
}

void LocationActionController::OnCamEventHendler(CameraEventId aId)
{
    // Read before the designer's actions and the deactivation, since either may remove the
    // Location that holds the number.
    const int index = OwnIndex();
    for (const ActionItem& item : ListActionsItems)
        if (item.cameraEventId == aId)
            item.objectCall.Invoke();
    // The label's leading 1 marks a clearing of this location's own lines; 2 marks the previous
    // location's.
    if (aId == CameraEventId::EndMove && CurLocationDrawClear)
        ClearLines(&transform(), "1 " + gameObject().name());
    if (aId == CameraEventId::EndMove && DeactivateCurrentAll)
        DeactivateAllBelow(transform());

    LocationController* row = ManagerControllers::GetController<LocationController>();
    // Counts from this location's own number, not from the row's current one, because
    // LocationController can react to the same EndMove and may already have advanced. Index 2
    // looks up root 1; index 0 and the unknown -1 have no predecessor and skip the lookup.
    if (index - 1 >= 0 && row)
        _lastLocationForDeactivate.Reset(row->GetLocationRootByIndex(index - 1));
    Transform* previous = _lastLocationForDeactivate.Get();
    // With the default StartMove, the previous location is switched off when the camera starts to
    // leave this one, not when it arrives here.
    if (previous && aId == cameraEventForLast)
    {
        DeactivateAllBelow(*previous);
        if (LastLocationDrawClear)
            ClearLines(previous, "2 " + gameObject().name());
    }
}
