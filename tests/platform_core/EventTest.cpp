/*
 * Pins down what a raise does when its handlers change the subscriptions, raise again or destroy
 * the event, and how subscriptions tied to a component end. Handlers write to a local log or
 * counter, which is compared with the expected calls once Raise has returned.
 */
#include "CoreFixture.h"

#include "platform/core/Event.h"

#include <memory>

namespace coretest
{
namespace
{

TEST(EventTest, RaisesOverASnapshotWhileHandlersUnsubscribeAndSubscribe)
{
    Event<int> e;
    std::vector<std::string> log;
    // Declared first because the first handler captures them by reference and reads them only when
    // raised, after all have been assigned.
    EventSubscription a = 0, b = 0, c = 0;
    a = e.Subscribe([&](int v) {
        log.push_back("a" + std::to_string(v));
        e.Unsubscribe(a); // itself
        e.Unsubscribe(b); // a later one: not called in this raise either
        e.Subscribe([&](int w) { log.push_back("new" + std::to_string(w)); });
    });
    b = e.Subscribe([&](int v) { log.push_back("b" + std::to_string(v)); });
    c = e.Subscribe([&](int v) { log.push_back("c" + std::to_string(v)); });
    e.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "c1"}));
    log.clear();
    e.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"c2", "new2"}));
    EXPECT_EQ(e.Count(), 2u);
    EXPECT_FALSE(e.Unsubscribe(a));
    EXPECT_TRUE(e.Unsubscribe(c));
}

TEST(EventTest, NestedRaiseUsesItsOwnSnapshot)
{
    Event<int> e;
    std::vector<int> seen;
    e.Subscribe([&](int v) {
        seen.push_back(v);
        if (v < 3)
            e.Raise(v + 1);
    });
    e.Subscribe([&](int v) { seen.push_back(100 + v); });
    e.Raise(1);
    // Raise(1) nests Raise(2), which nests Raise(3); the innermost finishes first with 103, then
    // each outer raise goes on to its own second handler.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 103, 102, 101}));
}

TEST(EventTest, HandlerMayDestroyTheEventItIsRaisedFrom)
{
    auto holder = std::make_unique<Event<>>();
    int later = 0;
    // Frees the event in mid-raise, so Raise must not touch its members afterwards and must skip
    // the second handler.
    holder->Subscribe([&] { holder.reset(); });
    holder->Subscribe([&] { ++later; });
    holder->Raise();
    EXPECT_EQ(holder, nullptr);
    EXPECT_EQ(later, 0);
}

TEST_F(CoreTest, SubscriptionsBoundToAComponentEndWithIt)
{
    struct Listener : Behaviour
    {
    };
    static Event<const std::string&> sStatic; // static events of game classes work the same way
    auto* a = engine.CreateGameObject("A")->AddComponent<Listener>();
    auto* b = engine.CreateGameObject("B")->AddComponent<Listener>();
    int aCalls = 0, bCalls = 0;
    sStatic.Subscribe(a, [&](const std::string&) { ++aCalls; });
    sStatic.Subscribe(b, [&](const std::string&) { ++bCalls; });
    sStatic.Subscribe(b, [&](const std::string&) { ++bCalls; });
    sStatic.Raise("x");
    EXPECT_EQ(bCalls, 2);

    Object::Destroy(a);
    sStatic.Raise("y");
    EXPECT_EQ(aCalls, 1);
    EXPECT_EQ(sStatic.Unsubscribe(b), 2) << "every subscription of one owner at once";
    sStatic.Raise("z");
    // Two handlers for each of "x" and "y" make 4; "z" adds nothing.
    EXPECT_EQ(bCalls, 4);
    EXPECT_TRUE(sStatic.Empty());
}

} // namespace
} // namespace coretest
