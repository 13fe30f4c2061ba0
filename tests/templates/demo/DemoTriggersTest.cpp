// The demo scene's triggers in a Menu world with the screens they drive: the spikes' four hits and the
// death steps, the finish and the gem reacting to any collider once, and the gem rotator's defaults.
#include "../support/TemplatesWorld.h"

#include "templates/demo/DemoScreens.h"
#include "templates/demo/DemoTriggers.h"
#include "templates/health/HealthBarController.h"
#include "templates/ingame/DebriefingController.h"
#include "templates/ingame/InGameController.h"
#include "templates/stick/PlayerMovement.h"
#include "templates/stick/TouchStickController.h"
#include "templates/stick/TouchStickView.h"

#include "shell/screens/gameover/GameOverController.h"
#include "shell/screens/labels/FlyingLabelsController.h"
#include "shell/screens/leaderboard/LeadboardController.h"
#include "shell/screens/toast/PopupNotifyController.h"

#include <platform/core/GameObject.h>
#include <platform/physics/Collider.h>

#include <gtest/gtest.h>

#include <cmath>

using templatestest::TemplatesWorld;

namespace
{

// Holds the screens that the triggers drive, a player with a collider and PlayerMovement, and a
// plain box whose collider stands for anything that is not the player. Tests call OnTriggerEnter
// directly, so no physics step is needed.
struct DemoWorld : TemplatesWorld
{
    DemoWorld()
    {
        menu->Create<GameOverController>();
        menu->Create<PopupNotifyController>();
        board = menu->Create<LeadboardController>();
        labels = menu->Create<FlyingLabelsController>();
        // EXPECT rather than ASSERT, because a fatal assertion returns from the function and
        // cannot be used in a constructor.
        EXPECT_TRUE(DemoScreens::InstallScreens());
        LoadLevel();
        player = platform::GameObject::Create("Player");
        playerCollider = player->AddComponent<platform::BoxCollider>();
        movement = player->AddComponent<PlayerMovement>();
        platform::GameObject* other = platform::GameObject::Create("Box");
        otherCollider = other->AddComponent<platform::BoxCollider>();
    }
    template <class T> T* Trigger(const char* aName)
    {
        platform::GameObject* go = platform::GameObject::Create(aName);
        return go->AddComponent<T>();
    }
    LeadboardController* board = nullptr;
    FlyingLabelsController* labels = nullptr;
    platform::GameObject* player = nullptr;
    platform::BoxCollider* playerCollider = nullptr;
    platform::BoxCollider* otherCollider = nullptr;
    PlayerMovement* movement = nullptr;
};

} // namespace

TEST(DemoTriggers, ThePlayerDiesOnTheFourthHitAndTheBoardThenTheGameOverPopupFollow)
{
    DemoWorld w;
    auto* spikes = w.Trigger<GameOverTrigger>("Spikes");
    spikes->OnTriggerEnter(*w.otherCollider);
    EXPECT_FLOAT_EQ(w.movement->Health, 100.0f) << "only the demo player is hurt";
    // Each hit takes 25 of the 100 health: three leave 25 with the stick still enabled, and the
    // fourth reaches 0 and starts the death steps.
    for (int hit = 1; hit <= 3; ++hit)
        spikes->OnTriggerEnter(*w.playerCollider);
    EXPECT_FLOAT_EQ(w.movement->Health, 25.0f);
    EXPECT_TRUE(w.menu->GetController<TouchStickController>()->View()->IsEnabled());
    // Read before the fatal hit, as the later checks measure the change in the saved place.
    const int place = TemplatesWorld::Save().leadboardPlace;
    spikes->OnTriggerEnter(*w.playerCollider);
    EXPECT_FLOAT_EQ(w.movement->Health, 0.0f);
    EXPECT_FALSE(w.menu->GetController<TouchStickController>()->View()->IsEnabled()) << "the stick stops";
    // Stops at 1.2 s, just short of the 1.25 s delay; the next 0.2 s carries the clock to 1.4 s,
    // past it. A fail lowers the saved number by 3 to 10, so the test checks a range instead of
    // one value.
    w.Run(1.2f, 0.02f);
    EXPECT_EQ(TemplatesWorld::Save().leadboardPlace, place) << "the board waits 1.25 s";
    w.Run(0.2f, 0.02f);
    const int moved = place - TemplatesWorld::Save().leadboardPlace;
    EXPECT_GE(moved, 3);
    EXPECT_LE(moved, 10);
    // Health is not clamped at 0 and the trigger does not stop at death, so a fifth hit takes it
    // from 0 to -25.
    spikes->OnTriggerEnter(*w.playerCollider);
    EXPECT_FLOAT_EQ(w.movement->Health, -25.0f) << "a contact after death hurts again";
}

TEST(DemoTriggers, TheFinishAndTheGemReactToAnyColliderAndTheGemOnlyOnce)
{
    DemoWorld w;
    auto* finish = w.Trigger<LevelCompleteTrigger>("Finish");
    const int place = TemplatesWorld::Save().leadboardPlace;
    finish->OnTriggerEnter(*w.otherCollider);
    // A finish needs no long wait: the place has already changed after 0.4 s. Here the saved
    // number grows, the opposite direction to a fail.
    w.Run(0.4f, 0.02f);
    const int moved = TemplatesWorld::Save().leadboardPlace - place;
    EXPECT_GE(moved, 3) << "the board climbs";
    EXPECT_LE(moved, 10);

    auto* gem = w.Trigger<GemTrigger>("Gem");
    gem->OnTriggerEnter(*w.otherCollider);
    EXPECT_FALSE(gem->gameObject().activeSelf()) << "the gem hides";
    // The pool also holds labels that are not in use, so only the visible ones are counted.
    int visible = 0;
    for (const auto& label : w.labels->Pool())
        visible += label->IsVisible ? 1 : 0;
    EXPECT_EQ(visible, 1) << "one +1 coin label";
    // Called directly, this reaches the gem although it is inactive, so the gem itself must ignore
    // the contact. No frame has run since the first label appeared; it is still visible, and a
    // second one would make the count 2.
    gem->OnTriggerEnter(*w.otherCollider);
    visible = 0;
    for (const auto& label : w.labels->Pool())
        visible += label->IsVisible ? 1 : 0;
    EXPECT_EQ(visible, 1) << "a hidden gem reacts no more";
    EXPECT_EQ(w.console.Errors(), 0);
}

TEST(DemoTriggers, AGemRotatorWithItsDefaultsHoldsOneDegreeAndHeightOne)
{
    TemplatesWorld w;
    platform::GameObject* go = platform::GameObject::Create("Gem");
    go->AddComponent<GemRotator>();
    // Several frames show that the rotator sets its angle and height instead of adding to them:
    // one degree added per frame would give 5 after five frames, not 1.
    w.Frames(5);
    EXPECT_NEAR(go->transform().localEulerAngles().y, 1.0f, 1e-3f);
    EXPECT_NEAR(go->transform().localPosition().y, 1.0f, 1e-5f);
}
