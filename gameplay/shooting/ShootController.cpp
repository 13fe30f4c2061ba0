/*
 * Loads, swings and shoots the cores, and keeps the side buttons in step. After one Initialize,
 * Activate runs per location and leads through PreparedCore to Charge and Swing; TryShoot lets the
 * shot go, and the core's fall returns through OnEventCoreTargetDownReached to
 * LocationsController, whose NextLocation starts the next round. _currentCore links these steps:
 * it stays set after the shot so that the fall handler and the next PreparedCore can still reach
 * the core.
 */
#include "shell/registry/ManagerControllers.h"
#include "gameplay/shooting/ShootController.h"

#include "actors/base/PointerDetectors.h"
#include "actors/shooting/Catapult.h"
#include "actors/shooting/Cores.h"
#include "gameplay/camera/LevelCamera.h"
#include "gameplay/level/LevelFailController.h"
#include "gameplay/level/LevelWinController.h"
#include "gameplay/locations/Location.h"
#include "gameplay/partners/LevelPartners.h"
#include "gameplay/shooting/LocationsController.h"

#include <framework/A.h>
#include <platform/core/Engine.h>
#include <platform/core/GameObject.h>
#include <platform/core/Transform.h>
#include <platform/data/FieldVisitor.h>
#include <platform/input/Input.h>
#include <platform/physics/Collider.h>
#include <platform/physics/Rigidbody.h>
#include <platform/tween/TweenShortcuts.h>
#include <platform/ui/Selectable.h>

#include <string>

using namespace platform;

// ---------------------------------------------------------------- SideController

void SideController::Awake()
{
    // The strings are the names under which the clicks arrive as messages, so renaming a method
    // does not rename its message.
    RegisterMessage("ClickLeft", [this] { ClickLeft(); });
    RegisterMessage("ClickRight", [this] { ClickRight(); });
    RegisterMessage("ClickCenter", [this] { ClickCenter(); });
}

void SideController::Initialize()
{
    ActiveObject::Initialize();
    Activate();
}

void SideController::Activate()
{
    ActiveObject::Activate();
}

// Disables the clicked button and enables the other two, so one side at most is marked as chosen.
// If the clicked side has no button assigned, aClicked is null, nothing matches it and all
// assigned buttons become interactable.
void SideController::Click(Button* aClicked)
{
    for (Button* button : {LeftSideButton.Get(), RightSideButton.Get(), CenterSideButton.Get()})
        if (button)
            button->interactable = button != aClicked;
}

void SideController::ClickLeft()
{
    Click(LeftSideButton.Get());
}

void SideController::ClickRight()
{
    Click(RightSideButton.Get());
}

void SideController::ClickCenter()
{
    Click(CenterSideButton.Get());
}

void SideController::InteractableAllButtons(bool aInteractable)
{
    for (Button* button : {LeftSideButton.Get(), RightSideButton.Get(), CenterSideButton.Get()})
        if (button)
            button->interactable = aInteractable;
}

void SideController::ShowAllButtons(bool aShow)
{
    for (Button* button : {LeftSideButton.Get(), RightSideButton.Get(), CenterSideButton.Get()})
        if (button)
            button->gameObject().SetActive(aShow);
}

void SideController::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("LeftSideButton", LeftSideButton);
    aVisitor.Field("RightSideButton", RightSideButton);
    aVisitor.Field("CenterSideButton", CenterSideButton);
}

// ---------------------------------------------------------------- ShootController

void ShootController::Initialize()
{
    // A second call would subscribe to the touch panel again, and one tap would then try to shoot
    // twice.
    if (IsInitialized())
        return;
    ActiveObject::Initialize();
    _levelCamera.Reset(LevelCamera::Find());
    _locationsController.Reset(ManagerControllers::GetController<LocationsController>());
    Engine& engine = gameObject().engine();
    // The `::` is needed because the member function Catapult() hides the class name inside this
    // class.
    _catapult.Reset(engine.FindObjectOfType<::Catapult>());
    if (::Catapult* catapult = _catapult.Get())
        catapult->Initialize();
    else
        A::Error("ShootController: the level has no catapult; nothing can be shot", "[ShootController]");
    _coresGenerator.Reset(ManagerControllers::GetController<CoresGenerator>());
    if (CoresGenerator* cores = _coresGenerator.Get())
    {
        cores->Initialize();
        // Only x is centred; y and z keep the values from the scene. Shoot does the same after
        // each shot.
        Vector3 at = cores->transform().position();
        at.x = 0.0f;
        cores->transform().SetPosition(at);
    }
    else
        A::Error("ShootController: the level has no core generator; nothing can be shot", "[ShootController]");
    _touch.Reset(ManagerControllers::GetController<TouchDetector>());
    if (TouchDetector* touch = _touch.Get())
        _touchSubscription = touch->EventPointerDown.Subscribe(this, [this](PointerEventData& aEvent) { OnPointerDown(aEvent); });
    else
        A::Warning("ShootController: the level has no touch panel; only Space shoots", "[ShootController]");
    _sideController.Reset(ManagerControllers::GetController<SideController>());
}

// Needs Initialize first, otherwise it does nothing. Without a catapult the controller still
// becomes active, but no core is loaded and TryShoot refuses.
void ShootController::Activate(Location* aLocation)
{
    if (!IsInitialized())
        return;
    ActiveObject::Activate();
    ::Catapult* catapult = _catapult.Get();
    if (!catapult)
        return;
    Transform* marker = aLocation ? aLocation->GetCatapultLocated() : nullptr;
    if (marker)
    {
        catapult->transform().SetPosition(marker->position());
        catapult->transform().SetRotation(marker->rotation());
    }
    else
        A::Error("ShootController: a location without a catapult marker; the catapult stays where it is",
                 "[ShootController]");
    // Asked for only after the catapult has moved, so the old core flies to the new place and not
    // to the previous one.
    PreparedCore(catapult->GetCorePosition());
}

// Loads at once when no core is held, as at the first location. Otherwise the old core flies to
// aPosition first, and the new one is loaded only when that 0.25 s flight ends.
void ShootController::PreparedCore(const Vector3& aPosition)
{
    BaseCore* old = _currentCore.Get();
    if (!old)
    {
        Charge();
        Swing();
        return;
    }
    // Stopped, kinematic and with its collider off, the old core is led by the tween alone and
    // does not knock into anything on the way.
    if (platform::Rigidbody* body = old->Rigidbody())
    {
        body->SetVelocity(Vector3(0.0f));
        body->SetIsKinematic(true);
    }
    if (Collider* collider = old->GetComponentInChildren<Collider>())
        collider->SetEnabled(false);
    old->ShowShotTrack(false);
    // Both handles may be empty when the tween ends: the core or this controller can be destroyed
    // during the flight.
    Ref<ShootController> self(this);
    Ref<BaseCore> held(old);
    DoMove(old->transform(), aPosition, kCoreMoveDuration).SetEase(Ease::InOutFlash).OnComplete([self, held] {
        if (BaseCore* core = held.Get())
            Object::Destroy(&core->gameObject());
        // Deactivate does not stop the tween, so this test keeps a controller switched off during
        // the flight from loading a new core.
        if (ShootController* shoot = self.Get(); shoot && shoot->IsActive())
        {
            shoot->Charge();
            shoot->Swing();
        }
    });
    // The old core leaves with the tween; the catapult is empty until the new one is loaded.
    _currentCore.Reset();
}

void ShootController::Charge()
{
    CoresGenerator* cores = _coresGenerator.Get();
    ::Catapult* catapult = _catapult.Get();
    BaseCore* core = cores ? cores->GetCore() : nullptr;
    // Set even when the generator gives nothing: the null makes Swing return without starting, so
    // EventStartSwing is not raised for an empty catapult.
    _currentCore.Reset(core);
    if (!core || !catapult)
        return;
    core->transform().SetParent(&transform(), true);
    core->Initialize();
    catapult->Activate();
    catapult->Charge(core);
}

void ShootController::Swing()
{
    ::Catapult* catapult = _catapult.Get();
    if (!catapult || !_currentCore.Get())
        return;
    catapult->StartSwing();
    // The side buttons stay disabled for the length of the swing; Shoot enables them again.
    if (SideController* side = _sideController.Get())
        side->InteractableAllButtons(false);
    EventStartSwing.Raise();
}

void ShootController::OnPointerDown(PointerEventData&)
{
    TryShoot();
}

void ShootController::Update()
{
    if (Input::GetKeyDown(KeyCode::Space))
        TryShoot();
}

// The single gate for taps and Space. It also guarantees the catapult that Shoot uses without a
// null test, so Shoot should be reached only from here.
bool ShootController::TryShoot()
{
    ::Catapult* catapult = _catapult.Get();
    if (!IsActive() || _lockShoot || !catapult || catapult->CatapultMode != ::Catapult::СatapultMode::swing)
        return false;
    Shoot();
    return true;
}

void ShootController::Shoot()
{
    ::Catapult* catapult = _catapult.Get();
    catapult->Shoot();
    // Starts the end test at the shot itself, so the level can end even if the core never reports
    // a fall.
    if (LocationsController* locations = _locationsController.Get())
        locations->TestTimeFailAflerShot();
    CoresGenerator* cores = _coresGenerator.Get();
    if (cores)
        cores->ShowLeft();
    if (SideController* side = _sideController.Get())
        side->InteractableAllButtons(true);
    if (cores)
    {
        Vector3 at = cores->transform().position();
        at.x = 0.0f;
        cores->transform().SetPosition(at);
    }
    if (BaseCore* core = _currentCore.Get())
    {
        LevelCamera* camera = _levelCamera.Get();
        Transform* line = camera ? camera->DownScreenPosition() : nullptr;
        if (!line)
            A::Warning("ShootController: no down-screen line; the shot core never reports its fall", "[ShootController]");
        // The line is passed on even when it is null; then only the eggs' deaths or the end test
        // can finish the location.
        core->AllowTestDownTarget(line);
        core->EventTargetDownReached.Subscribe(this, [this] { OnEventCoreTargetDownReached(); });
    }
    // Raised last, when the fall test is armed and the buttons are enabled, so listeners see the
    // finished state of the shot.
    EventShoot.Raise();
}

void ShootController::OnEventCoreTargetDownReached()
{
    if (BaseCore* core = _currentCore.Get())
    {
        core->ShowShotTrack(false);
        if (platform::Rigidbody* body = core->Rigidbody())
            body->SetDrag(kShotCoreDrag);
        if (Collider* collider = core->GetComponentInChildren<Collider>())
            collider->SetEnabled(false);
        // Must come before the call to LocationsController: that can run NextLocation and
        // PreparedCore at once, which empties _currentCore. It also keeps the same core from
        // reporting a second fall.
        core->EventTargetDownReached.Unsubscribe(this);
    }
    if (LocationsController* locations = _locationsController.Get())
        locations->OnCoreLocationDownReached();
}

void ShootController::Deactivate()
{
    ActiveObject::Deactivate();
    // Stops a running TestFailLoop too, so a controller that is switched off no longer fails the
    // level.
    StopAllRoutines();
    if (SideController* side = _sideController.Get())
        side->ShowAllButtons(false);
}

// The lock covers the shot as well as the side buttons. It is separate from the active state, so
// activating at the next location does not lift it.
void ShootController::LockSideMove(bool aLock)
{
    if (SideController* side = _sideController.Get())
        side->InteractableAllButtons(!aLock);
    _lockShoot = aLock;
}

void ShootController::TestLastShoot()
{
    StartRoutine(TestFailLoop());
}

// Fails the level through the main fail edge once the core has come to rest without a win. The
// first speed test is at 5 s and repeats each second: a speed of 3 at 5 s waits, 0.1 at 6 s fails.
// A missing core, or one without a body, counts as at rest.
Routine ShootController::TestFailLoop()
{
    co_await Wait::Seconds(4.0f);
    // Looks the edge up anew at each call, so no pointer is kept across the waits; a level without
    // it counts as not won.
    auto winActive = [] {
        const LevelWinController* win = ManagerControllers::GetController<LevelWinController>();
        return win && win->IsActive();
    };
    if (winActive())
        co_return;
    co_await Wait::Seconds(1.0f);
    while (!winActive())
    {
        BaseCore* core = FindObjectOfType<BaseCore>();
        if (core && core->Rigidbody())
        {
            const float speed = Magnitude(core->Rigidbody()->velocity());
            A::Log("ShootController TestFail core velocity=" + std::to_string(speed));
            if (speed >= 0.2f)
            {
                co_await Wait::Seconds(1.0f);
                continue;
            }
        }
        if (LevelFailController* fail = ManagerControllers::GetController<LevelFailController>())
            fail->Activate();
        co_return;
    }
}

void ShootController::OnDestroy()
{
    // The callback captures `this`, so it must leave a panel that outlives this controller.
    if (TouchDetector* touch = _touch.Get())
        touch->EventPointerDown.Unsubscribe(_touchSubscription);
}
