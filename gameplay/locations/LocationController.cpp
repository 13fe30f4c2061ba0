/*
 * Steps through a row of locations, driven by camera moves. Activate builds the list and makes the
 * first step; each step picks the new location's mover and subscribes to it, and that mover's
 * EndMove triggers the next step. The getters read _current, which changes only on a successful
 * step, while IndCurLocation also serves as the starting value.
 */
#include "gameplay/locations/LocationController.h"

#include "actors/movers/CameraMover.h"
#include "gameplay/locations/Location.h"

#include <framework/A.h>
#include <platform/core/GameObject.h>
#include <platform/data/FieldVisitor.h>

#include <string>

using namespace platform;

void LocationController::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("IndCurLocation", IndCurLocation);
}

void LocationController::Activate()
{
    ActiveObject::Activate();
    LocationList.clear();
    Transform* parent = transform().parent();
    Transform* row = parent ? parent->parent() : nullptr;
    if (!row)
        A::Warning("LocationController on `" + gameObject().name() + "` has no grandparent holding locations",
                   "[LocationController]");
    else
        for (Transform* child : row->children())
            if (Location* location = child->GetComponent<Location>())
            {
                // The size before the push is the next number, so children without a Location
                // leave no gap: location, prop, location are numbered 0 and 1.
                location->SetIndex(static_cast<int>(LocationList.size()));
                LocationList.push_back({Ref<Location>(location), Ref<Transform>(child)});
            }
    EventLocationsInitialized.Raise();
    // ChangeLocation always moves one on, so step back first: a start value of 2 becomes 1, then 2
    // again.
    IndCurLocation -= 1;
    ChangeLocation();
}

void LocationController::ChangeLocation()
{
    const int next = IndCurLocation + 1;
    // Leaving before anything is changed keeps the current location and its watched mover as they
    // were.
    if (next < 0 || next >= LocationCount())
    {
        A::Log("LocationController ChangeLocation: no location " + std::to_string(next) + " of " +
               std::to_string(LocationCount()) + "; the row stays where it is");
        return;
    }
    IndCurLocation = next;
    _current = next;
    FindSceneChangeCamMover();
    A::Log("LocationController ChangeLocation IndCurLocation=" + std::to_string(IndCurLocation));
    // Raised last, so listeners find the new index and mover in place. The argument is null if the
    // location's component has gone.
    EventNewLocationReady.Raise(CurLocation());
}

void LocationController::FindSceneChangeCamMover()
{
    // The id belongs to the previous mover's event, so it must be used before the handle is reset.
    // If that mover is gone, the id is simply dropped.
    if (CameraMover* previous = _camMover.Get())
        previous->EventMove.Unsubscribe(_camSubscription);
    _camSubscription = 0;
    _camMover.Reset();
    Transform* root = CurLocationRoot();
    if (!root)
        return;
    CameraMover* found = nullptr;
    for (CameraMover* mover : root->GetComponentsInChildren<CameraMover>())
        if (mover->LocationChange)
            found = mover;
    if (!found)
        return;
    _camMover.Reset(found);
    _camSubscription = found->EventMove.Subscribe(this, [this](CameraEventId aId) { OnEventMoveHendler(aId); });
}

void LocationController::OnEventMoveHendler(CameraEventId aId)
{
    // This runs inside the mover's own EventMove, and a successful ChangeLocation unsubscribes
    // from that same event, so Event must allow removal during a raise.
    if (aId == CameraEventId::EndMove)
        ChangeLocation();
    else if (aId == CameraEventId::StartMove)
        EventStartChangeLocation.Raise(CurLocation());
}

Location* LocationController::CurLocation() const
{
    return GetLocationByIndex(_current);
}

Transform* LocationController::CurLocationRoot() const
{
    return GetLocationRootByIndex(_current);
}

Location* LocationController::GetLocationByIndex(int aIndex) const
{
    // The range test also covers the initial _current of -1, which reads as null.
    return aIndex >= 0 && aIndex < LocationCount() ? LocationList[aIndex].location.Get() : nullptr;
}

Transform* LocationController::GetLocationRootByIndex(int aIndex) const
{
    return aIndex >= 0 && aIndex < LocationCount() ? LocationList[aIndex].root.Get() : nullptr;
}

int LocationController::IndexOfRoot(const Transform* aRoot) const
{
    for (int i = 0; i < LocationCount(); ++i)
        if (aRoot && LocationList[i].root.Get() == aRoot)
            return i;
    return -1;
}
