/*
 * Carries the boot from registering the scene's objects to the first loaded scene. Start prepares
 * the save record, the controllers and the cover, then starts a routine that waits for the
 * publisher kit. That routine runs the second phase, which fills the record, starts the services
 * and schedules the scene choice. The phases hand data on through the stored record, the set of
 * keys missing at boot and a small set of flags captured by the delayed call, so their order
 * matters. Update and FixedUpdate do nothing until Start has marked the game as started.
 */
#include "shell/boot/Game.h"

#include "shell/boot/BootRecords.h"
#include "shell/boot/DeveloperSwitches.h"
#include "shell/config/GameConfig.h"
#include "shell/presets/GameData.h"
#include "shell/boot/IBootHubPopup.h"
#include "shell/boot/RemoteConfig.h"
#include "shell/boot/SceneNames.h"
#include "shell/levels/LevelManager.h"
#include "shell/notify/NotifyManager.h"
#include "shell/registry/Gameplay.h"
#include "shell/registry/Menu.h"
#include "shell/registry/UIManager.h"
#include "shell/save/LevelData.h"
#include "shell/save/SaveBox.h"
#include "shell/screens/gameover/GameOverController.h"
#include "shell/screens/labels/FlyingLabelsController.h"
#include "shell/screens/leaderboard/LeadboardController.h"
#include "shell/screens/rateus/RateUsController.h"
#include "shell/screens/toast/PopupNotifyController.h"
#include "shell/sound/SoundManager.h"
#include "shell/stats/StatsWrapper.h"
#include "shell/timing/Delay.h"
#include "shell/timing/FpsMonitor.h"
#include "shell/ui/ResizeScreenHandler.h"
#include "shell/ui/TransitionController.h"

#include <framework/ZilCameraShake.h>
#include <framework/ZilEngine.h>
#include <framework/ZilInject.h>
#include <publisher_kit/AppStoreService.h>
#include <publisher_kit/Flintbox.h>
#include <publisher_kit/analytics/GameEvents.h>

#include <platform/audio/AudioMixer.h>
#include <platform/core/Engine.h>
#include <platform/data/FieldVisitor.h>
#include <platform/data/SceneManager.h>
#include <platform/io/DeviceInfo.h>
#include <platform/sdk/Sdk.h>
#include <platform/ui/Widgets.h>

#include <cstdio>
#include <exception>

namespace
{
// Pairs the names used for the verbosity field in VisitFields with their values; a new level needs
// a row here to be known by name.
constexpr platform::EnumEntry<Verbosity> kVerbosityNames[] = {
    {"None", Verbosity::None},
    {"Verbose", Verbosity::Verbose},
    {"Normal", Verbosity::Normal},
    {"ErrorsAndWarnings", Verbosity::ErrorsAndWarnings},
    {"Errors", Verbosity::Errors},
};

const char* BoolText(bool aValue)
{
    return aValue ? "True" : "False";
}

// Null when there is no Menu scenario, so both callers test the result before using it.
TransitionController* Transition()
{
    Menu* menu = ZilEngine::Get<Menu>();
    return menu ? menu->GetController<TransitionController>() : nullptr;
}

// T comes from the pointer's declared type, so that type is what the instance is registered under,
// whatever the object's real class. A null is skipped with a warning, which lets the boot go on
// without that partner.
template <class T> void RegisterFound(ZilInjectContainer& aContainer, T* aInstance, const char* aWhat)
{
    if (aInstance == nullptr)
    {
        A::Warning(std::string("The boot scene has no ") + aWhat + "; it is not registered for injection.",
                   Game::kSender);
        return;
    }
    aContainer.RegisterSingleton<T>(aInstance);
}
} // namespace

// These setters are filled by the InjectMono call in Start. UiRoot and LevelManager have a scene
// lookup there as a second chance; UiCamera has none and stays null when the injection does not
// reach it.
void Game::InjectMembers(ZilInjectMembers<Game>& aMembers)
{
    aMembers.Property(&Game::SetUiRoot);
    aMembers.Property(&Game::SetUiCamera);
    aMembers.Property(&Game::SetLevelManager);
}

void Game::Awake()
{
    // Set before the base step, so whatever that step runs already finds this object through
    // Current().
    _current = this;
    ZilAbstractBootstrapper::Awake();
}

void Game::OnDestroy()
{
    // A newer Game may have taken the pointer in its own Awake; clearing it only while it still
    // points here keeps that one reachable.
    if (_current == this)
        _current = nullptr;
    ZilAbstractBootstrapper::OnDestroy();
}

void Game::Configure(ZilInjectContainer& aContainer)
{
    aContainer.RegisterSingleton<Game>(this);
    RegisterFound(aContainer, platform::FindObjectOfType<platform::UIRoot>(true), "UI root");
    RegisterFound(aContainer, platform::FindObjectOfType<platform::UICamera>(true), "UI camera");
    RegisterFound(aContainer, gameObject().GetComponent<::LevelManager>(), "LevelManager on the Game object");
    // mainCamera may be unset; the conditional below turns that into the same null a camera
    // without the shake component gives, so both end in one warning.
    platform::GameObject* camera = mainCamera.Get();
    RegisterFound(aContainer, camera ? camera->GetComponent<ZilCameraShake>() : nullptr, "camera shake on mainCamera");
    // Stored in the field here, because InjectMembers has no setter for it.
    ReviewPopUp = gameObject().GetComponent<::ReviewPopUp>();
    RegisterFound(aContainer, ReviewPopUp, "ReviewPopUp on the Game object");
    RegisterFound(aContainer, gameObject().GetComponent<ResizeScreenHandler>(), "ResizeScreenHandler on the Game object");
}

void Game::Start()
{
    // 1-5: the store and the save record.
    DeveloperSwitches::ApplyClear(Clear);
    // Taken after the clear and before the record is written below: once Write has stored its
    // rows, a key that was missing can no longer be told from one that was there. The second phase
    // needs the difference to decide which balances to grant.
    _absentAtBoot = BootRecords::AbsentGrantKeys();
    SaveBox saveBox = SaveBoxLoader::Load();
    // Write below stores the result, so a development override becomes the saved level and later
    // loads of the record see it without asking the switch again.
    saveBox.levelIndex = DeveloperSwitches::ApplyFirstLevelNumber(FirstLevelNumber, saveBox.levelIndex);
    platform::Sdk::Haptics().SetHapticsActive(saveBox.enableVibro);
    PurchaserDataLoader::PreloadData();
    BootRecords::GrantDefaultItems();
    saveBox.indLocation = 0;
    SaveBoxLoader::Write(saveBox);

    // 6: UiRoot, UiCamera and LevelManager; a partner the container lacks stays as the scene gives it.
    try
    {
        ZilInject::InjectMono(this);
    }
    catch (const ZilInjectError& e)
    {
        A::Warning(std::string("Game: injection incomplete: ") + e.what(), kSender);
    }
    // Runs whether the injection threw or merely left the field null. The true argument is the
    // same as in Configure, so both lookups search alike.
    if (UiRoot == nullptr)
        UiRoot = platform::FindObjectOfType<platform::UIRoot>(true);
    if (LevelManager == nullptr)
        LevelManager = gameObject().GetComponent<::LevelManager>();

    // 7-10: logger, frame rate, monitor, configuration table.
    A::verbosity = verbosity;
    A::stripHtmlTags = stripHtmlTags;
    A::Verbose("<b>Morvessa</b> v1.4.0");
    if (platform::Engine* engine = platform::Engine::Current())
        engine->SetTargetFrameRate(60);
    // The asset set on this object wins; the resource is loaded only when none is set.
    const std::string build = buildVersion ? buildVersion->value : BuildVersion::Load();
    FpsMonitor::SetVersion("v" + platform::DeviceInfo::Current().AppVersion() + " b" + build);
    FpsMonitor::EventCriticalFpsReached().Subscribe(this, [this](float aFps) { CriticalFpsHandler(aFps); });
    // Without a remote config the boot goes on with no subscription; UpdateConfigHandler later
    // ends the one made here.
    if (RemoteConfig::IsInitialized())
        RemoteConfig::Current()->EventConfigUpdate.Subscribe(this, [this] { UpdateConfigHandler(); });

    // 11: every screen under the UI root starts active, so each one's creation step has run.
    if (UiRoot != nullptr)
    {
        platform::Transform& root = UiRoot->transform();
        // Only direct children are switched on. Objects deeper in a screen keep their own active
        // state, so a panel meant to start hidden inside its screen stays hidden.
        for (int i = 0; i < root.childCount(); ++i)
        {
            platform::GameObject& child = root.GetChild(i)->gameObject();
            if (!child.activeSelf())
                child.SetActive(true);
        }
    }
    else
        A::Error("The boot scene has no UI root; the screens cannot show.", kSender);

    // 12-14: scenarios, template screens, canvas screens, the cover.
    InitializeSystems();
    // Needs the Menu scenario that InitializeSystems has just ensured; without it the call returns
    // and no template controller exists, the transition included.
    InitializeUI();
    if (::UIManager* screens = Screens())
        screens->Initialize();
    else
        A::Error("The boot scene has no UIManager; no canvas screen is registered.", kSender);
    // Set once the scenarios and screens have been set up, because from here on Update and
    // FixedUpdate run the engine over them.
    _started = true;
    TransitionController* transition = Transition();
    if (transition != nullptr && transition->View() != nullptr)
        transition->ShowImmediately().ShowPreloader(true);
    else
    {
        A::Error(std::string("The transition screen has no view (") + TransitionController::kViewPath +
                     "); the boot shows its own message instead.",
                 kSender);
        // LoadFirstScene compares the cover's text with this exact string before hiding it, so the
        // two literals must stay equal.
        _cover.Show("Loading...");
    }

    // 15.
    StartRoutine(WaitFlintboxLoaded());
}

void Game::Update()
{
    if (!_started)
        return;
    // The loop's last line of defence: one failing system costs its frame, not the game, and is reported.
    try
    {
        // An exception here also skips the monitor for this frame; the next frame runs both again.
        ZilEngine::Execute();
        FpsMonitor::Execute();
    }
    catch (const std::exception& e)
    {
        A::Error(std::string("uncaught exception: ") + e.what(), kSender);
        gameObject().engine().ReportException(e.what());
    }
}

void Game::FixedUpdate()
{
    if (!_started)
        return;
    try
    {
        // Has its own guard, so a failing physics step is logged and reported here and the next
        // step still runs.
        ZilEngine::ExecuteFixed();
    }
    catch (const std::exception& e)
    {
        A::Error(std::string("uncaught exception: ") + e.what(), kSender);
        gameObject().engine().ReportException(e.what());
    }
}

void Game::InitializeSystems()
{
    // A second boot in one process (tests) finds the scenarios already in the root.
    if (ZilEngine::Get<Menu>() == nullptr)
        ZilEngine::Add<Menu>(1);
    if (ZilEngine::Get<Gameplay>() == nullptr)
        ZilEngine::Add<Gameplay>(2);
}

// Each controller is created only when the Menu lacks it, so a second boot that finds the old
// scenario adds no duplicates.
void Game::InitializeUI()
{
    Menu* menu = ZilEngine::Get<Menu>();
    if (menu == nullptr)
        return;
    if (!menu->ContainsController<TransitionController>())
        menu->Create<TransitionController>();
    if (!menu->ContainsController<GameOverController>())
        menu->Create<GameOverController>();
    if (!menu->ContainsController<PopupNotifyController>())
        menu->Create<PopupNotifyController>();
    if (!menu->ContainsController<LeadboardController>())
        menu->Create<LeadboardController>();
    if (!menu->ContainsController<FlyingLabelsController>())
        menu->Create<FlyingLabelsController>();
    if (!menu->ContainsController<RateUsController>())
        menu->Create<RateUsController>();
}

// Tests the kit at once and then after each one-second pause, with no upper limit. The variable
// waited counts pauses rather than measured time: it is 0 at the first test and reaches 30 at the
// 31st, which is when the error is logged and the player told. The flag told keeps that to a
// single time.
platform::Routine Game::WaitFlintboxLoaded()
{
    float waited = 0.0f;
    bool told = false;
    while (!Flintbox::Initialized())
    {
        if (!told && waited >= KitWaitErrorSeconds)
        {
            told = true;
            A::Error("The publisher kit is not ready after " + std::to_string(static_cast<int>(waited)) +
                         " s; still waiting.",
                     kSender);
            _cover.Show("Can't reach the game's services.\nWaiting for them...");
        }
        // Real time, as the loader's pauses: a time scale of 0 left by a screen must not stall the boot.
        co_await platform::Wait::RealSeconds(1.0f);
        waited += 1.0f;
    }
    // Hidden only when this routine put its message up. Otherwise a loading text shown by Start
    // stays until LoadFirstScene takes it down.
    if (told)
        _cover.Hide();
    RegisterAnalyticsHandlers();
    // The level list is checked only with the editor switch on. Leaving the routine here means
    // that the second phase does not start, so no launch is counted and no scene is chosen.
    if (TestValidLevelsInBuild && !TestValidLevels())
    {
        _cover.Show("Some levels are missing from this build.\nSee the log for their names.");
        co_return;
    }
    OnFlintboxInitialized();
}

void Game::RegisterAnalyticsHandlers()
{
    IAnalyticsService& analytics = Flintbox::Analytics();
    // One try covers the three calls, so the first refusal skips the rest.
    try
    {
        analytics.RegisterEventHandler(std::make_shared<ChallengeLevelEventHandler>());
        analytics.RegisterEventHandler(std::make_shared<EntryPointToChallengeEventHandler>());
        analytics.RegisterEventHandler(std::make_shared<EntryPointToShopEventHandler>());
    }
    catch (const std::exception& e)
    {
        // The kit refuses a second registration; a service that already has them keeps them.
        A::Warning(std::string("Game: analytics handlers not registered: ") + e.what(), kSender);
    }
}

// Goes through the whole configured list instead of stopping at the first gap, so a single run
// logs each missing name. Names must match exactly, case included. An empty level list passes;
// without a scene manager the build list is empty and each configured name fails.
bool Game::TestValidLevels()
{
    // The list is also a visited field, so it may already hold names from the scene's data.
    _sceneNamesInBuild.clear();
    if (platform::SceneManager* scenes = platform::SceneManager::Current())
    {
        for (int i = 0; i < scenes->sceneCountInBuildSettings(); ++i)
            _sceneNamesInBuild.push_back(scenes->GetSceneNameByBuildIndex(i));
    }
    bool valid = true;
    for (const std::string& name : GameConfig::Current().Levels)
    {
        bool found = false;
        for (const std::string& inBuild : _sceneNamesInBuild)
            found = found || inBuild == name;
        if (found)
            A::Log("Game тест сцены '" + name + "' - ОК");
        else
        {
            A::Error("Game !!! ОТСУТСТВУЕТ СЦЕНА '" + name + "' В БИЛДЕ !!!");
            valid = false;
        }
    }
    return valid;
}

// Edits one loaded copy of the record and writes it back before sound, reminders and screens are
// started, so those find the new balances in the store. The scene flags are settled at the end,
// and the choice itself runs after the start delay.
void Game::OnFlintboxInitialized()
{
    const FlintboxConfig& config = GameConfig::Current();
    // Initialized before the grants, because inkFor below reads the ink lengths from this table.
    InkLenghtPreset* ink = InkTable();
    if (ink != nullptr)
        ink->Initialize(config.InkLength);
    else
        A::Error("The boot scene has no ink table preset; the ink budget falls back to its default.", kSender);

    BootRecords::PreloadRecords();
    SaveBox saveBox = SaveBoxLoader::Load();
    BootRecords::OpenFirstLevel();
    BootRecords::OpenSpecialLevelsOnce();

    // The old count is kept because the tests below ask about launches before this one; 0 means
    // that none was counted.
    const int oldSessions = saveBox.sessionsCount;
    saveBox.sessionsCount = oldSessions + 1;
    // A first launch is a store without any play. A store that lost its sessionsCount row but shows play
    // is a veteran's: only the balances whose rows are gone get their first-launch values.
    const bool firstLaunch = oldSessions == 0 && !BootRecords::HasProgress(saveBox);
    if (oldSessions == 0 && !firstLaunch)
        A::Warning("The store has progress but no session count; this is not a first launch, only missing "
                   "balances are filled.",
                   kSender);
    // On a first launch this is true for each key. On a store with play but no session count it is
    // true only for keys that were missing at boot: with sessionsCount and coins gone but hearts
    // present, coins become 200 and hearts keep their value. With one or more counted sessions it
    // is false throughout.
    const auto grants = [&](const char* aKey) {
        return firstLaunch || (oldSessions == 0 && _absentAtBoot.contains(aKey));
    };
    // The configuration may start new players further on; a player who has played keeps the level reached.
    if (config.FirstLevelNumber >= 1 && firstLaunch)
        saveBox.levelIndex = config.FirstLevelNumber - 1;
    // The table is asked by level number, counted from 1, so index 4 asks for level 5. Without a
    // table the fixed fallback length is used. The calls come after the starting level is settled,
    // so a new player placed further on gets the ink of that level.
    const auto inkFor = [&](int aLevelIndex) {
        return ink ? ink->GetIncLengthForLastNeastLevel(aLevelIndex + 1) : InkLenghtPreset::FallbackInkLength;
    };
    if (grants("hearts"))
        saveBox.hearts = 6;
    if (grants("freeHintCount"))
        saveBox.freeHintCount = config.FreeHintCount;
    if (grants("freeRefillCount"))
        saveBox.freeRefillCount = config.FreeRefillCount;
    if (grants("allInkLenght"))
        saveBox.allInkLenght = inkFor(saveBox.levelIndex);
    if (grants("coins"))
        saveBox.coins = 200;
    // Must follow the allInkLenght grant, whose result it copies. When only this row was missing,
    // the player gets back the full saved budget.
    if (grants("currentInkLenght"))
        saveBox.currentInkLenght = saveBox.allInkLenght;
    // Outside a first launch, an empty date resets both ink values to the length for the saved
    // level, over whatever was granted above. The test stands before FillEmptyDates so that it
    // sees the date as it was loaded.
    if (!firstLaunch && saveBox.lastOutInkDate.empty())
    {
        saveBox.allInkLenght = inkFor(saveBox.levelIndex);
        saveBox.currentInkLenght = saveBox.allInkLenght;
    }
    BootRecords::FillEmptyDates(saveBox);
    SaveBoxLoader::Write(saveBox);

    // The object set in the scene wins over the current instance.
    if (::SoundManager* sounds = SoundManager.Get() ? SoundManager.Get() : ::SoundManager::Current())
        sounds->Initialize();
    else
        A::Warning("The boot scene has no SoundManager; the game is silent.", kSender);
    // Only the scene reference counts here; there is no current instance to fall back on, as there
    // is for the sound manager.
    if (::NotifyManager* notify = NotifyManager.Get())
        notify->Init();
    else
        A::Warning("The boot scene has no NotifyManager; no push reminders.", kSender);
    if (::UIManager* screens = Screens())
        screens->OnFlintbodInitialized();
    if (GameData* data = GameData::Current())
        data->Initialize();
    if (ShowMaxSDKDebugger)
        platform::Sdk::Mediation().ShowMediationDebugger();

    StatsWrapper::GameStarted();

    // The flags are copied into the delayed call, since this local is gone by the time it runs. A
    // change to the configuration or the record during the delay does not alter them.
    SceneChoice choice;
    choice.needMenu = config.ShowMenu == 1;
    // Three conditions must hold: the selector is enabled, it is wanted at start, and the record
    // does not yet say that it was shown on start.
    choice.needSelector = config.ShowSelector == 1 && config.SelectorOnStart == 1 && saveBox.hasSelectorOnStart == 0;
    choice.needChallenge = config.ShowChallenge == 1;
    A::Log(std::string("Game OnFlintboxInitialized needMenu=") + BoolText(choice.needMenu) +
           " needSelector=" + BoolText(choice.needSelector) + " needChallenge=" + BoolText(choice.needChallenge));
    // Says that this phase has run, not that a scene is chosen; _sceneChosen follows after the
    // delay.
    _secondPhaseDone = true;
    Delay::Second(*this, config.StartDelay, [this, choice] { ChooseScene(choice); }, true);
}

// The first match wins, so with both the menu and the challenge hub enabled the menu is loaded and
// the hub is not opened. When no flag is set, the saved level is the last resort.
void Game::ChooseScene(SceneChoice aChoice)
{
    if (GameData::LoadLevelByLastScene)
    {
        // Reset before loading, so the request serves one boot only and the next one goes through
        // the normal choice.
        GameData::LoadLevelByLastScene = false;
        LoadFirstScene(GameData::LastSceneLoaded, false);
        return;
    }
    if (aChoice.needMenu)
    {
        LoadFirstScene(SceneNames::Menu, false);
        return;
    }
    if (aChoice.needSelector)
    {
        // Loaded now, not in the second phase: whatever was saved during the start delay stays.
        BootRecords::MarkSelectorShownOnStart();
        const int levelIndex = SaveBoxLoader::Load().levelIndex;
        // An empty name means that no scene is kept for this level; the saved-level branch below
        // makes the same call in that case.
        if (LevelDataLoader::LoadLevelByIndex(levelIndex).SceneName.empty())
            LevelsPassed(levelIndex);
        LoadFirstScene(SceneNames::Selector, false);
        return;
    }
    if (aChoice.needChallenge)
    {
        // The only branch that passes true: once this scene is loaded, OnFirstSceneLoaded opens
        // the hub over it.
        LoadFirstScene(SceneNames::Temp, true);
        return;
    }
    const int levelIndex = SaveBoxLoader::Load().levelIndex;
    // A scene name kept with the level is preferred; the level list is asked only when there is
    // none.
    const std::string kept = LevelDataLoader::LoadLevelByIndex(levelIndex).SceneName;
    if (kept.empty())
    {
        LevelsPassed(levelIndex);
        LoadFirstScene(::LevelManager::GetLevelNameByIndex(levelIndex), false);
    }
    else
        LoadFirstScene(kept, false);
}

void Game::LoadFirstScene(const std::string& aSceneName, bool aOpenHub)
{
    // Recorded before the tests below, so SceneChosen() is true even when the loading then fails;
    // it tells of the decision, not of its success.
    _sceneChosen = true;
    _chosenScene = aSceneName;
    ::LevelManager* levels = LevelManager;
    if (levels == nullptr)
    {
        A::Error("The boot scene has no LevelManager; `" + aSceneName + "` cannot be loaded.", kSender);
        _cover.Show("The game could not start: no level manager.");
        return;
    }
    // Logged without returning: the empty name still goes to LoadLevel, and OnFirstSceneLoaded
    // judges what came of it.
    if (aSceneName.empty())
        A::Error("No scene of the configured level list is in the build.", kSender);
    A::Log("Game loads the first scene `" + aSceneName + "`", kSender);
    // The name is captured by value, because the callback may run after this call has returned and
    // its argument is gone.
    levels->LoadLevel(aSceneName).OnLoaded([this, aSceneName, aOpenHub] { OnFirstSceneLoaded(aSceneName, aOpenHub); });
    if (TransitionController* transition = Transition())
        transition->Hide();
    // Only the plain loading text is taken down. Comparing the text spares an error message that
    // OnFirstSceneLoaded may have put up, should the callback have run already.
    if (!aOpenHub && _cover.IsShown() && _cover.Text() == "Loading...")
        _cover.Hide();
}

// Being called is not taken as success; IsLevelLoaded decides. On failure the message stays up, as
// there is no scene behind it to show.
void Game::OnFirstSceneLoaded(const std::string& aSceneName, bool aOpenHub)
{
    ::LevelManager* levels = LevelManager;
    if (levels == nullptr || !levels->IsLevelLoaded())
    {
        A::Error("No scene could be loaded after `" + aSceneName + "`; the game stays on the cover.", kSender);
        _cover.Show("The level could not be loaded.\nPlease reinstall the game.");
        return;
    }
    if (aOpenHub)
        OpenStartHub();
}

void Game::OpenStartHub()
{
    IBootHubPopup* hub = ::UIManager::Get<IBootHubPopup>();
    if (hub == nullptr)
    {
        A::Warning("No hub popup among the screens; the challenge hub stays empty.", kSender);
        return;
    }
    // The hub may keep this handler after the call has ended, so it captures nothing and reads the
    // kit's state and the record at each switch. The level is reported from 1, so index 0 is sent
    // as 1. Tabs other than Shop and Challenge send no event.
    hub->ShowStartHub([](MainMenuTabId aTab) {
        if (!Flintbox::Initialized())
            return;
        const int levelNum = SaveBoxLoader::Load().levelIndex + 1;
        if (aTab == MainMenuTabId::Shop)
            Flintbox::Analytics().TrackEvent(EntryPointToShopEvent("Selector", levelNum));
        else if (aTab == MainMenuTabId::Challenge)
            Flintbox::Analytics().TrackEvent(EntryPointToChallengeEvent("Selector", levelNum));
    });
}

void Game::LevelsPassed(int aLastIndLevel)
{
    BootRecords::LevelsPassed(aLastIndLevel);
}

void Game::CriticalFpsHandler(float aFps)
{
    // Two decimals are kept, so 23.456 is logged as 23.46; snprintf cuts a text longer than the
    // buffer instead of writing past it.
    char text[32];
    std::snprintf(text, sizeof(text), "%.2f", static_cast<double>(aFps));
    A::Warning(std::string("Got critical ") + text + " fps!");
}

// Reacts to the first configuration update only, by dropping the subscription made in Start.
void Game::UpdateConfigHandler()
{
    if (RemoteConfig::IsInitialized())
        RemoteConfig::Current()->EventConfigUpdate.Unsubscribe(this);
}

// The value goes to the mixer as it comes, so a caller with a slider from 0 to 1 has to convert it
// to decibels first.
void Game::SetVolume(float aDecibels)
{
    platform::AudioMixer::Main().SetFloat("Volume", aDecibels);
}

::UIManager* Game::Screens() const
{
    // The scene's reference comes first, then the current instance. The result can still be null,
    // and both callers test for that.
    if (::UIManager* screens = UIManager.Get())
        return screens;
    return ::UIManager::Current();
}

// The table set on this object wins over the one in GameData. It is called before
// GameData::Initialize, so it relies on nothing but the reference field there. Null when neither
// has a table.
InkLenghtPreset* Game::InkTable() const
{
    if (InkLengthPreset)
        return InkLengthPreset.Get();
    GameData* data = GameData::Current();
    return data && data->InkLengthPreset ? data->InkLengthPreset.Get() : nullptr;
}

// The strings name the fields to the visitor independently of the C++ members, so renaming a
// member should leave its string alone for the sake of data stored under it.
void Game::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("buildVersion", buildVersion);
    aVisitor.Field("mainCamera", mainCamera);
    aVisitor.Field("NotifyManager", NotifyManager);
    aVisitor.Field("SoundManager", SoundManager);
    aVisitor.Field("InkLengthPreset", InkLengthPreset);
    aVisitor.Field("Clear", Clear);
    aVisitor.Field("TestValidLevelsInBuild", TestValidLevelsInBuild);
    aVisitor.Field("FirstLevelNumber", FirstLevelNumber);
    aVisitor.Field("ShowMaxSDKDebugger", ShowMaxSDKDebugger);
    aVisitor.Field("verbosity", verbosity, kVerbosityNames);
    aVisitor.Field("stripHtmlTags", stripHtmlTags);
    aVisitor.Field("_loadMenuCheckInterval", _loadMenuCheckInterval);
    aVisitor.Field("_sceneNamesInBuild", _sceneNamesInBuild);
    aVisitor.Field("UIManager", UIManager);
}
