// The standard win screen from its content template, with the kit's configuration and the ads double, on
// the boot scene's real partners of the road: the Menu scenario with the transition, the level manager
// over the content's build (the stand-in level "Sandbox" for every level; each load is recorded with the
// saved level index it loads), and a UIManager holding the recording HUD double.
#pragma once

#include "tests/support/GameStatics.h"
#include "MetaFixture.h"
#include "RecordingHud.h"

#include "meta/win/DebriefingControllerCanvas.h"
#include "shell/levels/LevelLoader.h"
#include "shell/levels/LevelManager.h"
#include "shell/presets/GameData.h"
#include "shell/registry/Menu.h"
#include "shell/registry/UIManager.h"
#include "shell/save/SaveBox.h"
#include "shell/screens/rateus/RateUsController.h"
#include "shell/screens/rateus/RateUsView.h"
#include "shell/ui/TransitionController.h"
#include "tests/support/FakeDataService.h"
#include "tests/shell/support/ScreenFixture.h"

#include <framework/ZilDelayed.h>
#include <framework/ZilEngine.h>
#include <framework/ZilInject.h>
#include <platform/data/Instantiate.h>
#include <platform/data/SceneManager.h>
#include <platform/physics/PhysicsWorld.h>
#include <platform/ui/Widgets.h>

namespace metatest
{

// The kit's data service with a configuration the test owns.
using FakeData = FakeDataService;

// The store's in-app review, counted.
class RecordingAppStore : public IAppStoreService
{
public:
    int reviews = 0;
    void ShowRateUsDialog(platform::Component&) override { ++reviews; }
};

class WinScreenTest : public MetaTest
{
protected:
    void SetUp() override
    {
        MetaTest::SetUp();
        platform::RegisterPhysicsComponents(MakeRegistry());
        data = std::make_shared<FakeData>();
        // As many levels as the tests play, so the level index never loops.
        data->config.Levels.assign(30, "Sandbox");

        // The boot object: the framework's systems driven from its update, the level manager and loader.
        ZilEngine::SetScenario(&root);
        container.RegisterSingleton<platform::UIRoot>(UiRoot().gameObject().GetComponent<platform::UIRoot>());
        ZilInject::SetInjector(&container);
        platform::InstallPhysics(*engine);
        engine->AddModule(std::make_unique<platform::SceneManager>(Content()));
        platform::GameObject* boot = platform::GameObject::Create("Game");
        boot->AddComponent<shelltest::ScreenZilDriver>();
        boot->AddComponent<LevelLoader>();
        levels = boot->AddComponent<LevelManager>();
        menu = root.Add<Menu>(1);
        transition = menu->Create<TransitionController>();
        started = TransitionController::EventStartTransition().Subscribe([this] { ++transitions; });
        transition->EventHideComplete.Subscribe([this] { ++uncovered; });

        // The level the win screen stands on, loaded before anything is recorded.
        bool loaded = false;
        levels->LoadLevel("Sandbox").OnLoaded([&loaded] { loaded = true; });
        for (int frame = 0; frame < 300 && !loaded; ++frame)
            Frames(1);
        EXPECT_TRUE(loaded) << "the stand-in level loads";
        levels->Loader()->EventBeginLoading.Subscribe(
            [this](const std::string&, float) { loads.push_back(SaveBoxLoader::Load().levelIndex); });

        platform::GameObject* screens = platform::GameObject::Create("UIManager", &UiRoot());
        manager = screens->AddComponent<UIManager>();
        hud = platform::GameObject::Create("HUD", &screens->transform())->AddComponent<RecordingHud>();
        manager->Initialize();
    }

    void TearDown() override
    {
        TransitionController::EventStartTransition().Unsubscribe(started);
        // Their views go while the engine is still there.
        if (rateUs != nullptr)
            menu->Remove(static_cast<ISystem*>(rateUs));
        menu->Remove(static_cast<ISystem*>(transition));
        engine.reset();
        ZilDelayed::Scenario().Clear();
        ZilEngine::SetScenario(nullptr);
        ZilInject::SetInjector(nullptr);
        MetaTest::TearDown();
    }

    // The content's registry with what the stand-in level and the HUD's templates hold.
    platform::ComponentRegistry& MakeRegistry()
    {
        Content();
        return registry;
    }

    // A later run as the boot starts it: one more session counted in the save.
    static void NextSession()
    {
        SaveBoxLoader::Update([](SaveBox& aBox) { ++aBox.sessionsCount; });
    }

    // Runs the time the road needs to cover, load the next level and lift the cover.
    void Settle() { Seconds(2.0f); }

    // The kit with the test's configuration, the screen made and initialised as UIManager would.
    void MakeScreen()
    {
        Flintbox::Services services;
        services.ads = ads;
        services.data = data;
        services.appStore = appStore;
        Flintbox::MarkInitialized(std::move(services));
        platform::GameObject* root = platform::Instantiate(Content().LoadTemplate("templates/meta/WinScreen"), &UiRoot());
        ASSERT_NE(root, nullptr);
        screen = root->GetComponent<DebriefingControllerCanvas>();
        ASSERT_NE(screen, nullptr);
        coins = root->GetComponentInChildren<FlyingCoinsControllerCanvas>(true);
        ASSERT_NE(coins, nullptr);
        coins->Initialize();
        screen->Initialize();
        coins->OnFlintboxInitialize();
        screen->OnFlintboxInitialize();
        Frames(1);
    }

    // The boot scene's UI root (design height 1792), made once; the screens live below it.
    platform::Transform& UiRoot()
    {
        if (!uiRoot)
        {
            uiRoot = platform::GameObject::Create("UI Root");
            uiRoot->AddComponent<platform::RectTransform>();
            uiRoot->AddComponent<platform::UIRoot>()->manualHeight = 1792;
        }
        return uiRoot->transform();
    }

    // The win edge's part: level n passed, levelIndex raised to n.
    void WinLevel(int aNumber, int aCoins = 200)
    {
        SaveBoxLoader::Update([&](SaveBox& aBox) {
            aBox.levelIndex = aNumber;
            aBox.coins = aCoins;
        });
    }

    // The cover comes down, the level loads behind it and the cover lifts.
    void Cover() { Settle(); }

    // The rate-us popup of the Menu scenario, with its view.
    void AddRateUs() { rateUs = menu->Create<RateUsController>(); }
    bool RateUsOpen() const
    {
        return rateUs != nullptr && rateUs->View() != nullptr && rateUs->View()->gameObject().activeSelf();
    }
    // The player rates with aStars, or (0) takes "maybe later"; the popup answers once it has closed.
    void AnswerRateUs(int aStars)
    {
        if (aStars > 0)
            rateUs->View()->EventRate.Raise(aStars);
        else
            rateUs->View()->EventMaybeLater.Raise();
        Seconds(1.5f);
    }

    int Coins() const { return SaveBoxLoader::Load().coins; }

    std::shared_ptr<FakeData> data;
    std::shared_ptr<RecordingAppStore> appStore = std::make_shared<RecordingAppStore>();
    RateUsController* rateUs = nullptr;
    platform::GameObject* uiRoot = nullptr;
    DebriefingControllerCanvas* screen = nullptr;
    FlyingCoinsControllerCanvas* coins = nullptr;
    ZilScenario root{"Systems"};
    ZilInjectContainer container;
    LevelManager* levels = nullptr;
    Menu* menu = nullptr;
    TransitionController* transition = nullptr;
    UIManager* manager = nullptr;
    RecordingHud* hud = nullptr;
    platform::EventSubscription started = 0;
    int transitions = 0;
    int uncovered = 0;
    std::vector<int> loads;
};

} // namespace metatest
