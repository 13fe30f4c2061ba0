// The whole win road on the real first level: the scripted solution wins "L_1" on top of the boot's
// partners, the win edge opens the win screen, the automatic Next pays the rolled reward once, and the
// level manager loads "L_2" behind the (absent, so uncovered) transition.
#include "KitStatics.h"
#include "tests/gameplay/support/BootPartners.h"

#include "../support/WinScreenFixture.h"

#include "gameplay/partners/IWinScreen.h"
#include "meta/MetaComponents.h"
#include "shell/levels/LevelLoader.h"
#include "shell/levels/LevelManager.h"
#include "shell/registry/UIManager.h"

#include <platform/data/Instantiate.h>
#include <publisher_kit/PublisherKitComponents.h>

namespace
{

TEST(WinRoad, LevelOneWonPaysTheRollOnceAndEndsOnLevelTwo)
{
    gameplay_test::BootPartners boot;
    // The boot's partners of the level leave out the screens' own component types.
    platform::ComponentRegistry& types = *platform::ComponentRegistry::Current();
    platform::RegisterUiComponents(types);
    platform::RegisterSdkComponents(types);
    RegisterPublisherKitComponents(types);
    RegisterMetaComponents(types);
    platform::AddUiSystem(boot.engine()).SetReadInput(false);
    platform::SdkCallLog::SetFileEnabled(false);

    auto data = std::make_shared<metatest::FakeData>();
    for (int i = 1; i <= 10; ++i)
        data->config.Levels.push_back("L_" + std::to_string(i));
    auto ads = std::make_shared<metatest::FakeAds>();
    ResetKitFacade();
    Flintbox::Services services;
    services.ads = ads;
    services.data = data;
    Flintbox::MarkInitialized(std::move(services));

    // The boot's part: the level manager and the screen registry with the win screen below it.
    platform::GameObject* game = platform::GameObject::Create("Game");
    game->AddComponent<LevelLoader>();
    auto* levels = game->AddComponent<LevelManager>();
    platform::GameObject* screens = platform::GameObject::Create("UIManager");
    auto* registry = screens->AddComponent<UIManager>();
    platform::GameObject* root = platform::Instantiate(platform::ContentLibrary::Current()->LoadTemplate("templates/meta/WinScreen"),
                                                       &screens->transform());
    ASSERT_NE(root, nullptr);
    registry->Initialize();
    registry->OnFlintbodInitialized();
    auto* win = root->GetComponent<DebriefingControllerCanvas>();
    ASSERT_EQ(dynamic_cast<DebriefingControllerCanvas*>(UIManager::Get<IWinScreen>()), win);

    // The level comes in through the level manager, as the boot brings it; its solution starts once it is in.
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.levelIndex = 0; });
    bool loaded = false;
    levels->LoadLevel(0).OnLoaded([&loaded] { loaded = true; });
    for (int frame = 0; frame < 300 && !loaded; ++frame)
        boot.Frames(1);
    ASSERT_TRUE(loaded);
    auto script = platform::ScriptedInput::LoadFile(std::string(GAME_SOURCE_DIR) + "/tests/levels/L_1.input.json");
    ASSERT_TRUE(script);
    platform::Input::PlayScript(script);
    for (int second = 0; second < 14 && !win->Active(); ++second)
        boot.Frames(60);
    ASSERT_TRUE(win->Active()) << "the win edge opened the win screen";
    EXPECT_EQ(SaveBoxLoader::Load().levelIndex, 1);
    const int reward = static_cast<int>(win->RewardCoins());
    EXPECT_GE(reward, 13);
    EXPECT_LE(reward, 15);
    EXPECT_EQ(SaveBoxLoader::Load().coins, 0) << "nothing paid before Next";
    ASSERT_EQ(ads->interstitials.size(), 1u);
    EXPECT_TRUE(win->CrossPromoChosen());

    // The automatic Next after 18 s, then the level load.
    for (int second = 0; second < 22 && boot.scenes->GetSceneByName("L_2") == nullptr; ++second)
        boot.Frames(60);
    boot.Frames(30);
    EXPECT_NE(boot.scenes->GetSceneByName("L_2"), nullptr) << "the next level is loaded";
    EXPECT_EQ(boot.scenes->GetSceneByName("L_1"), nullptr) << "the won level is unloaded";
    EXPECT_FALSE(win->Active());
    EXPECT_FALSE(win->HasLoadLevel);
    const SaveBox box = SaveBoxLoader::Load();
    EXPECT_EQ(box.levelIndex, 1);
    EXPECT_EQ(box.coins, reward) << "the roll added once";
    ResetKitFacade();
}

} // namespace
