/*
 * Runs a ball level from its start to its win or loss. The start controller either hands the scene
 * to the boot or sets up the UI, the camera, the shooting parts and the HUD, and then waits for
 * the first shot to hide the banner. Win and fail both ask MayEndLevel before they become active,
 * so whichever comes first shuts the other out, and each opens its screen after a delay. The
 * income controller adds up the coins and shows the amounts as popups.
 */
#include "shell/registry/ManagerControllers.h"
#include "gameplay/shooting/BallLevelEdges.h"

#include "actors/base/PointerDetectors.h"
#include "actors/shooting/Cores.h"
#include "gameplay/camera/LevelCamera.h"
#include "gameplay/level/LevelFailController.h"
#include "gameplay/partners/IBallWinScreen.h"
#include "gameplay/partners/ILevelHud.h"
#include "gameplay/partners/ILevelTutorial.h"
#include "gameplay/partners/IWinScreen.h"
#include "gameplay/partners/LevelPartners.h"
#include "gameplay/shooting/LocationsController.h"
#include "gameplay/shooting/ShootController.h"
#include "meta/widgets/TextPopup.h"
#include "gameplay/level/BaseLevelEdge.h"
#include "shell/boot/BootScene.h"
#include "shell/levels/LevelManager.h"
#include "shell/registry/Menu.h"
#include "shell/registry/UIManager.h"
#include "shell/screens/gameover/GameOverController.h"
#include "shell/sound/SoundManager.h"
#include "shell/stats/StatsWrapper.h"
#include "shell/save/SaveBox.h"
#include "shell/timing/Delay.h"

#include <framework/A.h>
#include <framework/ZilEngine.h>
#include <publisher_kit/Flintbox.h>
#include <platform/core/Engine.h>
#include <platform/core/GameObject.h>
#include <platform/core/Scene.h>
#include <platform/core/Transform.h>
#include <platform/data/FieldVisitor.h>
#include <platform/input/Input.h>
#include <platform/render/Camera.h>
#include <platform/ui/RectTransform.h>

#include <cmath>
#include <string>

using namespace platform;

namespace
{
IBallWinScreen* BallWinScreen()
{
    IBallWinScreen* screen = UIManager::Get<IBallWinScreen>();
    if (!screen)
        A::Warning("Ball level: no ball-level win screen in the UI", "[BallLevel]");
    return screen;
}

bool MainFailActive()
{
    const LevelFailController* fail = ManagerControllers::GetController<LevelFailController>();
    return fail && fail->IsActive();
}
} // namespace

// ---------------------------------------------------------------- BaseBallLevelEdge

void BaseBallLevelEdge::Initialize()
{
    ActiveObject::Initialize();
    BallWinController.Reset(ManagerControllers::GetController<BallLevelWinController>());
    BallStartController.Reset(ManagerControllers::GetController<BallLevelStartController>());
    BallFailController.Reset(ManagerControllers::GetController<BallLevelFailController>());
}

bool BaseBallLevelEdge::MayEndLevel() const
{
    const BallLevelWinController* win = ManagerControllers::GetController<BallLevelWinController>();
    const BallLevelFailController* fail = ManagerControllers::GetController<BallLevelFailController>();
    // A controller's own activity counts too, so a second win or fail in the same level does
    // nothing. That is why the callers must ask before ActiveObject::Activate, or each would block
    // itself.
    if ((win && win->IsActive()) || (fail && fail->IsActive()) || MainFailActive())
        return false;
    ILevelHud* hud = LevelPartners::Hud();
    // A scene load under way also blocks an ending; without a HUD, no load is assumed.
    return !(hud && hud->HasLoadScene());
}

// ---------------------------------------------------------------- BallLevelStartController

void BallLevelStartController::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("TimeScale", TimeScale);
}

void BallLevelStartController::Start()
{
    BaseLevelEdge::ShowStartBanner();
    if (BootScene::Loaded())
    {
        // The saved index counts from 0 and the level number from 1, so index 4 is level 5.
        _levelNumber = SaveBoxLoader::Load().levelIndex + 1;
        Initialize();
        Activate();
        return;
    }
    // Opened alone: remember the scene and go through the boot, which comes back to it.
    const std::string name = gameObject().scene().name();
    // The index is negative when the kit is not initialized or the name belongs to no known level.
    // The saved level is then left as it is, and the second argument of LoadAndReturnTo is true.
    const int index = Flintbox::Initialized() ? LevelManager::GetLevelIndexByName(std::string(name)) : -1;
    if (index >= 0)
        SaveBoxLoader::Update([index](SaveBox& aBox) { aBox.levelIndex = index; });
    BootScene::LoadAndReturnTo(name, index < 0);
}

void BallLevelStartController::Initialize()
{
    // The base call fills the win and fail references, so it has to come before the lines that use
    // them.
    BaseBallLevelEdge::Initialize();
    if (BallLevelWinController* win = BallWinController.Get())
        win->Initialize();
    if (BallLevelFailController* fail = BallFailController.Get())
        fail->Initialize();
}

void BallLevelStartController::Activate()
{
    // A second pass would subscribe to the shot event again and report the level start twice.
    if (IsActive())
        return;
    ActiveObject::Activate();
    // Everything is hidden first; the banner and the HUD elements shown further down would be lost
    // if this came after them.
    if (UIManager* ui = UIManager::Current())
        ui->HideAll();
    gameObject().engine().SetTimeScale(TimeScale);
    if (IBallWinScreen* win = UIManager::Get<IBallWinScreen>())
        win->Hide();
    if (ILevelBanner* lobby = LevelPartners::Banner())
        lobby->Show();

    if (LevelCamera* camera = LevelCamera::Find())
        camera->Activate();
    if (TouchDetector* touch = ManagerControllers::GetController<TouchDetector>())
        touch->Activate();
    if (LocationsController* locations = ManagerControllers::GetController<LocationsController>())
        locations->Activate();
    else
        A::Error("BallLevelStartController: the level has no location sequencer", "[BallLevel]");
    if (BallLevelsIncomeController* income = ManagerControllers::GetController<BallLevelsIncomeController>())
        income->Activate();
    if (CoresGenerator* cores = ManagerControllers::GetController<CoresGenerator>())
    {
        cores->Initialize();
        cores->Activate();
    }
    if (SideController* side = ManagerControllers::GetController<SideController>())
        side->Initialize();
    if (ILevelTutorial* tutorial = LevelPartners::Tutorial())
        tutorial->Initialize();

    const SaveBox box = SaveBoxLoader::Load();
    if (ILevelHud* hud = LevelPartners::Hud())
    {
        // Of the HUD only the restart button: the coins are counted on the win screen.
        hud->HideAll();
        hud->ShowReset(true);
        hud->ShowCashbar(false);
        hud->HideLinesCount();
    }
    // The subscription is kept so that OnFirstShoot can remove it, which makes the callback run
    // for the first shot only.
    if (ShootController* shoot = ManagerControllers::GetController<ShootController>())
        _shootSubscription = shoot->EventShoot.Subscribe(this, [this] { OnFirstShoot(); });
    // Start sets _levelNumber before it calls Activate. If Activate was reached another way and
    // the number is not above 0, it is taken from the save.
    StatsWrapper::LevelStarted(_levelNumber > 0 ? _levelNumber : box.levelIndex + 1);
    SoundManager::PlayMusic("BossMusic");
    // Raised last, so listeners find the actors, the HUD and the music already set up.
    EventLevelLoaded.Raise();
}

void BallLevelStartController::OnFirstShoot()
{
    if (ShootController* shoot = ManagerControllers::GetController<ShootController>())
        shoot->EventShoot.Unsubscribe(_shootSubscription);
    _shootSubscription = 0;
    if (ILevelBanner* lobby = LevelPartners::Banner())
        lobby->Hide();
}

void BallLevelStartController::NextLevel()
{
    if (IBallWinScreen* win = BallWinScreen())
        win->LoadNextLevel();
}

void BallLevelStartController::Update()
{
#if GAME_DEVELOPMENT
    // F and W need an active level, and F goes first if both are pressed in one frame. N and R
    // work without that check.
    if (IsActive() && Input::GetKeyDown(KeyCode::F))
    {
        if (BallLevelFailController* fail = ManagerControllers::GetController<BallLevelFailController>())
            fail->Activate();
    }
    else if (IsActive() && Input::GetKeyDown(KeyCode::W))
    {
        if (BallLevelWinController* win = ManagerControllers::GetController<BallLevelWinController>())
            win->Activate();
    }
    if (Input::GetKeyDown(KeyCode::N))
        NextLevel();
    if (Input::GetKeyDown(KeyCode::R))
        if (ILevelHud* hud = LevelPartners::Hud())
            hud->OnRestartButton();
#endif
}

// ---------------------------------------------------------------- BallLevelWinController

void BallLevelWinController::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("NeedApplodies", NeedApplodies);
}

void BallLevelWinController::Activate()
{
    if (!MayEndLevel())
        return;
    ActiveObject::Activate();
    LevelFailController::CountFailRecurring = 0;
    const SaveBox box = SaveBoxLoader::Load();
    if (ILevelHud* hud = LevelPartners::Hud())
        hud->HideAll();
    if (BallLevelStartController* start = ManagerControllers::GetController<BallLevelStartController>())
        start->Deactivate();
    if (BallLevelsIncomeController* income = ManagerControllers::GetController<BallLevelsIncomeController>())
        income->HidePopups();
    // Reported before the win screen opens, because that screen raises the saved level and the
    // number would then name the next one.
    StatsWrapper::LevelCompleted(box.levelIndex + 1);
    // The screen is looked up when the delay ends, not now, so the callback holds no pointer to it
    // meanwhile.
    Delay::Second(*this, kShowDelay, [] {
        if (IBallWinScreen* win = BallWinScreen())
            win->Show();
    });
}

// ---------------------------------------------------------------- BallLevelFailController

void BallLevelFailController::Activate()
{
    if (!MayEndLevel())
        return;
    // Unlike a win, a fail leaves the start controller active, so it is the MayEndLevel check that
    // stops a win from following.
    ActiveObject::Activate();
    CountFailRecurring += 1;
    if (ILevelHud* hud = LevelPartners::Hud())
        hud->HideAll();
    StatsWrapper::LevelFailed(SaveBoxLoader::Load().levelIndex + 1);
    Delay::Second(*this, kShowDelay, [] {
        // Either the menu or its game-over screen may be absent; then no screen opens and a
        // warning is logged.
        Menu* menu = ZilEngine::Get<Menu>();
        if (GameOverController* gameOver = menu ? menu->Get<GameOverController>() : nullptr)
            gameOver->Show();
        else
            A::Warning("BallLevelFailController: no game-over screen", "[BallLevel]");
    });
}

// ---------------------------------------------------------------- BallLevelsIncomeController

void BallLevelsIncomeController::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("StartIncome", StartIncome);
    aVisitor.Field("StepIncome", StepIncome);
    aVisitor.Field("FactorIncome", FactorIncome);
}

void BallLevelsIncomeController::Activate()
{
    ActiveObject::Activate();
    _listPopup.clear();
    for (TextPopup* popup : GetComponentsInChildren<TextPopup>(true))
        _listPopup.emplace_back(popup);
    _indPopup = 0;
    _nextIncome = StartIncome;
}

void BallLevelsIncomeController::HidePopups()
{
    for (const Ref<TextPopup>& held : _listPopup)
        if (TextPopup* popup = held.Get())
            popup->gameObject().SetActive(false);
}

void BallLevelsIncomeController::ShowPopup(const Vector3& aPosition)
{
    // Only whole coins are paid, but the fraction stays in _nextIncome and counts towards later
    // amounts. With StartIncome 10, StepIncome 5 and FactorIncome 1.1 the first call pays 10, the
    // next value is 16.5 and pays 16, and the one after is 23.65 and pays 23, 49 in all.
    const int amount = static_cast<int>(std::trunc(_nextIncome));
    _totalCoinsIncome += amount;
    _nextIncome = (_nextIncome + StepIncome) * FactorIncome;
    if (_listPopup.empty())
        return; // counted all the same
    TextPopup* popup = _listPopup[_indPopup].Get();
    // The popups are reused in a ring: with three of them, the fourth amount takes the first one
    // again. The empty check above also keeps this modulo from dividing by zero. The index moves
    // on before the null check, so one missing popup does not hold up the others.
    _indPopup = (_indPopup + 1) % _listPopup.size();
    if (!popup)
        return;
    // Shown first: a text placed before it is first laid out would take its authored place instead.
    popup->Show("+" + std::to_string(amount));
    // A text on a screen canvas stands where the egg is seen (its world space is screen pixels).
    Vector3 target = aPosition;
    if (popup->GetComponent<RectTransform>())
        if (Camera* camera = Camera::main())
            target = camera->WorldToScreenPoint(aPosition);
    // Only x and y are replaced, so the popup keeps its own depth.
    Vector3 at = popup->transform().position();
    at.x = target.x;
    at.y = target.y;
    popup->transform().SetPosition(at);
}
