// DrawParentController: gives every line its own container so lines can be wiped later. A new container
// is made whenever a location becomes current (the level's location sequencer says so; one already
// current at activation counts) and on every launched line, parented to the current location's object
// (this controller's own object while the level has no location sequencer), and becomes the drawing
// controller's DrawParent. ClearLastDraw removes the last launched line point by point (one point a
// frame); ClearDraw removes at once every line drawn under one location. Camera moves and location
// actions reach it through the small interfaces the actors and the locations declare.
#pragma once

#include "actors/base/ActiveObject.h"
#include "actors/base/ILastDrawClearer.h"
#include "gameplay/locations/ILocationLines.h"

#include <platform/core/Ref.h>
#include <platform/core/Routine.h>
#include <platform/core/Transform.h>

#include <string_view>
#include <vector>

class DrawController;
class Location;
class LocationController;

class DrawParentController : public ActiveObject, public ILastDrawClearer, public ILocationLines
{
public:
    void Activate() override;

    void ClearLastDraw() override;
    void ClearDraw(platform::Transform* aLocation, std::string_view aHow = {}) override;
    void ClearDraw(Location& aLocation, std::string_view aHow = {});
    // Where new containers go; null: this controller's object.
    void SetCurrentLocation(platform::Transform* aLocation) { _location = aLocation; }
    void CreateNewDrawParent();

    size_t DrawParentCount() const { return _listDrawParent.size(); }
    platform::Transform* DrawParentAt(size_t aIndex) const { return _listDrawParent[aIndex].Get(); }

private:
    platform::Routine ClearDrawAnimtation(platform::Ref<platform::Transform> aDraw);

    void OnNewLocationReady();

    platform::Ref<DrawController> _drawController;
    platform::Ref<LocationController> _locController;
    platform::Ref<platform::Transform> _location;
    std::vector<platform::Ref<platform::Transform>> _listDrawParent;
    int _indDrawParent = 0;
};
