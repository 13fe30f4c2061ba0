// ScreenWorld as the boot scene holds it for the template screens: an in-memory preference store, the
// publisher kit marked ready with recording ads and a configuration the test owns, GameData, a scene
// manager over the content's build (the Sandbox scene stands in for a level), the level manager and
// loader on the boot object, and the Menu scenario (priority 1) in which the screens are created.
#pragma once

#include "tests/support/GameStatics.h"
#include "ScreenFixture.h"
#include "ShellFixture.h"

#include "shell/presets/GameData.h"
#include "shell/levels/LevelLoader.h"
#include "shell/levels/LevelManager.h"
#include "shell/registry/Menu.h"
#include "shell/save/SaveBox.h"
#include "shell/screens/names/NameGenerator.h"
#include "shell/ui/TransitionController.h"
#include "shell/ui/TransitionView.h"

#include <publisher_kit/Flintbox.h>
#include <platform/data/SceneManager.h>
#include <platform/physics/PhysicsWorld.h>
#include <platform/prefs/PlayerPrefs.h>
#include <platform/prefs/PreferenceStore.h>

#include <functional>
#include <string>
#include <vector>

namespace shelltest
{

// Ads that answer at once and record every request.
class RecordingAds : public IAdsService
{
public:
    std::vector<std::string> interstitials;
    std::vector<std::string> rewarded;
    bool rewardEarned = true;

    void SetUserConsentGranted(bool) override {}
    void ShowBanner() override {}
    void HideBanner() override {}
    void ShowInterstitial(const std::string& aPlacement, std::function<void(bool)> aOnComplete) override
    {
        interstitials.push_back(aPlacement);
        if (aOnComplete)
            aOnComplete(true);
    }
    void ShowRewardedAd(const std::string& aPlacement, std::function<void(bool)> aOnComplete) override
    {
        rewarded.push_back(aPlacement);
        if (aOnComplete)
            aOnComplete(rewardEarned);
    }
    bool IsInterstitialReady() override { return true; }
    void ShowInterstitialForced(const std::string& aPlacement, std::function<void(bool)> aOnComplete) override
    {
        ShowInterstitial(aPlacement, std::move(aOnComplete));
    }
    bool IsRewardedAdReady() override { return true; }
};

struct KitUp
{
    std::unique_ptr<platform::PreferenceStore> store = platform::PreferenceStore::CreateInMemory();
    std::shared_ptr<FakeDataService> data = std::make_shared<FakeDataService>();
    std::shared_ptr<RecordingAds> ads = std::make_shared<RecordingAds>();
    KitUp()
    {
        platform::PlayerPrefs::SetCurrent(store.get());
        ResetGameStatics();
        data->config.Levels = {"Sandbox"};
        Flintbox::Services services;
        services.data = data;
        services.ads = ads;
        Flintbox::MarkInitialized(services);
        NameGeneratorLoader::Reset();
    }
    ~KitUp()
    {
        NameGeneratorLoader::Reset();
        ResetGameStatics();
        platform::PlayerPrefs::SetCurrent(nullptr);
    }
};

struct MenuWorld : KitUp, ScreenWorld
{
    using KitUp::store;

    MenuWorld() : ScreenWorld(Content(), 828, 1792, KitUp::store.get())
    {
        With(platform::InstallPhysics).AddScenes();
        platform::GameObject* boot = platform::GameObject::Create("Levels");
        boot->AddComponent<LevelLoader>();
        levels = boot->AddComponent<LevelManager>();
        gameData = boot->AddComponent<GameData>();
        container.RegisterSingleton<LevelManager>(levels);
        menu = root.Add<Menu>(1);
        transition = menu->Create<TransitionController>();
    }

    // Loads the stand-in level as the boot's first scene choice does.
    void LoadLevel()
    {
        bool loaded = false;
        levels->LoadLevel("Sandbox").OnLoaded([&] { loaded = true; });
        for (int i = 0; i < 200 && !loaded; ++i)
            Frame(0.02f);
        ASSERT_TRUE(loaded);
    }
    int Loads(const std::string& aScene) const
    {
        int n = 0;
        for (const std::string& s : levels->ScenesHistory())
            n += s == aScene ? 1 : 0;
        return n;
    }
    static SaveBox Save() { return SaveBoxLoader::Load(); }

    LevelManager* levels = nullptr;
    GameData* gameData = nullptr;
    Menu* menu = nullptr;
    TransitionController* transition = nullptr;
};

} // namespace shelltest
