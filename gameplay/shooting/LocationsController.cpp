/*
 * Moves a shooting level along its row of locations, one current at a time, and ends it through
 * the ball-level win edge. Activate builds the row and calls NextLocation; later calls come from
 * ShootController (a shot, a core's fall) and from the eggs' side (the last death). They share the
 * routines of this object, so NextLocation can drop whatever was scheduled before it moves on. The
 * other controllers are looked up by type, and the level goes on without those it lacks.
 */
#include "shell/registry/ManagerControllers.h"
#include "gameplay/shooting/LocationsController.h"

#include "actors/shooting/Catapult.h"
#include "actors/shooting/Cores.h"
#include "gameplay/camera/LevelCamera.h"
#include "gameplay/level/LevelEffectController.h"
#include "gameplay/locations/Location.h"
#include "gameplay/partners/LevelPartners.h"
#include "gameplay/shooting/BallLevelEdges.h"
#include "gameplay/shooting/ShootController.h"
#include "shell/timing/Delay.h"

#include <framework/A.h>
#include <platform/core/GameObject.h>
#include <platform/core/Transform.h>
#include <platform/data/FieldVisitor.h>

#include <string>

using namespace platform;

void LocationsController::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("IndCurLocation", IndCurLocation);
}

void LocationsController::Activate()
{
    ActiveObject::Activate();
    // Cleared first, so a second activation lists the row afresh instead of adding it twice.
    _locationList.clear();
    Transform* parent = transform().parent();
    Transform* row = parent ? parent->parent() : nullptr;
    if (!row)
        A::Warning("LocationsController on `" + gameObject().name() + "` has no grandparent holding locations",
                   "[LocationsController]");
    else
        for (Transform* child : row->children())
            if (Location* location = child->GetComponent<Location>())
            {
                // The index counts only children with a Location: if the first and third child
                // have one and the second does not, the third gets index 1.
                location->SetIndex(static_cast<int>(_locationList.size()));
                location->Initialize();
                _locationList.emplace_back(location);
            }
    _countLocations = static_cast<int>(_locationList.size());
    _levelCamera.Reset(LevelCamera::Find());
    _shootController.Reset(ManagerControllers::GetController<ShootController>());
    // Must come before NextLocation: ShootController::Activate returns at once while it is not
    // initialised, and the first location would get no core.
    if (ShootController* shoot = _shootController.Get())
        shoot->Initialize();
    // NextLocation steps forward before it plays, so stepping back makes IndCurLocation the
    // starting index: 2 becomes 1 here and 2 again there. With an empty row a start of 0 leads to
    // the test 0 >= 0, and the level ends at once.
    IndCurLocation -= 1;
    NextLocation();
}

// Gives nullptr both for an index outside the row and for a location that is gone, so callers need
// a single test.
Location* LocationsController::GetLocationByIndex(int aIndex) const
{
    return aIndex >= 0 && aIndex < _countLocations ? _locationList[static_cast<std::size_t>(aIndex)].Get() : nullptr;
}

bool LocationsController::IsLast() const
{
    // Looks at the handles instead of comparing the index with the count: with three locations,
    // index 1 current and the third gone, index 1 is already the last.
    for (int i = IndCurLocation + 1; i < _countLocations; ++i)
        if (GetLocationByIndex(i))
            return false;
    return true;
}

void LocationsController::NextLocation()
{
    // With a shot at 0 s and the last egg dead at 2 s, this runs at 3 s and cancels the end test
    // due at 6 s, which would otherwise end the level in the next location.
    StopAllRoutines(); // a pending end test or advance
    if (Location* current = _curLocation.Get())
        current->Deactivate();
    _curLocation.Reset();
    // A location whose component is gone is skipped; past the last there is nothing to play: the level
    // ends instead.
    while (IndCurLocation + 1 < _countLocations && !GetLocationByIndex(IndCurLocation + 1))
        IndCurLocation += 1;
    if (IndCurLocation + 1 >= _countLocations)
    {
        A::Log("LocationsController: no location after " + std::to_string(IndCurLocation) + "; the level ends");
        ActivateWin();
        return;
    }
    IndCurLocation += 1;
    A::Log("LocationsController NextLocation IndCurLocation=" + std::to_string(IndCurLocation));
    Location* next = GetLocationByIndex(IndCurLocation);
    _curLocation.Reset(next);
    if (next)
        next->Activate();
    if (ShootController* shoot = _shootController.Get())
        shoot->Activate(next);
    _locationChanging = true;
    Transform* mark = nullptr;
    if (next)
        if (CameraPosition* marker = next->GetComponentInChildren<CameraPosition>())
            mark = &marker->transform();
    LevelCamera* camera = _levelCamera.Get();
    if (!mark || !camera)
    {
        // No camera move will lift the flag in this case; left set, it would make every later core
        // fall be ignored.
        _locationChanging = false;
        return;
    }
    // The callback holds a handle, not `this`, because the controller can be destroyed while the
    // camera is still moving.
    Ref<LocationsController> self(this);
    camera->MoveToY(mark->position().y, kCameraMove).OnMovedToY([self] {
        if (LocationsController* locations = self.Get())
            locations->_locationChanging = false;
    });
}

// Runs at the shot and forgets the deaths of the previous location. Despite the name, a shot that
// settles nothing ends the level through the win edge, not a fail edge.
void LocationsController::TestTimeFailAflerShot()
{
    _hasAllCharactersDied = false;
    Delay::Second(*this, kUnresolvedShotEnd, [this] {
        if (IsWinActive())
            return;
        StopAllRoutines();
        ActivateWin();
    });
}

void LocationsController::AllLocationCharacterslDied(Egg*)
{
    A::Log("LocationsController AllLocationCharacterslDied IndCurLocation=" + std::to_string(IndCurLocation));
    _hasAllCharactersDied = true;
    // Taps during the wait for the next location now do nothing; ShootController::Activate turns
    // shooting on again there.
    if (ShootController* shoot = _shootController.Get())
        shoot->Deactivate();
    // White stays when there is no generator or it has no next colour to give.
    Color flash(1, 1, 1, 1);
    if (CoresGenerator* cores = ManagerControllers::GetController<CoresGenerator>())
        if (std::optional<Color> next = cores->GetNextCoreMaterial())
            flash = *next;
    if (LevelEffectController* effects = ManagerControllers::GetController<LevelEffectController>())
        effects->ShowFlashCollorEffect(flash);
    if (IsLast())
        ActivateWin();
    else
        Delay::Second(*this, kNextLocationDelay, [this] { NextLocation(); });
}

void LocationsController::OnCoreLocationDownReached()
{
    // A fall reported during the camera move comes from the location just left; counting it would
    // skip the new one.
    if (IsWinActive() || _locationChanging)
        return;
    // NextLocation never runs past the last location: there it ends the level.
    if (_hasAllCharactersDied || !IsLast())
        NextLocation();
    else
        ActivateWin();
}

void LocationsController::ShowIncomePopup(const Vector3& aPosition)
{
    if (BallLevelsIncomeController* income = ManagerControllers::GetController<BallLevelsIncomeController>())
        income->ShowPopup(aPosition);
    else
        A::Warning("LocationsController: the level has no income counter; the kill pays nothing",
                   "[LocationsController]");
}

// A level without this edge counts as not failed; IsWinActive treats a missing win edge the same
// way.
bool LocationsController::IsLevelFailActive() const
{
    const BallLevelFailController* fail = ManagerControllers::GetController<BallLevelFailController>();
    return fail && fail->IsActive();
}

bool LocationsController::IsWinActive() const
{
    const BallLevelWinController* win = ManagerControllers::GetController<BallLevelWinController>();
    return win && win->IsActive();
}

void LocationsController::ActivateWin()
{
    if (BallLevelWinController* win = ManagerControllers::GetController<BallLevelWinController>())
        win->Activate();
    else
        A::Warning("LocationsController: the level has no ball-level win edge", "[LocationsController]");
}
