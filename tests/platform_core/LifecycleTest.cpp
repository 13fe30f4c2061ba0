/*
 * Checks when components get their hooks on creation, activation, enabling, reparenting, removal,
 * scene unload and engine teardown, and what queries find in the hierarchy. Recorders write their
 * label and the hook's name to a journal, which the tests compare with the expected order. Many
 * tests clear the journal just before the step they look at, so that earlier hooks do not count.
 * Frame moves the engine on wherever a Start, a per-frame hook or a queued destroy is due.
 */
#include "CoreFixture.h"

#include <utility>

namespace coretest
{
namespace
{

using Lines = std::vector<std::string>;

TEST_F(CoreTest, BatchRunsEveryAwakeThenEveryOnEnableAndStartsOnTheNextFrame)
{
    {
        // Holds the hooks back until its destructor runs at the end of the block, which is why the
        // block is there.
        CreationBatch batch(engine);
        Recorder* a = Make("A");
        Make("B", &a->transform());
        Make("C");
        EXPECT_TRUE(journal.lines.empty()) << "no hook may run while the batch is open";
    }
    EXPECT_EQ(journal.lines, (Lines{"A.Awake", "B.Awake", "C.Awake", "A.OnEnable", "B.OnEnable", "C.OnEnable"}));

    journal.Clear();
    Frame();
    // Every Start before any Update; the first frame has no FixedUpdate (nothing had started yet).
    EXPECT_EQ(journal.lines, (Lines{"A.Start", "B.Start", "C.Start", "A.Update", "B.Update", "C.Update",
                                    "A.LateUpdate", "B.LateUpdate", "C.LateUpdate"}));
    journal.Clear();
    Frame();
    EXPECT_EQ(journal.lines, (Lines{"A.FixedUpdate", "B.FixedUpdate", "C.FixedUpdate", "A.Update", "B.Update",
                                    "C.Update", "A.LateUpdate", "B.LateUpdate", "C.LateUpdate"}));
}

TEST_F(CoreTest, ComponentAddedDuringUpdateAwakesAtOnceAndStartsNextFrame)
{
    Recorder* a = Make("A");
    Frame();
    a->on["Update"] = [&](Recorder& r) {
        // Makes the handler run once, so later frames do not attach another D.
        r.on.erase("Update");
        Attach(r.gameObject(), "D");
    };
    journal.Clear();
    Frame();
    // Until it has started, D gets no Update or LateUpdate, even though it was added before this
    // frame's LateUpdate.
    EXPECT_EQ(journal.Only("D."), (Lines{"D.Awake", "D.OnEnable"}));
    EXPECT_EQ(journal.IndexOf("D.Awake"), journal.IndexOf("A.Update") + 1);
    journal.Clear();
    Frame();
    EXPECT_EQ(journal.Only("D."), (Lines{"D.Start", "D.Update", "D.LateUpdate"}));
}

TEST_F(CoreTest, DeactivatingASubtreeRunsOnDisableInHierarchyOrderAndStopsHooks)
{
    Recorder* p = Make("P");
    Recorder* c = Make("C", &p->transform());
    Make("G", &c->transform());
    Frame();
    journal.Clear();

    p->gameObject().SetActive(false);
    EXPECT_EQ(journal.lines, (Lines{"P.OnDisable", "C.OnDisable", "G.OnDisable"}));
    EXPECT_FALSE(c->gameObject().activeInHierarchy());
    // activeSelf is C's own switch, which a change on the parent leaves alone; only the state
    // worked out through the hierarchy turns false.
    EXPECT_TRUE(c->gameObject().activeSelf());

    journal.Clear();
    Frame();
    EXPECT_TRUE(journal.lines.empty());

    // A child switched off by itself stays off when the parent comes back.
    c->gameObject().SetActive(false);
    p->gameObject().SetActive(true);
    EXPECT_EQ(journal.lines, (Lines{"P.OnEnable"}));
    journal.Clear();
    c->gameObject().SetActive(true);
    // G was never switched off by itself, so it comes back together with C.
    EXPECT_EQ(journal.lines, (Lines{"C.OnEnable", "G.OnEnable"}));
}

TEST_F(CoreTest, AComponentRemovedAtOnceDuringActivationSkipsNoSibling)
{
    // B removes itself inside its OnDisable / OnEnable; C, after it on the same object, must still get its
    // hook, and must not keep updating on an inactive object.
    for (bool activating : {false, true})
    {
        SCOPED_TRACE(activating ? "activating" : "deactivating");
        // Both rounds share the fixture's engine and journal, so old lines are cleared here and
        // the object is destroyed at the end of the round.
        journal.Clear();
        Recorder* a = Make("A");
        Recorder* b = Attach(a->gameObject(), "B");
        Attach(a->gameObject(), "C");
        Frame();
        // Activation has to begin from an inactive object; the OnDisable lines this causes are
        // cleared below.
        if (activating)
            a->gameObject().SetActive(false);
        // Removing B while the object's hooks are being run would make a plain walk by index step
        // over C, which moves into B's place.
        b->on[activating ? "OnEnable" : "OnDisable"] = [](Recorder& r) { Object::DestroyImmediate(&r); };
        journal.Clear();
        a->gameObject().SetActive(activating);
        Frame();
        // C had started before it was switched off, so it comes back with a FixedUpdate in the
        // next frame and without a second Start. In the other round the frame must add nothing
        // after OnDisable.
        if (activating)
            EXPECT_EQ(journal.Only("C."), (Lines{"C.OnEnable", "C.FixedUpdate", "C.Update", "C.LateUpdate"}));
        else
            EXPECT_EQ(journal.Only("C."), (Lines{"C.OnDisable"}));
        EXPECT_EQ(journal.Count("B.OnDestroy"), 1u);
        Object::DestroyImmediate(&a->gameObject());
    }
}

TEST_F(CoreTest, ObjectCreatedInactiveAwakesOnlyWhenFirstActivated)
{
    Recorder* r = Make("I", nullptr, false);
    Frame();
    EXPECT_TRUE(journal.lines.empty());
    r->gameObject().SetActive(true);
    EXPECT_EQ(journal.lines, (Lines{"I.Awake", "I.OnEnable"}));
    journal.Clear();
    Frame();
    EXPECT_EQ(journal.Only("I."), (Lines{"I.Start", "I.Update", "I.LateUpdate"}));
}

TEST_F(CoreTest, DisabledBehaviourAwakesButGetsNoOtherHookUntilEnabled)
{
    GameObject* go = engine.CreateGameObject("E");
    // Built by hand instead of with Make, because it has to be disabled before AddComponent runs
    // the first hooks.
    auto rec = std::make_unique<Recorder>();
    rec->label = "E";
    rec->journal = &journal;
    rec->SetEnabled(false);
    // Ownership goes to the object here, so the test goes on with the returned pointer, cast back
    // to the concrete type.
    auto* r = static_cast<Recorder*>(go->AddComponent(std::move(rec), HooksOf<Recorder>()));
    EXPECT_EQ(journal.lines, (Lines{"E.Awake"}));
    Frame();
    Frame();
    EXPECT_EQ(journal.lines, (Lines{"E.Awake"}));
    EXPECT_FALSE(r->isActiveAndEnabled());

    r->SetEnabled(true);
    Frame();
    // The journal has not been cleared, so E.Awake is still the one from adding; enabling brings
    // OnEnable and the Start that was held back.
    EXPECT_EQ(journal.lines, (Lines{"E.Awake", "E.OnEnable", "E.Start", "E.Update", "E.LateUpdate"}));
    journal.Clear();
    r->SetEnabled(false);
    Frame();
    EXPECT_EQ(journal.lines, (Lines{"E.OnDisable"}));
}

TEST_F(CoreTest, EnablingAgainDoesNotRepeatAwakeOrStart)
{
    Recorder* r = Make("A");
    Frame();
    r->SetEnabled(false);
    r->SetEnabled(true);
    r->gameObject().SetActive(false);
    r->gameObject().SetActive(true);
    Frame();
    EXPECT_EQ(journal.Count("A.Awake"), 1u);
    EXPECT_EQ(journal.Count("A.Start"), 1u);
    // Three enables: on creation, after SetEnabled and after SetActive. The two disables come from
    // the same two switches.
    EXPECT_EQ(journal.Count("A.OnEnable"), 3u);
    EXPECT_EQ(journal.Count("A.OnDisable"), 2u);
}

TEST_F(CoreTest, OnlyOverriddenPerFrameHooksAreListed)
{
    struct OnlyLate : Behaviour
    {
        int late = 0;
        void LateUpdate() override { ++late; }
    };
    struct Nothing : Behaviour
    {
    };
    GameObject* go = engine.CreateGameObject("X");
    auto* late = go->AddComponent<OnlyLate>();
    go->AddComponent<Nothing>();
    Frame();
    // Neither class overrides Update or FixedUpdate, so neither may cost a call in those stages.
    EXPECT_EQ(engine.liveComponentCount(HookUpdate), 0u);
    EXPECT_EQ(engine.liveComponentCount(HookFixedUpdate), 0u);
    EXPECT_EQ(engine.liveComponentCount(HookLateUpdate), 1u);
    EXPECT_EQ(late->late, 1);
    EXPECT_EQ(HooksOf<OnlyLate>(), ComponentHookMask(HookLateUpdate));
}

// Not derived from Component, so a query for it has to cast across to another base of the object.
struct IActive
{
    virtual ~IActive() = default;
    virtual int Id() const = 0;
};
struct Actor : Behaviour, IActive
{
    int id = 0;
    int Id() const override { return id; }
};

TEST_F(CoreTest, QueriesWorkOnInterfacesInHierarchyAndSceneOrder)
{
    GameObject* root = engine.CreateGameObject("Root");
    GameObject* a = engine.CreateGameObject("A", nullptr, &root->transform());
    GameObject* b = engine.CreateGameObject("B", nullptr, &root->transform());
    GameObject* a1 = engine.CreateGameObject("A1", nullptr, &a->transform());
    GameObject* other = engine.CreateGameObject("Other");
    int next = 1;
    // Numbered in an order unlike the hierarchy's, so that results sorted by the time of adding
    // would not pass.
    for (GameObject* go : {a1, b, other, a})
        go->AddComponent<Actor>()->id = next++;
    b->SetActive(false);

    // Scene order is depth-first hierarchy order: A (4), A1 (1), [B inactive (2)], Other (3).
    std::vector<int> ids;
    for (IActive* i : engine.FindObjectsOfType<IActive>())
        ids.push_back(i->Id());
    EXPECT_EQ(ids, (std::vector<int>{4, 1, 3}));
    ids.clear();
    for (IActive* i : engine.FindObjectsOfType<IActive>(true))
        ids.push_back(i->Id());
    EXPECT_EQ(ids, (std::vector<int>{4, 1, 2, 3}));

    // Root has no Actor of its own; the depth-first search meets A, number 4, before its child A1.
    EXPECT_EQ(root->GetComponentInChildren<IActive>()->Id(), 4);
    EXPECT_EQ(root->GetComponentsInChildren<IActive>().size(), 2u);
    EXPECT_EQ(root->GetComponentsInChildren<IActive>(true).size(), 3u);
    // B is inactive itself, so even its own component is passed over unless inactive ones are
    // asked for.
    EXPECT_EQ(b->GetComponentInChildren<IActive>(), nullptr);
    EXPECT_EQ(b->GetComponentInChildren<IActive>(true)->Id(), 2);
    EXPECT_EQ(a1->GetComponentInParent<Actor>()->id, 1);
    EXPECT_EQ(root->GetComponentInParent<Actor>(), nullptr);
    EXPECT_EQ(a1->transform().GetComponentInParent<Transform>(), &a1->transform());
    EXPECT_EQ(FindObjectOfType<IActive>()->Id(), 4);
    EXPECT_EQ(GameObject::Find("Root/A/A1"), a1);
    EXPECT_EQ(GameObject::Find("A1"), a1);
    EXPECT_EQ(GameObject::Find("B"), nullptr) << "Find sees active objects only";

    // A destroyed component is no longer found, even before the end of the frame.
    Object::Destroy(a->GetComponent<Actor>());
    // With A's Actor gone, the next one in depth-first order is that of A1.
    EXPECT_EQ(root->GetComponentInChildren<IActive>()->Id(), 1);
}

// Many classes of component, every third with a tagged part placed after a base of its own, so that its
// cast moves the pointer: a query asked of all of them (more than one table of remembered casts holds at
// first) still answers each exactly, the first time and again.
struct Padding
{
    virtual ~Padding() = default;
    double bytes[3] = {};
};
struct Tagged
{
    virtual ~Tagged() = default;
    int number = 0;
};
template <int N>
struct Plain : Component
{
};
template <int N>
struct WithTag : Component, Padding, Tagged
{
};

template <int... Ns>
void AddClasses(GameObject& aObject, std::integer_sequence<int, Ns...>)
{
    // N is deduced from the argument's type, since a template argument must be a constant. The
    // comma fold below makes the calls from left to right, so the components are added in
    // ascending order of N.
    auto add = [&]<int N>(std::integral_constant<int, N>) {
        if constexpr (N % 3 == 0)
            static_cast<Tagged*>(aObject.AddComponent<WithTag<N>>())->number = N;
        else
            aObject.AddComponent<Plain<N>>();
    };
    (add(std::integral_constant<int, Ns>{}), ...);
}

TEST_F(CoreTest, AQueryAskedOfHundredsOfComponentClassesAnswersEachExactly)
{
    constexpr int kClasses = 300;
    GameObject* go = engine.CreateGameObject("Many");
    AddClasses(*go, std::make_integer_sequence<int, kClasses>{});
    for (int round = 0; round < 2; ++round)
    {
        std::vector<int> tags;
        for (Tagged* t : engine.FindObjectsOfType<Tagged>())
            tags.push_back(t->number);
        // Rounding up counts N = 0 as well: the multiples of three from 0 to 297 are 100, and 302
        // / 3 gives 100.
        ASSERT_EQ(tags.size(), static_cast<std::size_t>((kClasses + 2) / 3)) << "round " << round;
        for (std::size_t i = 0; i < tags.size(); ++i)
            EXPECT_EQ(tags[i], static_cast<int>(3 * i)) << "round " << round;
        // No class here has this interface, so the query must miss on all of them, while
        // Plain<299>, the last one added, must still be found.
        EXPECT_EQ(go->GetComponent<IActive>(), nullptr);
        EXPECT_NE(go->GetComponent<Plain<kClasses - 1>>(), nullptr);
    }
}

TEST_F(CoreTest, RemovingAComponentAtRunTimeRunsItsTeardownAndKeepsTheOthers)
{
    Recorder* a = Make("A");
    Recorder* b = Attach(a->gameObject(), "B");
    Frame();
    journal.Clear();
    Object::Destroy(b);
    // B counts as dead at once, although it stays in memory until the frame has run its teardown;
    // this check relies on that.
    EXPECT_FALSE(b->IsAlive());
    EXPECT_EQ(a->gameObject().GetComponent<Recorder>(), a);
    Frame();
    // No FixedUpdate or Update for B: once marked for destruction, it gets nothing but its
    // teardown hooks.
    EXPECT_EQ(journal.Only("B."), (Lines{"B.OnDisable", "B.OnDestroy"}));
    // The Transform counts as a component too, so it and A are left.
    EXPECT_EQ(a->gameObject().componentCount(), 2u);
    EXPECT_EQ(journal.Count("A.Update"), 1u);
}

TEST_F(CoreTest, ReparentingUnderAnInactiveParentDisablesAndBack)
{
    Recorder* off = Make("Off", nullptr, false);
    Recorder* r = Make("R");
    Frame();
    journal.Clear();
    // R's own switch stays on, so moving it below an inactive parent only disables it for as long
    // as it is there.
    r->transform().SetParent(&off->transform());
    EXPECT_EQ(journal.lines, (Lines{"R.OnDisable"}));
    r->transform().SetParent(nullptr);
    EXPECT_EQ(journal.lines, (Lines{"R.OnDisable", "R.OnEnable"}));
    EXPECT_EQ(r->gameObject().scene().roots().back(), &r->gameObject());
}

TEST_F(CoreTest, FocusAndPauseReachAwokenComponentsOnActiveObjects)
{
    Recorder* a = Make("A");
    Recorder* b = Make("B");
    Make("Off", nullptr, false);
    // B has had its Awake and its object is active, so it still gets both messages although
    // disabled; Off has never been awoken and gets none.
    b->SetEnabled(false);
    journal.Clear();
    engine.SetApplicationPause(true);
    engine.SetApplicationPause(true); // repeated state is ignored
    engine.SetApplicationFocus(false);
    EXPECT_EQ(journal.lines, (Lines{"A.Pause(true)", "B.Pause(true)", "A.Focus(false)", "B.Focus(false)"}));
    (void)a;
}

TEST_F(CoreTest, UnloadingASceneDestroysItsObjectsButNotPersistentOnes)
{
    Scene& level = engine.CreateScene("Level", 3);
    GameObject* keep = engine.CreateGameObject("Keep", &level);
    GameObject* child = engine.CreateGameObject("Child", nullptr, &keep->transform());
    GameObject* gone = engine.CreateGameObject("Gone", &level);
    Attach(*gone, "Gone");
    DontDestroyOnLoad(*child); // moves its whole tree, with a warning
    EXPECT_EQ(&keep->scene(), &engine.persistentScene());
    EXPECT_EQ(&child->scene(), &engine.persistentScene());

    // A Ref can still be asked about its object after the unload, when the raw pointer may no
    // longer be used.
    Ref<GameObject> goneRef(gone);
    engine.UnloadScene(level);
    EXPECT_FALSE(goneRef);
    EXPECT_EQ(engine.GetSceneByName("Level"), nullptr);
    Frame();
    // Nothing was cleared, so the hooks from attaching are listed too. There is no Start or Update
    // because no frame ran before the unload.
    EXPECT_EQ(journal.lines, (Lines{"Gone.Awake", "Gone.OnEnable", "Gone.OnDisable", "Gone.OnDestroy"}));
    EXPECT_TRUE(keep->IsAlive());
    EXPECT_EQ(GameObject::Find("Keep/Child"), child);
}

TEST_F(CoreTest, EngineTeardownRunsDisableAndDestroyForEverything)
{
    // Declared outside the block because the recorder still writes to it while the local engine is
    // being destroyed.
    Journal outside;
    {
        Engine local;
        GameObject* go = local.CreateGameObject("T");
        auto r = std::make_unique<Recorder>();
        r->label = "T";
        r->journal = &outside;
        go->AddComponent(std::move(r), HooksOf<Recorder>());
        local.RunFrame(0.02f);
    }
    // The filter "T.O" leaves out Awake, Start and the per-frame hooks, so only the enabling and
    // teardown lines are compared.
    EXPECT_EQ(outside.Only("T.O"), (Lines{"T.OnEnable", "T.OnDisable", "T.OnDestroy"}));
    // Calls such as GameObject::Find name no engine, so the fixture's one must be current again
    // once the local engine is gone.
    EXPECT_EQ(Engine::Current(), &engine);
}

} // namespace
} // namespace coretest
