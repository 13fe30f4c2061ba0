// Tap-to-wake items: a tap wakes at once for the count, the body is released after its delay, and the
// controller reports each wake before the last one.
#include "../support/LevelFixture.h"

#include "gameplay/level/WakeupItem.h"
#include "gameplay/level/WakeupItemController.h"

#include <platform/render/SpriteRenderer.h>

namespace gameplay_test
{
namespace
{

// Each test adds its items first, then calls Go, which builds the stage and activates the
// controller. The controller's two events land in one list, so a test can check their order as
// well as their number.
class WakeupTest : public LevelFixture
{
protected:
    WakeupItemController* controller = nullptr;
    std::vector<std::string> heard;

    // The body starts kinematic, so its release shows as isKinematic turning false. The sprite
    // goes into the item's Sprites, which lets the tests read sleeping and waking from its alpha.
    WakeupItem& AddItem(const char* aName, float aDelay, bool aOnStart = false)
    {
        GameObject* go = GameObject::Create(aName, &stage->transform());
        go->AddComponent<Rigidbody>()->SetIsKinematic(true);
        go->AddComponent<BoxCollider>();
        auto* sprite = go->AddComponent<SpriteRenderer>();
        auto* item = go->AddComponent<WakeupItem>();
        item->DelayWakeup = aDelay;
        item->WakeapOnStart = aOnStart;
        item->Sprites.emplace_back(sprite);
        return *item;
    }
    void Go()
    {
        controller = &AddUnderStage<WakeupItemController>("Wakeup");
        BuildStage();
        // Both handlers are in place before Activate, so a report made during activation would be
        // recorded too.
        controller->EventItemWakeuped.Subscribe([this] { heard.push_back("item"); });
        controller->EventAllItemWakeuped.Subscribe([this] { heard.push_back("all"); });
        controller->Activate();
    }
    // Calls the mouse handlers directly, with no input queue or hit test; a wake needs the press
    // and the release.
    static void Tap(WakeupItem& aItem)
    {
        aItem.OnMouseDown();
        aItem.OnMouseUp();
    }
};

TEST_F(WakeupTest, ATapCountsAtOnceAndReleasesTheBodyAfterTheDelay)
{
    WakeupItem& a = AddItem("A", 0.5f);
    WakeupItem& b = AddItem("B", 0.0f);
    Go();
    controller->SetAllowWakeup(true);
    auto* body = a.GetComponent<Rigidbody>();
    auto* sprite = a.GetComponent<SpriteRenderer>();
    EXPECT_FLOAT_EQ(sprite->color.a, 0.4f);
    Tap(a);
    // B still sleeps, so one is left, although A's body is not released yet.
    EXPECT_EQ(controller->GetSleepingItemCount(), 1);
    EXPECT_TRUE(controller->HasStartWakeup() == false);
    // The waits bracket the 0.5 s delay: still held at 0.45 s, released by 0.55 s.
    Seconds(0.45f);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_TRUE(heard.empty());
    Seconds(0.1f);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_FLOAT_EQ(sprite->color.a, 1.0f);
    EXPECT_EQ(heard, (std::vector<std::string>{"item"}));
    EXPECT_TRUE(controller->HasStartWakeup());

    Tap(a); // a second tap does nothing
    Tap(b);
    // Even with a delay of 0 the release needs a frame to run.
    Frame();
    EXPECT_EQ(heard, (std::vector<std::string>{"item", "item", "all"}));
}

TEST_F(WakeupTest, ForbiddenTapsAreForgottenAndStartItemsWakeSilently)
{
    WakeupItem& a = AddItem("A", 0.0f);
    WakeupItem& s = AddItem("Starter", 0.2f, true);
    Go();
    // Pressed while forbidden, released once allowed: no wake.
    a.OnMouseDown();
    controller->SetAllowWakeup(true);
    a.OnMouseUp();
    Frame();
    EXPECT_FALSE(a.GetIsStartAction());
    // The start item is awake at once, reports after its delay, and is not the player's wake.
    EXPECT_TRUE(s.GetIsStartAction());
    Seconds(0.25f);
    // A still sleeps, so "all" must not follow.
    EXPECT_EQ(heard, (std::vector<std::string>{"item"}));
    EXPECT_FALSE(controller->HasStartWakeup());
}


TEST_F(WakeupTest, ASleeperPulsesOnlyWhileATapWouldWakeIt)
{
    WakeupItem& a = AddItem("A", 0.0f);
    Go();
    auto* sprite = a.GetComponent<SpriteRenderer>();
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(sprite->color.a, 0.4f) << "no taps allowed yet: no invitation";
    controller->SetAllowWakeup(true);
    // Starting from the opposite ends, the first sample replaces both values.
    float low = 1.0f, high = 0.0f;
    for (int k = 0; k < 90; ++k)
    {
        Frame();
        low = std::min(low, sprite->color.a);
        high = std::max(high, sprite->color.a);
    }
    EXPECT_GE(low, 0.4f - 1e-4f);
    EXPECT_GT(high, 0.7f) << "the pulse brightens the sleeper";
    // The pulse adds at most kPulseDepth to the sleeping alpha of 0.4; the 1e-4 allows for float
    // rounding.
    EXPECT_LE(high, 0.4f + WakeupItem::kPulseDepth + 1e-4f);
    EXPECT_TRUE(a.GetComponent<Rigidbody>()->isKinematic()) << "the pulse is looks only";
    Tap(a);
    Seconds(0.1f);
    // The alpha is read 1.1 s after the tap, so it must stay opaque well beyond the release.
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(sprite->color.a, 1.0f) << "awake: opaque, no pulse";
}

} // namespace
} // namespace gameplay_test
