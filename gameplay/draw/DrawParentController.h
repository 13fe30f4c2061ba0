// DrawParentController: gives every line its own container so lines can be wiped later. A new container
// is made at activation's first line and on every launched line, parented to the current location's
// object (this controller's own object while the level has no location sequencer), and becomes the
// drawing controller's DrawParent. ClearLastDraw removes the last launched line point by point (one
// point a frame); ClearDraw removes at once every line drawn under one location.
#pragma once

#include "actors/base/ActiveObject.h"
#include "actors/base/ILastDrawClearer.h"

#include <platform/core/Ref.h>
#include <platform/core/Routine.h>
#include <platform/core/Transform.h>

#include <string_view>
#include <vector>

class DrawController;

class DrawParentController : public ActiveObject, public ILastDrawClearer
{
public:
    void Activate() override;

    void ClearLastDraw() override;
    void ClearDraw(platform::Transform* aLocation, std::string_view aHow = {});
    // Where new containers go; null: this controller's object.
    void SetCurrentLocation(platform::Transform* aLocation) { _location = aLocation; }
    void CreateNewDrawParent();

    size_t DrawParentCount() const { return _listDrawParent.size(); }
    platform::Transform* DrawParentAt(size_t aIndex) const { return _listDrawParent[aIndex].Get(); }

private:
    platform::Routine ClearDrawAnimtation(platform::Ref<platform::Transform> aDraw);

    platform::Ref<DrawController> _drawController;
    platform::Ref<platform::Transform> _location;
    std::vector<platform::Ref<platform::Transform>> _listDrawParent;
    int _indDrawParent = 0;
};
