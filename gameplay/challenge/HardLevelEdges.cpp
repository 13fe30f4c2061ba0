/*
 * Runs a challenge level from its first frame to its win or fail. The start edge makes sure that
 * the boot scene and a launched record exist, links the three edges, then switches on the settle
 * test, eggs, drawing and HUD. Win and fail both ask MayEndLevel, so the first to activate shuts
 * the other out, and each then waits in a routine before showing its screen or returning to the
 * standard level. The record launched in ChallengeDataLoaderWrapper ties the scene to its save
 * data and statistics.
 */
#include "gameplay/challenge/HardLevelEdges.h"

#include "gameplay/challenge/ChallengeDataLoaderWrapper.h"
#include "gameplay/challenge/ChallengeRoad.h"
#include "gameplay/challenge/HardDrawController.h"
#include "gameplay/challenge/HardLevelControllers.h"
#include "gameplay/challenge/IChallengeScreens.h"
#include "gameplay/challenge/InGameHardController.h"
#include "gameplay/level/BaseLevelEdge.h"
#include "gameplay/partners/ILevelTutorial.h"
#include "gameplay/partners/IWinScreen.h"
#include "gameplay/level/LevelEffectController.h"
#include "gameplay/partners/LevelPartners.h"

#include "actors/eggs/EggController.h"
#include "actors/eggs/EggGoodController.h"
#include "shell/presets/GameData.h"
#include "shell/registry/UIManager.h"
#include "shell/save/LevelData.h"
#include "shell/save/SaveBox.h"
#include "shell/save/SaveEnums.h"
#include "shell/stats/StatsWrapper.h"
#include "shell/boot/BootScene.h"
#include "shell/config/GameConfig.h"
#include "shell/registry/ManagerControllers.h"
#include "shell/sound/SoundManager.h"

#include <framework/ZilEnum.h>
#include <platform/core/Engine.h>
#include <platform/core/Log.h>
#include <platform/core/Scene.h>
#include <platform/data/FieldVisitor.h>
#include <platform/input/Input.h>

#include <algorithm>

using namespace platform;

namespace
{
template <class T> T* Screen(const char* aWhat)
{
    // Null when there is no UIManager or no such screen, so callers need a way on without it.
    T* screen = UIManager::Current() ? UIManager::Current()->FindController<T>() : nullptr;
    if (!screen)
        LogWarning("Challenge", std::string("no ") + aWhat + " is registered with UIManager");
    return screen;
}

ILevelBanner* Banner()
{
    // Unlike Screen, a missing banner is passed over without a warning.
    return UIManager::Current() ? UIManager::Current()->FindController<ILevelBanner>() : nullptr;
}

void HideBanners()
{
    if (ILevelBanner* banner = Banner())
        banner->Hide();
    if (IChallengeBanner* challenge = UIManager::Current() ? UIManager::Current()->FindController<IChallengeBanner>() : nullptr)
        challenge->Hide();
}
} // namespace

// ---------------------------------------------------------------- base

void BaseHardLevelEdge::Initialize()
{
    // The three links must be set before an edge is activated: MayEndLevel skips a null link, so
    // an uninitialized edge would not notice that the other one has already ended the level.
    ActiveObject::Initialize();
    WinController = ManagerControllers::GetController<HardLevelWinController>();
    StartController = ManagerControllers::GetController<HardLevelStartController>();
    FailController = ManagerControllers::GetController<HardLevelFailController>();
}

bool BaseHardLevelEdge::MayEndLevel() const
{
    if (WinController && WinController->IsActive())
        return false;
    if (FailController && FailController->IsActive())
        return false;
    // A HUD that reports a scene load also blocks the end, so no win or fail starts while the
    // level is being left.
    if (InGameHardController* hud = InGameHardController::Find(); hud && hud->HasLoadScene())
        return false;
    return true;
}

void BaseHardLevelEdge::Track(const char* aAction)
{
    // The index counts from 0 and the statistics from 1: index 4 is sent as "5". With no launched
    // level nothing is tracked.
    if (const auto& level = ChallengeDataLoaderWrapper::LevelLaunched())
        StatsWrapper::TrackName(ZilEnumToText(level->LevelId), aAction, std::to_string(level->index + 1));
}

// ---------------------------------------------------------------- start

void HardLevelStartController::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("SceneName", SceneName);
    aVisitor.Field("Canvas", Canvas);
    aVisitor.Field("TimeScale", TimeScale);
    aVisitor.Field("Water", Water);
}

void HardLevelStartController::Start()
{
    BaseLevelEdge::ShowStartBanner();
    // SceneName overrides the name used to look up the record; left empty, the scene's own name
    // serves.
    const std::string name = SceneName.empty() ? gameObject().scene().name() : SceneName;
    if (!BootScene::Loaded())
    {
        // Opened alone: the boot comes back to this scene; no level index is saved.
        BootScene::LoadAndReturnTo(gameObject().scene().name(), true);
        return;
    }
    // A launch from the hub has already stored its level and passes at once. The lookup by name
    // matters for a scene opened directly.
    if (!ChallengeDataLoaderWrapper::LaunchByName(name))
    {
        LogError("Challenge", "the challenge scene " + name + " has no configured record: back to the hub");
        ChallengeRoad::OpenHubThenReturn({}, true);
        return;
    }
    // Initialize comes first, since it finds the win and fail edges and lets them find each other
    // before play can end the level.
    Initialize();
    Activate();
}

void HardLevelStartController::Initialize()
{
    BaseHardLevelEdge::Initialize();
    if (HardLevelWinController* win = WinController.Get())
        win->Initialize();
    if (HardLevelFailController* fail = FailController.Get())
        fail->Initialize();
    SoundManager::PlayMusic("GameMusic");
}

void HardLevelStartController::Activate()
{
    // A second activation would subscribe to the draw event again and lose the first
    // subscription's id.
    if (IsActive())
        return;
    BaseHardLevelEdge::Activate();
    if (UIManager* ui = UIManager::Current())
        ui->HideAll();
    if (GameObject* water = Water.Get())
        water->SetActive(false);
    gameObject().engine().SetTimeScale(TimeScale);
    if (GameObject* canvas = Canvas.Get())
        canvas->SetActive(true);
    if (UIManager::Current())
    {
        if (auto* win = UIManager::Current()->FindController<IChallengeWinScreen>())
            win->HideWin();
        if (auto* over = UIManager::Current()->FindController<IChallengeGameOver>())
            over->HideGameOver();
    }
    HideBanners();

    // The settle test is on before the eggs, because HardEggLevelFlow forwards their requests to
    // it.
    if (auto* settle = ManagerControllers::GetController<HardTestFailController>())
        settle->Activate();
    // The target eggs' controller first: it reads the good eggs' state only at the last target's death.
    if (auto* eggs = ManagerControllers::GetController<HardEggController>())
        eggs->Activate();
    if (auto* good = ManagerControllers::GetController<HardEggGoodController>())
        good->Activate();

    HardDrawController* draw = ManagerControllers::GetController<HardDrawController>();
    if (draw)
    {
        // Subscribed before drawing is switched on, so the first stroke cannot be missed.
        _lobbyHide = draw->EventLineStartDraw.Subscribe(this, [this] { LobbyHide(); });
        draw->Activate();
    }
    else
        LogError("Challenge", gameObject().scene().name() + " has no HardDrawController: nothing can be drawn");
    HardWakeupItemController* wakeup = ManagerControllers::GetController<HardWakeupItemController>();
    if (wakeup)
        wakeup->Activate();
    // With a tutorial, drawing and waking are not allowed from here; that is left to the tutorial.
    // Without one, both are allowed at once.
    if (ILevelTutorial* tutorial = LevelPartners::Tutorial())
        tutorial->Initialize();
    else
    {
        if (draw)
            draw->SetAllowlDraw(true);
        if (wakeup)
            wakeup->SetAllowWakeup(true);
    }
    if (InGameHardController* hud = InGameHardController::Find())
        hud->IntializePaidInk();

    // Deactivate stops this routine, so a level that ends within its first half second does not
    // bring up the HUD elements afterwards.
    StartRoutine(HalfSecondStep());
    Track("Start");
    SoundManager::PlayMusic("GameMusic");
    // Raised last, so listeners find the level's controllers already switched on.
    EventLevelLoaded.Raise();
}

Routine HardLevelStartController::HalfSecondStep()
{
    co_await Wait::Seconds(0.5f);
    if (InGameHardController* hud = InGameHardController::Find())
        hud->ShowElementsInLevel();
}

void HardLevelStartController::LobbyHide()
{
    // Runs at the first stroke and again from Deactivate. Clearing the id makes the later call
    // hide the banners without unsubscribing twice.
    if (HardDrawController* draw = ManagerControllers::GetController<HardDrawController>(); draw && _lobbyHide)
        draw->EventLineStartDraw.Unsubscribe(_lobbyHide);
    _lobbyHide = 0;
    HideBanners();
}

void HardLevelStartController::Deactivate()
{
    BaseHardLevelEdge::Deactivate();
    // Drops a pending HalfSecondStep, which would otherwise act on the HUD of a finished level.
    StopAllRoutines();
    LobbyHide();
}

void HardLevelStartController::Update()
{
#if GAME_DEVELOPMENT
    ReadDevelopmentKeys();
#endif
}

#if GAME_DEVELOPMENT
void HardLevelStartController::ReadDevelopmentKeys()
{
    // F and W need an active level and go through the normal Activate, so MayEndLevel still
    // applies; F wins when both go down in one frame. R restarts whether or not the level is
    // active.
    if (IsActive() && Input::GetKeyDown(KeyCode::F))
    {
        if (HardLevelFailController* fail = FailController.Get())
            fail->Activate();
    }
    else if (IsActive() && Input::GetKeyDown(KeyCode::W))
    {
        if (HardLevelWinController* win = WinController.Get())
            win->Activate();
    }
    if (Input::GetKeyDown(KeyCode::R))
        if (InGameHardController* hud = InGameHardController::Find())
            hud->OnRestartButton();
}
#endif

// ---------------------------------------------------------------- win

void HardLevelWinController::Initialize()
{
    BaseHardLevelEdge::Initialize();
    _levelEffectController = ManagerControllers::GetController<LevelEffectController>();
}

void HardLevelWinController::Activate()
{
    // Refuses a repeated win and a win after a fail. The checks stand before any side effect, so a
    // refused call saves, plays and tracks nothing.
    if (IsActive() || !MayEndLevel())
        return;
    // The edge becomes active before the other steps, so a fail requested while they run is turned
    // away by MayEndLevel.
    BaseHardLevelEdge::Activate();
    GameData::LevelResetCount = 0;
    if (HardDrawController* draw = ManagerControllers::GetController<HardDrawController>())
        draw->Deactivate();
    if (auto* settle = ManagerControllers::GetController<HardTestFailController>())
        settle->Deactivate();

    // The win and its first-win reward are saved together in the step that decides them (one store
    // transaction): a second win finds the record Passed and pays nothing, and a game killed on the win
    // screen keeps both. The win screen only shows the coins.
    _firstWin = false;
    if (const auto& level = ChallengeDataLoaderWrapper::LevelLaunched())
    {
        // A reference to the loader's record, not a copy, so the mode set below is the one that
        // gets staged.
        HardLevelData& record = ChallengeDataLoaderWrapper::LoadByChallengeId(level->index, level->LevelId);
        // Any mode other than Passed counts as a first win and earns the reward.
        _firstWin = record.LevelMode != LevelAdditionalId::Passed;
        if (_firstWin)
        {
            // A negative configured reward counts as 0, so a win cannot take coins away: with 300
            // coins, a reward of 200 gives 500 and one of -50 leaves 300.
            const int reward = std::max(0, level->reward);
            const LevelId set = level->LevelId;
            SaveBoxLoader::Update([&record, reward, set](SaveBox& aBox) {
                // The mode is set before staging, because staging hands over the record as it
                // stands at that moment.
                record.SetMode(LevelAdditionalId::Passed);
                ChallengeDataLoaderWrapper::StageByChallengeId(record, set);
                aBox.coins += reward;
            });
        }
    }
    else
        LogError("Challenge", "a challenge level was won with no launched record: nothing is saved");

    if (InGameHardController* hud = InGameHardController::Find())
        hud->Hide();
    // Ends the start edge's pending HUD step and its draw subscription, so neither acts behind the
    // win.
    if (HardLevelStartController* start = StartController.Get())
        start->Deactivate();
    if (auto* good = ManagerControllers::GetController<HardEggGoodController>())
        good->PlayEggLaunch();
    // Only the exact value 1 turns the emoji on; other values leave it out.
    if (GameConfig::Current().ShowEmoji == 1)
        if (LevelEffectController* effects = _levelEffectController.Get())
            effects->ShowRandomEmoji();
    SoundManager::PlaySound("Win");
    StartRoutine(ShowWinLater());
    Track("Complete");
}

Routine HardLevelWinController::ShowWinLater()
{
    // Counted in real seconds, so the level's TimeScale does not stretch or shorten the pause.
    co_await Wait::RealSeconds(1.0f);
    // Frozen only after the pause, which gives the egg launch and the emoji that second to play.
    BaseLevelEdge::FreezeScene();
    // Without a win screen the player goes straight to the standard level. Nothing is lost, as the
    // record and coins were saved in Activate.
    if (IChallengeWinScreen* win = Screen<IChallengeWinScreen>("challenge win screen"))
        win->ShowWin(_firstWin);
    else
        ChallengeRoad::ReturnToStandardLevel();
}

// ---------------------------------------------------------------- fail

void HardLevelFailController::Activate()
{
    // The same guard as for the win: a level that is already won cannot fail afterwards.
    if (IsActive() || !MayEndLevel())
        return;
    BaseHardLevelEdge::Activate();
    if (InGameHardController* hud = InGameHardController::Find())
        hud->Hide();
    // The scene freezes at once here, while the win waits a second first. A fail writes nothing to
    // the record or the coins.
    BaseLevelEdge::FreezeScene();
    StartRoutine(AfterFail());
    Track("Fail");
}

Routine HardLevelFailController::AfterFail()
{
    // The waits add up: the eggs laugh at 0.5 s, the game-over screen comes at 1 s and the fail
    // sound at 1.5 s.
    co_await Wait::Seconds(0.5f);
    if (auto* eggs = ManagerControllers::GetController<HardEggController>())
        eggs->PlayLiveEggsLaugh();
    co_await Wait::Seconds(0.5f);
    IChallengeGameOver* over = Screen<IChallengeGameOver>("challenge game-over screen");
    if (!over)
    {
        // Without the screen the return comes at 0.5 + 0.5 + 1.5 = 2.5 s, so the fail can still be
        // seen, and co_return skips the sound.
        co_await Wait::Seconds(1.5f);
        ChallengeRoad::ReturnToStandardLevel();
        co_return;
    }
    over->ShowGameOver();
    co_await Wait::Seconds(0.5f);
    SoundManager::PlaySound("Fail");
}
