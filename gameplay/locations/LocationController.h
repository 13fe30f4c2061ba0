// LocationController: the location sequencer of a drawing level. At Activate it lists the Location
// children of its grandparent in sibling order (numbering them from 0), raises EventLocationsInitialized
// and makes location IndCurLocation (editor value: the first one to play) current. A location advances
// when the current location's change mover (the last active CameraMover with LocationChange among its
// descendants) ends its move; EventStartChangeLocation is raised when that mover starts, and
// EventNewLocationReady after every advance (the line containers follow it).
// The row ends at its last location: a later move's end, or a location without a change mover of its own,
// never runs it past the list. Each advance stops watching the previous mover before it watches the next.
// Locations are held by handle with their roots: a location whose component removed itself reads as null,
// while its root (and the lines under it) can still be reached.
#pragma once

#include "actors/base/ActiveObject.h"

#include <platform/core/Event.h>
#include <platform/core/Ref.h>
#include <platform/core/Transform.h>

#include <vector>

class CameraMover;
class Location;
enum class CameraEventId : int;

class LocationController : public ActiveObject
{
public:
    platform::Event<> EventLocationsInitialized;
    platform::Event<Location*> EventStartChangeLocation;
    platform::Event<Location*> EventNewLocationReady;

    // ---- editor field ----
    int IndCurLocation = 0;

    void Activate() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

    void ChangeLocation();
    void FindSceneChangeCamMover();

    // The current location; null before the first or once its component removed itself.
    Location* CurLocation() const;
    // The current location's root object, also after its component removed itself.
    platform::Transform* CurLocationRoot() const;
    Location* GetLocationByIndex(int aIndex) const;
    platform::Transform* GetLocationRootByIndex(int aIndex) const;
    // The index of the location rooted at aRoot, or -1.
    int IndexOfRoot(const platform::Transform* aRoot) const;
    int LocationCount() const { return static_cast<int>(LocationList.size()); }
    CameraMover* WatchedMover() const { return _camMover.Get(); }

private:
    struct Entry
    {
        platform::Ref<Location> location;
        platform::Ref<platform::Transform> root;
    };

    void OnEventMoveHendler(CameraEventId aId);

    std::vector<Entry> LocationList;
    int _current = -1;
    platform::Ref<CameraMover> _camMover;
    platform::EventSubscription _camSubscription = 0;
};
