/*
 * Keeps a list of line containers and points the drawing controller at the newest one. Activation
 * connects two events, a launched line and a location becoming current, and both end in
 * CreateNewDrawParent. Because a launch opens a fresh container at once, the newest entry is
 * normally still empty and the last launched line sits one place before it. The wipes work on this
 * same list.
 */
#include "gameplay/draw/DrawParentController.h"

#include "gameplay/draw/DrawController.h"
#include "gameplay/locations/Location.h"
#include "gameplay/locations/LocationController.h"
#include "shell/registry/ManagerControllers.h"

#include <framework/A.h>
#include <platform/core/GameObject.h>

#include <algorithm>
#include <string>

using namespace platform;

void DrawParentController::Activate()
{
    ActiveObject::Activate();
    _drawController = ManagerControllers::GetController<DrawController>();
    if (DrawController* draw = _drawController.Get())
        draw->EventLineCreated.Subscribe(this, [this] { CreateNewDrawParent(); });
    // Levels played in one screen have no sequencer: the containers stay under this object.
    _locController = ManagerControllers::GetController<LocationController>();
    // Subscribing comes before the check of the current location, so a location is picked up
    // whether it became current earlier or does so later.
    if (LocationController* row = _locController.Get())
    {
        row->EventNewLocationReady.Subscribe(this, [this](Location*) { OnNewLocationReady(); });
        // The sequencer may have started first: its current location gets its container now.
        if (row->CurLocationRoot())
            OnNewLocationReady();
    }
}

void DrawParentController::OnNewLocationReady()
{
    // The location must be set before the container is made, or the container would hang under the
    // previous location.
    if (LocationController* row = _locController.Get())
        SetCurrentLocation(row->CurLocationRoot());
    CreateNewDrawParent();
}

void DrawParentController::ClearDraw(Location& aLocation, std::string_view aHow)
{
    ClearDraw(&aLocation.transform(), aHow);
}

void DrawParentController::CreateNewDrawParent()
{
    Transform* parent = _location ? _location.Get() : &transform();
    GameObject* container = GameObject::Create("DrawParent_" + std::to_string(_indDrawParent), parent);
    _listDrawParent.emplace_back(&container->transform());
    if (DrawController* draw = _drawController.Get())
        draw->SetDrawParent(&container->transform());
}

void DrawParentController::ClearLastDraw()
{
    // Drop containers destroyed from outside, so the count means launched lines.
    std::erase_if(_listDrawParent, [](const Ref<Transform>& aParent) { return !aParent; });
    A::Log("DrawParentController ClearLastDraw _listDrawParent.Count=" + std::to_string(_listDrawParent.size()));
    if (_listDrawParent.size() < 2)
        return;
    // With three entries, index 1 is taken: entry 2 is the empty container waiting for the next
    // stroke. With fewer than two there is no launched line to remove.
    StartRoutine(ClearDrawAnimtation(_listDrawParent[_listDrawParent.size() - 2]));
}

Routine DrawParentController::ClearDrawAnimtation(Ref<Transform> aDraw)
{
    // The reference is resolved again after each wait, since the container may be destroyed in
    // between; the loop then ends and the cleanup below is skipped.
    while (Transform* draw = aDraw.Get())
    {
        // Children marked by Destroy stay listed until the frame ends: count the live ones.
        Transform* last = nullptr;
        for (Transform* child : draw->children())
            if (child->gameObject().IsAlive())
                last = child;
        if (!last)
            break;
        Object::Destroy(&last->gameObject());
        co_await Wait::Seconds(0.001f);
    }
    if (Transform* draw = aDraw.Get())
    {
        A::Log("DrawParentController ClearDrawAnimtation aDraw=" + draw->gameObject().name() +
               "_listDrawParent.Count=" + std::to_string(_listDrawParent.size()));
        // The entry leaves the list before its object is destroyed, so the list no longer offers
        // this container.
        std::erase_if(_listDrawParent, [draw](const Ref<Transform>& aParent) { return aParent.Get() == draw; });
        Object::Destroy(&draw->gameObject());
    }
}

void DrawParentController::ClearDraw(Transform* aLocation, std::string_view /*aHow*/)
{
    // Without this return, a null location would match any container that has no parent.
    if (!aLocation)
        return;
    // Only the children go. The containers stay listed, so the one in use by the drawing
    // controller remains valid. The child list is copied so that destroying children cannot
    // disturb the walk.
    for (const Ref<Transform>& entry : _listDrawParent)
        if (Transform* container = entry.Get(); container && container->parent() == aLocation)
            for (Transform* child : std::vector<Transform*>(container->children()))
                Object::Destroy(&child->gameObject());
}
