/*
 * Brings a main level from scene load to play. Start checks the boot, then calls Initialize, which
 * prepares the win and fail edges, and Activate, which writes the save and switches the level's
 * controllers on. Activate leaves the HUD elements and the banner to the HalfSecondStep routine.
 * LobbyHide takes the banner away, whether called by the first line, by the routine's end or by
 * Deactivate, and _lobbyHide holds the line subscription it has to drop.
 */
#include "gameplay/level/LevelStartController.h"

#include "gameplay/draw/DrawController.h"
#include "gameplay/partners/IDeveloperPanel.h"
#include "gameplay/partners/ILevelHud.h"
#include "gameplay/partners/ILevelTutorial.h"
#include "gameplay/partners/IWinScreen.h"
#include "gameplay/level/LevelFailController.h"
#include "gameplay/partners/LevelPartners.h"
#include "gameplay/level/LevelWinController.h"
#include "gameplay/level/TestFailController.h"
#include "gameplay/level/WakeupItemController.h"

#include "actors/eggs/EggController.h"
#include "actors/eggs/EggGoodController.h"
#include "shell/boot/DeveloperSwitches.h"
#include "shell/registry/UIManager.h"
#include "shell/save/LevelData.h"
#include "shell/save/SaveBox.h"
#include "gameplay/level/EndLevelKeys.h"
#include "gameplay/level/LevelOpening.h"
#include "shell/config/GameConfig.h"
#include "shell/levels/LevelManager.h"
#include "shell/registry/ManagerControllers.h"
#include "shell/sound/SoundManager.h"
#include "shell/stats/StatsWrapper.h"

#include <publisher_kit/Flintbox.h>
#include <publisher_kit/InGameAdPlaces.h>
#include <platform/core/Engine.h>
#include <platform/core/Log.h>
#include <platform/core/Scene.h>
#include <platform/data/FieldVisitor.h>
#include <platform/input/Input.h>

using namespace platform;

void LevelStartController::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("Canvas", Canvas);
    aVisitor.Field("TimeScale", TimeScale);
    aVisitor.Field("ButtonNextDebug", ButtonNextDebug);
    aVisitor.Field("Water", Water);
}

void LevelStartController::Start()
{
    ShowStartBanner();
    // Without the boot, another scene is being loaded, so nothing below may run for this one.
    if (!LevelOpening::BootedOrReturn(gameObject()))
        return;
    _levelNumber = SaveBoxLoader::Load().levelIndex + 1;
    Initialize();
    Activate();
}

// The two edges are prepared here, before Activate, because the win edge looks up its effect
// controller in its own Initialize.
void LevelStartController::Initialize()
{
    BaseLevelEdge::Initialize();
    if (LevelWinController* win = WinController.Get())
        win->Initialize();
    if (LevelFailController* fail = FailController.Get())
        fail->Initialize();
    SoundManager::PlayMusic("GameMusic");
}

void LevelStartController::Activate()
{
    if (IsActive())
        return;
    BaseLevelEdge::Activate();
    if (UIManager* ui = UIManager::Current())
        ui->HideAll();

    // A record's first scene name goes in the box's transaction: one durable write for the start.
    const SaveBox box = [] {
        // Works on a copy of the box and writes it once at the end. The copy is also returned, so
        // the code below uses the values this start was saved with.
        SaveBox b = SaveBoxLoader::Load();
        b.readyForOpen = false;
        b.indLastLoadedLevel = b.levelIndex;
        LevelData& record = LevelDataLoader::LoadLevelByIndex(b.levelIndex);
        // Only a record without a name is filled in and staged; one that already has a scene name
        // is left alone.
        if (record.SceneName.empty())
        {
            record.SceneName = LevelManager::GetLevelNameByIndex(b.levelIndex);
            LevelDataLoader::Stage(record);
        }
        SaveBoxLoader::Write(b);
        return b;
    }();

    UpdateInLevelAdPlaces(gameObject().scene(), box.levelIndex + 1, GameConfig::Current());
    if (GameObject* water = Water.Get())
        water->SetActive(GameConfig::Current().ShowWater == 1);
    TestDebugMode();
#if GAME_DEVELOPMENT
    // Subscribes once: after the first success _developerPanel is set and a later Activate skips
    // the search. The panel is kept as a Component because a Ref to it can be tested later, when
    // the panel may be gone.
    if (!_developerPanel.Get() && UIManager::Current())
        if (IDeveloperPanel* panel = UIManager::Current()->FindController<IDeveloperPanel>())
            if (auto* component = dynamic_cast<platform::Component*>(panel))
            {
                _developerPanel = component;
                panel->EventDebugMode().Subscribe(this, [this] { TestDebugMode(); });
            }
#endif

    gameObject().engine().SetTimeScale(TimeScale);
    if (GameObject* canvas = Canvas.Get())
        canvas->SetActive(true);
    if (ILevelBanner* banner = LevelPartners::Banner())
        banner->Hide();

    // The settle test subscribes to the line and wake events in its Activate, so it has to be
    // listening before drawing and waking are switched on below.
    if (auto* settle = ManagerControllers::GetController<TestFailController>())
        settle->Activate();
    // The target eggs' controller first: it reads the good eggs' state only at the last target's death.
    if (EggController* eggs = gameObject().engine().FindObjectOfType<EggController>())
        eggs->Activate();
    if (EggGoodController* good = gameObject().engine().FindObjectOfType<EggGoodController>())
        good->Activate();

    DrawController* draw = ManagerControllers::GetController<DrawController>();
    if (draw)
    {
        // The handle is kept so that LobbyHide can drop the subscription; 0 means there is none.
        _lobbyHide = draw->EventLineStartDraw.Subscribe(this, [this] { LobbyHide(); });
        draw->Activate();
    }
    WakeupItemController* wakeup = ManagerControllers::GetController<WakeupItemController>();
    if (wakeup)
        wakeup->Activate();
    // The level's tutorial decides what the player may do first; without one both are allowed at once.
    if (ILevelTutorial* tutorial = LevelPartners::Tutorial())
        tutorial->Initialize();
    else
    {
        if (draw)
            draw->SetAllowlDraw(true);
        if (wakeup)
            wakeup->SetAllowWakeup(true);
    }

    if (ILevelHud* hud = LevelPartners::Hud())
    {
        hud->HideLinesCount();
        hud->IntializePaidInk();
    }
    // Paid ink must be on and the saved ink used up: ShowPaidInk 1 with 0.0 ink gives true, while
    // ShowPaidInk 0 gives false whatever the ink.
    _outOfInk = GameConfig::Current().ShowPaidInk > 0 && box.currentInkLenght <= 0.0f;
    // Has to come after the permission granted above, which it takes back when there is no ink to
    // draw with.
    if (_outOfInk && draw)
        draw->SetAllowlDraw(false);

    StartRoutine(HalfSecondStep());
    StatsWrapper::LevelStarted(_levelNumber);
    SoundManager::PlayMusic("GameMusic");
    EventLevelLoaded.Raise();
}

// Runs beside the level after Activate. Partners are looked up again after each wait, since they
// may have changed in between. The banner comes at 0.6 s and goes at 3.1 s, unless LobbyHide is
// called earlier.
Routine LevelStartController::HalfSecondStep()
{
    co_await Wait::Seconds(0.5f);
    if (ILevelHud* hud = LevelPartners::Hud())
        hud->ShowElementsInLevel();
    if (ILevelHud* offers = LevelPartners::Hud())
        offers->OnMainLevelStarted(_outOfInk);

    const int levelIndex = SaveBoxLoader::Load().levelIndex;
    const LevelModeId mode = LevelDataLoader::LoadLevelByIndex(levelIndex).LevelMode;
    // The very first level shows no banner while its mode still ranks below Skiped; from then on
    // it gets one like the other levels.
    if (levelIndex == 0 && mode < LevelModeId::Skiped)
        co_return;
    co_await Wait::Seconds(0.1f);
    if (ILevelBanner* banner = LevelPartners::Banner())
        banner->Show();
    co_await Wait::Seconds(2.5f);
    LobbyHide();
}

// May be called repeatedly. The first call drops the line subscription and clears the handle, so
// later calls only hide the banner again.
void LevelStartController::LobbyHide()
{
    if (DrawController* draw = ManagerControllers::GetController<DrawController>(); draw && _lobbyHide)
        draw->EventLineStartDraw.Unsubscribe(_lobbyHide);
    _lobbyHide = 0;
    if (ILevelBanner* banner = LevelPartners::Banner())
        banner->Hide();
}

void LevelStartController::Deactivate()
{
    BaseLevelEdge::Deactivate();
    // Cancels HalfSecondStep, which could otherwise bring up the banner after the level has ended.
    // That also cancels the routine's own hiding, so LobbyHide is called directly afterwards.
    StopAllRoutines();
    LobbyHide();
}

void LevelStartController::OnDestroy()
{
    EventLevelLoaded.Unsubscribe(this);
    // The panel's handler captures this object, so it must be removed before the object goes. If
    // the panel is already gone the cast gives null and nothing is left to do.
    if (auto* panel = dynamic_cast<IDeveloperPanel*>(_developerPanel.Get()))
        panel->EventDebugMode().Unsubscribe(this);
}

void LevelStartController::TestDebugMode()
{
    // The stored flag can reach a player's store; only a development build shows the level skip.
    if (GameObject* button = ButtonNextDebug.Get())
        button->SetActive(DeveloperSwitches::Enabled() && SaveBoxLoader::Load().debugMode);
}

// Advances nothing itself: without a win screen it loads whatever levelIndex is saved, which is
// the next level only after a win has been stored.
void LevelStartController::NextLevel()
{
    if (IWinScreen* win = LevelPartners::WinScreen())
        win->LoadNextLevel();
    else
        LevelManager::ReplaceLevel(SaveBoxLoader::Load().levelIndex);
}

void LevelStartController::Update()
{
#if GAME_DEVELOPMENT
    ReadDevelopmentKeys();
#endif
}

#if GAME_DEVELOPMENT
void LevelStartController::ReadDevelopmentKeys()
{
    if (IsActive())
        ReadEndLevelKeys(FailController.Get(), WinController.Get());
    // The win comes first because it advances the saved index that NextLevel may load. If the win
    // edge is already active its Activate returns at once and only the loading happens.
    if (Input::GetKeyDown(KeyCode::N))
    {
        if (LevelWinController* win = WinController.Get())
            win->Activate();
        NextLevel();
    }
    if (Input::GetKeyDown(KeyCode::R))
        if (ILevelHud* hud = LevelPartners::Hud())
            hud->OnRestartButton();
}
#endif
