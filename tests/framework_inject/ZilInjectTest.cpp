/*
 * Exercises an injection container: registering classes under interfaces and keys, resolving them,
 * and filling the members of existing objects. A type with members to fill lists them in a static
 * InjectMembers, and the container looks each one up by type and optional key. The error tests pin
 * down what is thrown and what state is left behind. The last test goes through the static
 * ZilInject front, whose container is installed by a bootstrapper component and goes away with it.
 */
#include <framework/ZilAbstractBootstrapper.h>
#include <framework/ZilInject.h>

#include <platform/core/Engine.h>
#include <platform/core/GameObject.h>

#include <gtest/gtest.h>

namespace
{
struct IAudio
{
    virtual ~IAudio() = default;
    virtual int Id() const = 0;
};
struct Audio : IAudio
{
    int Id() const override { return 7; }
};
// The virtual destructor and the data member give this base a size of its own, so the IAudio part
// of LoudAudio lies at an offset. Passing the object's address on unconverted as an IAudio pointer
// would call through the wrong table.
struct Padding
{
    virtual ~Padding() = default;
    int pad = 1;
};
// The interface is not the first base, so its pointer differs from the object's.
struct LoudAudio : Padding, IAudio
{
    int Id() const override { return 9; }
};
struct Game
{
    int value = 42;
};

struct Screen
{
    Game* game = nullptr;
    IAudio* audio = nullptr;
    IAudio* loud = nullptr;
    std::vector<std::string> order;
    void SetGame(Game* aGame)
    {
        order.push_back(game ? "property after field" : "property first");
        game = aGame;
    }
    // The audio member is looked up without a key and loud under the key "loud", so the two get
    // different implementations of one interface. The game member is not listed as a field and is
    // reached through SetGame.
    static void InjectMembers(ZilInjectMembers<Screen>& m)
    {
        m.Field(&Screen::audio);
        m.Field(&Screen::loud, "loud");
        m.Property(&Screen::SetGame);
    }
};

// The order of the list matters to the test: game can be resolved and comes first, then audio asks
// for a key that nobody registers.
struct NeedsMissingKey
{
    Game* game = nullptr;
    IAudio* audio = nullptr;
    static void InjectMembers(ZilInjectMembers<NeedsMissingKey>& m)
    {
        m.Field(&NeedsMissingKey::game);
        m.Field(&NeedsMissingKey::audio, "nope");
    }
};

struct CycleB;
// Each of the two classes needs the other as a field, so neither can be completed first.
struct CycleA
{
    CycleB* b = nullptr;
    static void InjectMembers(ZilInjectMembers<CycleA>& m) { m.Field(&CycleA::b); }
};
struct CycleB
{
    CycleA* a = nullptr;
    static void InjectMembers(ZilInjectMembers<CycleB>& m) { m.Field(&CycleB::a); }
};

// Returns the text of the exception nested in e. When nothing is nested, rethrow_if_nested simply
// returns and the result is an empty string.
std::string NestedMessage(const std::exception& e)
{
    try
    {
        std::rethrow_if_nested(e);
    }
    catch (const std::exception& inner)
    {
        return inner.what();
    }
    return {};
}
} // namespace

TEST(ZilInject, FieldsThenPropertiesFromSingletonsAndKeys)
{
    ZilInjectContainer c;
    Game game;
    // The container hands out this very address, so the local must outlive every use of what is
    // resolved.
    c.RegisterSingleton<Game>(&game);
    c.RegisterSingleton<IAudio, Audio>(std::nullopt);
    c.Register<IAudio, LoudAudio>(std::string("loud"));

    Screen screen;
    screen.game = nullptr;
    c.Inject(&screen);
    EXPECT_EQ(screen.game, &game);
    ASSERT_NE(screen.audio, nullptr);
    EXPECT_EQ(screen.audio->Id(), 7);
    ASSERT_NE(screen.loud, nullptr);
    EXPECT_EQ(screen.loud->Id(), 9) << "the interface pointer is adjusted for its base";

    Screen other;
    c.Inject(&other);
    EXPECT_EQ(other.audio, screen.audio) << "a singleton is created once";
    EXPECT_NE(other.loud, screen.loud) << "a non-singleton is created per resolve";
    EXPECT_EQ(c.Resolve<Game>(), &game) << "a given instance is returned as is";
}

TEST(ZilInject, RegisteringAClassTwiceFails)
{
    ZilInjectContainer c;
    c.Register<IAudio, Audio>(std::nullopt);
    try
    {
        // Audio is already taken as the implementation of IAudio, so registering it again under
        // its own type fails too.
        c.Register<Audio>();
        FAIL();
    }
    catch (const ZilInjectError& e)
    {
        EXPECT_STREQ(e.what(), "Register type is failed!");
        EXPECT_FALSE(NestedMessage(e).empty()) << "the underlying failure travels along";
    }
    EXPECT_THROW((c.Register<IAudio, LoudAudio>(std::nullopt)), ZilInjectError) << "same interface and key";
}

TEST(ZilInject, ResolveErrorsNameTypeAndKey)
{
    ZilInjectContainer c;
    c.RegisterSingleton<IAudio, Audio>(std::string("main"));
    try
    {
        c.Resolve<Game>();
        FAIL();
    }
    catch (const ZilInjectError& e)
    {
        EXPECT_NE(std::string(e.what()).find("is not registered."), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("Game"), std::string::npos) << e.what();
    }
    try
    {
        // The interface is known here, but only under "main". This gives a different message from
        // an unknown type, with the absent key shown as empty between the quotes.
        c.Resolve<IAudio>();
        FAIL();
    }
    catch (const ZilInjectError& e)
    {
        EXPECT_NE(std::string(e.what()).find("There is no implementation registered with the key ``"), std::string::npos)
            << e.what();
    }
}

TEST(ZilInject, UnregisteredClassIsRegisteredByInjectingAndMissingKeyStopsAtThatMember)
{
    ZilInjectContainer c;
    Game game;
    c.RegisterSingleton<Game>(&game);
    NeedsMissingKey target;
    // The target's class was never registered. Inject adds it as a non-singleton before filling
    // members, and that entry stays even though the call throws.
    EXPECT_THROW(c.Inject(&target), ZilInjectError);
    EXPECT_EQ(target.game, &game) << "members before the failing one are set";
    EXPECT_NE(c.FindTypeData(typeid(NeedsMissingKey)), nullptr);
    EXPECT_FALSE(c.FindTypeData(typeid(NeedsMissingKey))->IsSingleton);
}

TEST(ZilInject, CyclicLazySingletonsAreRefusedNotRecursedForever)
{
    ZilInjectContainer c;
    c.RegisterSingleton<CycleA>();
    c.RegisterSingleton<CycleB>();
    // Registering creates nothing yet. Resolving CycleA needs CycleB, which needs the unfinished
    // CycleA again, and that second request must throw instead of exhausting the stack.
    EXPECT_THROW(c.Resolve<CycleA>(), ZilInjectError);
}

TEST(ZilInject, ContainerResolvesItselfAsServiceLocator)
{
    ZilInjectContainer c;
    EXPECT_EQ(c.Resolve<IServiceLocator>(), static_cast<IServiceLocator*>(&c));
}

namespace
{
class Boot : public ZilAbstractBootstrapper
{
public:
    Game game;

protected:
    // Registers the component's own member by address, so the resolved Game lives only as long as
    // this component.
    void Configure(ZilInjectContainer& aContainer) override { aContainer.RegisterSingleton<Game>(&game); }
};
} // namespace

TEST(ZilInject, BootstrapperInstallsTheContainerAndInjectLeavesObjectsAloneWithout)
{
    Screen before;
    ZilInject::Inject(&before);
    EXPECT_EQ(before.game, nullptr) << "no injector installed: nothing changes";

    platform::Engine engine;
    // Adding the component is enough to run Configure and install the container; no frame has to
    // pass.
    auto* boot = platform::GameObject::Create("Game")->AddComponent<Boot>();
    ASSERT_NE(ZilInject::Container(), nullptr);
    EXPECT_EQ(ZilInject::Container()->Resolve<Game>(), &boot->game);
    platform::Object::DestroyImmediate(&boot->gameObject());
    EXPECT_EQ(ZilInject::Injector(), nullptr);
}
