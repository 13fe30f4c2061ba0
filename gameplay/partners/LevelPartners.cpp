#include "gameplay/partners/LevelPartners.h"

#include "actors/targets/Targets.h"

#include "gameplay/partners/ILevelHud.h"
#include "gameplay/partners/ILevelTutorial.h"
#include "gameplay/partners/IRanOutInkDialog.h"
#include "gameplay/partners/IWinScreen.h"

#include "actors/eggs/EggController.h"
#include "actors/eggs/EggGoodController.h"
#include "shell/config/GameConfig.h"
#include "shell/presets/GameData.h"
#include "shell/levels/LevelManager.h"
#include "shell/registry/Menu.h"
#include "shell/registry/UIManager.h"
#include "shell/screens/gameover/GameOverController.h"

#include <framework/ZilEngine.h>
#include <framework/ZilEnum.h>
#include "shell/save/LevelData.h"
#include "shell/save/SaveBox.h"
#include "shell/stats/StatsWrapper.h"
#include "shell/sound/SoundManager.h"

#include <publisher_kit/Flintbox.h>
#include <publisher_kit/InGameAdPlaces.h>
#include <platform/audio/AudioSource.h>
#include <platform/core/Engine.h>
#include <platform/core/Log.h>
#include <platform/core/Scene.h>
#include <platform/data/SceneManager.h>
#include <platform/sdk/Haptics.h>
#include <platform/sdk/Sdk.h>

#include <string>

namespace
{

struct Warned
{
    bool hud = false;
    bool win = false;
    bool next = false;
    bool banner = false;
    bool gameOver = false;
    bool inkDialog = false;
};
Warned gWarned;

template <class T> T* Screen(bool& aWarned, const char* aWhat)
{
    if (!UIManager::Current())
    {
        if (!aWarned)
            platform::LogWarning("Level", std::string("no UIManager: the level plays without ") + aWhat);
        aWarned = true;
        return nullptr;
    }
    T* screen = UIManager::Current()->FindController<T>();
    if (!screen && !aWarned)
        platform::LogWarning("Level", std::string("no ") + aWhat + " is registered with UIManager");
    aWarned = aWarned || !screen;
    return screen;
}

} // namespace

ILevelHud* LevelPartners::Hud()
{
    return Screen<ILevelHud>(gWarned.hud, "in-level HUD");
}

IWinScreen* LevelPartners::WinScreen()
{
    return Screen<IWinScreen>(gWarned.win, "win screen");
}

ILevelBanner* LevelPartners::Banner()
{
    return Screen<ILevelBanner>(gWarned.banner, "level banner");
}

IRanOutInkDialog* LevelPartners::RanOutInkDialog()
{
    return Screen<IRanOutInkDialog>(gWarned.inkDialog, "ran-out-of-ink dialog");
}

ILevelTutorial* LevelPartners::Tutorial()
{
    return platform::FindObjectOfType<ILevelTutorial>(true);
}

void LevelPartners::ResetWarnings()
{
    gWarned = {};
}

platform::AudioSource* LevelPartners::Sound(std::string_view aName)
{
    ISoundController* sounds = SoundManager::GetSoundController();
    return sounds ? sounds->GetSound(aName) : nullptr;
}

void LevelPartners::PlaySound(std::string_view aName)
{
    if (platform::AudioSource* source = Sound(aName))
        source->Play();
}

void LevelPartners::PlayMusic(std::string_view aName)
{
    if (IMusicController* music = SoundManager::GetMusicController())
        music->Play(aName);
}

int LevelPartners::ShowPaidInk()
{
    return GameConfig::Current().ShowPaidInk;
}

int LevelPartners::ShowEmoji()
{
    return GameConfig::Current().ShowEmoji;
}

int LevelPartners::ShowWater()
{
    return GameConfig::Current().ShowWater;
}

bool LevelPartners::VibrationOn()
{
    return SaveBoxLoader::Load().enableVibro;
}

void LevelPartners::DrawHaptic(int aPointIndex)
{
    // Phones only: a light tap every third point on Android, a soft one every second on iOS.
#if defined(__ANDROID__)
    if (aPointIndex % 3 == 0)
        platform::Sdk::Haptics().PlayPreset(platform::HapticPreset::LightImpact);
#elif defined(__APPLE__) && defined(TARGET_OS_IOS) && TARGET_OS_IOS
    if (aPointIndex % 2 == 0)
        platform::Sdk::Haptics().PlayPreset(platform::HapticPreset::SoftImpact);
#else
    (void)aPointIndex;
#endif
}

bool LevelPartners::IsShopItemSelected(std::string_view aPurchaseId)
{
    const PurchaseId id = ZilEnum::Parse<PurchaseId>(aPurchaseId, PurchaseId::Empty);
    if (id == PurchaseId::Empty)
    {
        platform::LogError("Level", "a pen names the unknown shop item \"" + std::string(aPurchaseId) + "\"");
        return false;
    }
    return PurchaserDataLoader::Load(id).HasSelected;
}

std::string LevelPartners::LevelNameByIndex(int aLevelIndex)
{
    return LevelManager::GetLevelNameByIndex(aLevelIndex);
}

int LevelPartners::LevelIndexByName(std::string_view aSceneName)
{
    return LevelManager::GetLevelIndexByName(std::string(aSceneName));
}

void LevelPartners::LoadLevel(int aLevelIndex)
{
    if (LevelManager* levels = LevelManager::Current())
    {
        levels->UnloadCurrentAndLoad(aLevelIndex);
        return;
    }
    // No boot: swap the level scene on the scene manager directly.
    platform::SceneManager* scenes = platform::SceneManager::Current();
    const std::string name = LevelNameByIndex(aLevelIndex);
    if (!scenes || name.empty() || !scenes->IsSceneInBuild(name))
    {
        platform::LogError("Level", "no level " + std::to_string(aLevelIndex) + " to load");
        return;
    }
    for (int i = scenes->sceneCount() - 1; i >= 0; --i)
        if (platform::Scene* scene = scenes->GetSceneAt(i); scene && scene->buildIndex() != 0)
            scenes->UnloadSceneAsync(*scene);
    scenes->LoadSceneAsync(name, platform::LoadSceneMode::Additive);
}

void LevelPartners::LoadBootScene(std::string_view aReturnTo, bool aByLastScene)
{
    GameData::LastSceneLoaded = std::string(aReturnTo);
    if (aByLastScene)
        GameData::LoadLevelByLastScene = true;
    platform::SceneManager* scenes = platform::SceneManager::Current();
    if (!scenes || scenes->sceneCountInBuildSettings() == 0)
    {
        platform::LogError("Level", "no boot scene to load for " + std::string(aReturnTo));
        return;
    }
    scenes->LoadSceneAsync(0, platform::LoadSceneMode::Single);
}

bool LevelPartners::BootSceneLoaded()
{
    platform::SceneManager* scenes = platform::SceneManager::Current();
    return scenes && scenes->GetSceneByBuildIndex(0) != nullptr;
}

void LevelPartners::LevelStarted(int aLevelNumber)
{
    StatsWrapper::LevelStarted(aLevelNumber);
}

void LevelPartners::LevelCompleted(int aLevelNumber)
{
    StatsWrapper::LevelCompleted(aLevelNumber);
}

void LevelPartners::LevelFailed(int aLevelNumber)
{
    StatsWrapper::LevelFailed(aLevelNumber);
}

void LevelPartners::ShowBannerAd()
{
    if (!Flintbox::Initialized())
        return;
    if (GameData::Current() && GameData::Current()->HideInterstitial)
        return;
    Flintbox::Ads().ShowBanner();
}

void LevelPartners::SwitchInLevelAdPlaces(int aLevelNumber)
{
    platform::Engine* engine = platform::Engine::Current();
    if (!engine)
        return;
    const int from = GameConfig::Current().ShowAdinmoInLevel;
    const bool on = from > 0 && aLevelNumber >= from;
    for (InLevelAdinmo* place : engine->FindObjectsOfType<InLevelAdinmo>(true))
        place->gameObject().SetActive(on);
}

void LevelPartners::ClearLevelResetCount()
{
    GameData::LevelResetCount = 0;
}

bool LevelPartners::ShowGameOver()
{
    Menu* menu = ZilEngine::Get<Menu>();
    GameOverController* gameOver = menu ? menu->Get<GameOverController>() : nullptr;
    if (!gameOver)
    {
        if (!gWarned.gameOver)
            platform::LogWarning("Level", "no game-over screen: the level restarts by itself");
        gWarned.gameOver = true;
        return false;
    }
    gameOver->Show();
    return true;
}

namespace
{
template <class T> T* EggControllerOf()
{
    platform::Engine* engine = platform::Engine::Current();
    return engine ? engine->FindObjectOfType<T>() : nullptr;
}
} // namespace

void LevelPartners::ActivateEggControllers()
{
    // The target eggs' controller first: it reads the good eggs' state only at the last target's death.
    if (EggController* eggs = EggControllerOf<EggController>())
        eggs->Activate();
    if (EggGoodController* good = EggControllerOf<EggGoodController>())
        good->Activate();
}

void LevelPartners::GoodEggsLaugh()
{
    if (EggGoodController* good = EggControllerOf<EggGoodController>())
        good->PlayEggLaunch();
}

void LevelPartners::LiveEggsLaugh()
{
    if (EggController* eggs = EggControllerOf<EggController>())
        eggs->PlayLiveEggsLaugh();
}

bool LevelPartners::IsTarget(const platform::GameObject& aObject)
{
    return aObject.GetComponent<Traget>() != nullptr;
}
