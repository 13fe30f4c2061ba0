/*
 * Tests calling component handlers by name, both at once through messages and later through timed
 * invokes. Receiver registers its handlers in Awake and writes each call to its own list, which
 * the tests compare with the return values, the number of handlers reached. Timed calls advance
 * with game time, so they need Frame to run and stand still while the time scale is 0.
 */
#include "CoreFixture.h"

namespace coretest
{
namespace
{

struct Receiver : Behaviour
{
    std::vector<std::string> got;
    void Awake() override
    {
        // The argument is a variant: an int is written into the entry, and a call without one
        // leaves plain "Hit".
        RegisterMessage("Hit", [this](const MessageArg& aArg) {
            if (auto* v = std::get_if<int>(&aArg))
                got.push_back("Hit " + std::to_string(*v));
            else
                got.push_back("Hit");
        });
        RegisterMessage("Tick", [this] { got.push_back("Tick"); });
    }
};

TEST_F(CoreTest, SendMessageCallsEveryHandlerOnTheObjectAndIgnoresMissingOnes)
{
    GameObject* go = engine.CreateGameObject("G");
    auto* a = go->AddComponent<Receiver>();
    auto* b = go->AddComponent<Receiver>();
    b->SetEnabled(false);
    EXPECT_EQ(go->SendMessage("Hit", 3), 2) << "disabled components receive too";
    EXPECT_EQ(go->SendMessage("Nobody"), 0);
    EXPECT_EQ(a->got, (std::vector<std::string>{"Hit 3"}));

    GameObject* child = engine.CreateGameObject("C", nullptr, &go->transform());
    auto* c = child->AddComponent<Receiver>();
    // Downwards the message reaches a and b on the parent and c on the child, 3 in all; upwards
    // from the child it reaches the same three.
    EXPECT_EQ(go->BroadcastMessage("Tick"), 3);
    EXPECT_EQ(child->SendMessageUpwards("Hit"), 3);
    EXPECT_EQ(c->got, (std::vector<std::string>{"Tick", "Hit"}));

    // A receiver that removes itself at once does not make the next one miss the message.
    a->RegisterMessage("Tick", [a] { Object::DestroyImmediate(a); });
    // The component that destroys itself during delivery still counts, so a and b make 2. From
    // here on a dangles and must not be used.
    EXPECT_EQ(go->SendMessage("Tick"), 2);
    EXPECT_EQ(b->got.back(), "Tick");
}

TEST_F(CoreTest, InvokeAndInvokeRepeatingByNameOnGameTime)
{
    auto* r = engine.CreateGameObject("G")->AddComponent<Receiver>();
    r->Invoke("Tick", 0.1f);
    r->InvokeRepeating("Hit", 0.05f, 0.05f);
    EXPECT_TRUE(r->IsInvoking("Tick"));
    EXPECT_TRUE(r->IsInvoking());
    for (int i = 0; i < 5; ++i)
        Frame(0.025f); // 0.125 s
    EXPECT_EQ(std::count(r->got.begin(), r->got.end(), "Tick"), 1);
    // "Hit" is due at 0.05 s and 0.10 s; the third call at 0.15 s lies beyond the 0.125 s played.
    EXPECT_EQ(std::count(r->got.begin(), r->got.end(), "Hit"), 2);
    EXPECT_FALSE(r->IsInvoking("Tick"));

    engine.SetTimeScale(0.0f);
    Frame(1.0f);
    EXPECT_EQ(std::count(r->got.begin(), r->got.end(), "Hit"), 2) << "paused with the game time";
    engine.SetTimeScale(1.0f);

    r->CancelInvoke("Hit");
    EXPECT_FALSE(r->IsInvoking());
    Frame(0.2f);
    EXPECT_EQ(std::count(r->got.begin(), r->got.end(), "Hit"), 2);

    r->Invoke("Tick", 0.0f);
    r->Invoke("Hit", 0.0f);
    // Both calls are due at once but wait for a frame, so cancelling before it drops them. The
    // list keeps its 3 entries: one "Tick" and two "Hit".
    r->CancelInvoke();
    Frame();
    EXPECT_EQ(r->got.size(), 3u);
}

TEST_F(CoreTest, TimedCallsDieWithTheirComponentAndBadRatesAreRefused)
{
    LogCapture log;
    auto* r = engine.CreateGameObject("G")->AddComponent<Receiver>();
    // A repeat rate of 0 would leave no time between calls, so the request is refused with an
    // error and nothing is pending.
    r->InvokeRepeating("Tick", 0.0f, 0.0f);
    EXPECT_FALSE(r->IsInvoking());
    EXPECT_TRUE(log.Contains("repeat rate", LogLevel::Error));

    r->InvokeRepeating("Tick", 0.0f, 0.02f);
    r->Invoke("Missing", 0.0f);
    Frame();
    EXPECT_TRUE(log.Contains("\"Missing\" has no handler", LogLevel::Warning));
    // The handler destroys its own component; the repeat stops with it.
    Ref<Receiver> ref(r);
    // The handler is swapped while the repeat is already pending; the timed call finds it by name
    // when it comes due.
    r->RegisterMessage("Tick", [r] { Object::Destroy(r); });
    Frame();
    Frame();
    EXPECT_FALSE(ref);
}

} // namespace
} // namespace coretest
