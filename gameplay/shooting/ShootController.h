// ShootController: the shooting of a catapult level. At each location it places the catapult on the
// location's marker, loads a core (the previous location's core first flies over to it and is removed)
// and starts the swing; a tap on the touch panel (or Space) while it swings shoots. After the shot it arms
// the core's fall test against the camera's down line and tells the sequencer (the 6 s end test at the
// shot, the fall when it comes). A tap outside the swing, while locked or inactive does nothing.
// SideController: the three side buttons; a click only toggles which of them is interactable.
#pragma once

#include "actors/base/ActiveObject.h"
#include "actors/base/IShootingSwitch.h"

#include <platform/core/Event.h>
#include <platform/core/Ref.h>
#include <platform/core/Routine.h>

namespace platform
{
class Button;
class Transform;
struct PointerEventData;
} // namespace platform

class BaseCore;
class Catapult;
class CoresGenerator;
class LevelCamera;
class Location;
class LocationsController;
class TouchDetector;

class SideController : public ActiveObject
{
public:
    platform::Ref<platform::Button> LeftSideButton;
    platform::Ref<platform::Button> RightSideButton;
    platform::Ref<platform::Button> CenterSideButton;

    void Initialize() override;
    void Activate() override;
    void ClickLeft();
    void ClickRight();
    void ClickCenter();
    void InteractableAllButtons(bool aInteractable);
    void ShowAllButtons(bool aShow);

    void Awake() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void Click(platform::Button* aClicked);
};

class ShootController : public ActiveObject, public IShootingSwitch
{
public:
    static constexpr float kCoreMoveDuration = 0.25f;
    static constexpr float kShotCoreDrag = 8.0f;

    platform::Event<> EventShoot;
    platform::Event<> EventStartSwing;
    // Declared for the camera tutorial; nothing moves the view to a side yet.
    platform::Event<> EventMoveLeftSide;
    platform::Event<> EventMoveRightSide;

    BaseCore* CurrentCore() const { return _currentCore.Get(); }
    ::Catapult* Catapult() const { return _catapult.Get(); }
    bool IsLocked() const { return _lockShoot; }

    void Initialize() override;
    void Activate(Location* aLocation);
    using ActiveObject::Activate;
    void Deactivate() override;
    void OnPointerDown(platform::PointerEventData& aEvent);
    void LockSideMove(bool aLock);
    void TestLastShoot();
    // The shot, when the catapult swings and nothing holds it back; false when the tap did nothing.
    bool TryShoot();

    // IShootingSwitch: the base activation (the zombie levels shoot once the last zombie died).
    void EnableShooting() override { ActiveObject::Activate(); }

    void Update() override;
    void OnDestroy() override;

private:
    void PreparedCore(const platform::Vector3& aPosition);
    void Charge();
    void Swing();
    void Shoot();
    void OnEventCoreTargetDownReached();
    platform::Routine TestFailLoop();

    platform::Ref<BaseCore> _currentCore;
    platform::Ref<CoresGenerator> _coresGenerator;
    platform::Ref<LevelCamera> _levelCamera;
    platform::Ref<::Catapult> _catapult;
    platform::Ref<SideController> _sideController;
    platform::Ref<LocationsController> _locationsController;
    platform::Ref<TouchDetector> _touch;
    platform::EventSubscription _touchSubscription = 0;
    bool _lockShoot = false;
};
