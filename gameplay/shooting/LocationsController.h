// LocationsController: the location sequencer of a shooting level. At Activate it lists the Location
// children of its grandparent in sibling order (initialising each), starts the shooting and makes the
// first location current: the location shows its eggs, the catapult moves there and the camera rises to
// the location's CameraPosition marker (0.5 s; core falls are ignored meanwhile). A location ends when all
// its eggs died (a flash in the next core's colour, the next location 1 s later) or when the shot core fell
// below the camera's down line (at once); a shot that settles nothing ends the level 6 s later. After the
// last location the ball-level win edge ends the level. The row never runs past its last location, and a
// location whose component removed itself is skipped by its handle.
#pragma once

#include "actors/base/ActiveObject.h"
#include "gameplay/locations/IShootingLocations.h"

#include <platform/core/Ref.h>
#include <platform/core/Routine.h>

#include <vector>

class LevelCamera;
class Location;
class ShootController;

class LocationsController : public ActiveObject, public IShootingLocations
{
public:
    static constexpr float kUnresolvedShotEnd = 6.0f;
    static constexpr float kNextLocationDelay = 1.0f;
    static constexpr float kCameraMove = 0.5f;

    int IndCurLocation = 0;

    Location* CurLocation() const { return _curLocation.Get(); }
    Location* GetLocationByIndex(int aIndex) const;
    int LocationCount() const { return _countLocations; }
    bool IsChanging() const { return _locationChanging; }
    bool HasAllCharactersDied() const { return _hasAllCharactersDied; }

    void Activate() override;
    void NextLocation();
    void OnCoreLocationDownReached();
    void TestTimeFailAflerShot();
    void AllLocationCharacterslDied(Egg* aLastEgg) override;
    void ShowIncomePopup(const platform::Vector3& aPosition) override;
    bool IsLevelFailActive() const override;

    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    // No playable location after the current one.
    bool IsLast() const;
    bool IsWinActive() const;
    void ActivateWin();

    std::vector<platform::Ref<Location>> _locationList;
    platform::Ref<Location> _curLocation;
    platform::Ref<LevelCamera> _levelCamera;
    platform::Ref<ShootController> _shootController;
    int _countLocations = 0;
    bool _locationChanging = false;
    bool _hasAllCharactersDied = false;
};
