// The standard win screen from its content template, with the kit's configuration, the ads double and
// recording stand-ins for the transition, the level loads and the rate-us popup.
#pragma once

#include "MetaFixture.h"

#include "meta/win/DebriefingControllerCanvas.h"
#include "meta/win/WinScreenLinks.h"
#include "shell/save/SaveBox.h"
#include "tests/shell/support/FakeDataService.h"

#include <platform/data/Instantiate.h>
#include <platform/ui/Widgets.h>

namespace metatest
{

// The kit's data service with a configuration the test owns.
using FakeData = shelltest::FakeDataService;

class WinScreenTest : public MetaTest
{
protected:
    void SetUp() override
    {
        MetaTest::SetUp();
        DebriefingControllerCanvas::ResetSessionForTests();
        Content();
        WinScreenLinks& links = WinScreenLinks::Current();
        links = WinScreenLinks{};
        links.ShowTransition = [this](std::function<void()> aOnCovered) {
            ++transitions;
            covered = std::move(aOnCovered);
            if (coverAtOnce)
                Cover();
        };
        links.HideTransition = [this] { ++uncovered; };
        links.LoadLevelWithProgress = [this](int aIndex, std::function<void()> aOnLoaded) {
            loads.push_back(aIndex);
            aOnLoaded();
        };
        data = std::make_shared<FakeData>();
    }

    void TearDown() override
    {
        WinScreenLinks::Current() = WinScreenLinks{};
        DebriefingControllerCanvas::ResetSessionForTests();
        MetaTest::TearDown();
    }

    // The kit with the test's configuration, the screen made and initialised as UIManager would.
    void MakeScreen()
    {
        Flintbox::Services services;
        services.ads = ads;
        services.data = data;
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

    void Cover()
    {
        if (covered)
        {
            auto callback = std::move(covered);
            covered = nullptr;
            callback();
        }
    }

    int Coins() const { return SaveBoxLoader::Load().coins; }

    std::shared_ptr<FakeData> data;
    platform::GameObject* uiRoot = nullptr;
    DebriefingControllerCanvas* screen = nullptr;
    FlyingCoinsControllerCanvas* coins = nullptr;
    bool coverAtOnce = true;
    std::function<void()> covered;
    int transitions = 0;
    int uncovered = 0;
    std::vector<int> loads;
};

} // namespace metatest
