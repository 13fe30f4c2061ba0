/*
 * Checks what destruction does when it is asked for at awkward moments: inside lifecycle hooks,
 * event handlers, routines and other teardowns. Most tests attach an action to a recorder's hook,
 * run frames and compare the journal. A hook's line is written before its action runs, so it comes
 * ahead of the teardown lines the action causes. Destroy makes references read as dead at once but
 * leaves the teardown to the end of the frame, while DestroyImmediate tears down on the spot. The
 * last tests cover the identity of handles and a routine whose cleanup changes its host.
 */
#include "CoreFixture.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "ObjectRegistry.h"

#include <algorithm>

namespace coretest
{
namespace
{

using Lines = std::vector<std::string>;

TEST_F(CoreTest, DestroyInOwnUpdateReadsDestroyedAtOnceAndTearsDownAtEndOfFrame)
{
    Recorder* a = Make("A");
    Ref<Recorder> ref(a);
    Ref<GameObject> objRef(&a->gameObject());
    // Gets the creation and start hooks out of the way, so that after Clear the journal holds only
    // one ordinary frame.
    Frame();
    journal.Clear();
    a->on["Update"] = [&](Recorder& r) {
        Object::Destroy(&r.gameObject());
        EXPECT_FALSE(ref);
        EXPECT_FALSE(objRef);
        EXPECT_EQ(ref, nullptr);
        r.label = "A"; // the memory is still ours until the end of the frame
    };
    Frame();
    // LateUpdate is missing because the object already counts as destroyed when that pass comes,
    // although its teardown hooks have not run yet.
    EXPECT_EQ(journal.lines, (Lines{"A.FixedUpdate", "A.Update", "A.OnDisable", "A.OnDestroy"}));
    EXPECT_EQ(engine.gameObjectCount(), 0u);
    journal.Clear();
    // One more frame shows that no list still calls the object and that its teardown is not
    // repeated.
    Frame();
    EXPECT_TRUE(journal.lines.empty());
}

// A is created first and so updates first. Its action removes B before B's turn in the same pass,
// once deferred and once at once.
TEST_F(CoreTest, DestroyAndDestroyImmediateOfALaterSiblingInUpdateSkipItsHooks)
{
    for (bool immediate : {false, true})
    {
        SCOPED_TRACE(immediate ? "DestroyImmediate" : "Destroy");
        journal.Clear();
        Recorder* a = Make("A");
        Recorder* b = Make("B");
        Frame();
        journal.Clear();
        a->on["Update"] = [&, immediate](Recorder&) {
            if (immediate)
                Object::DestroyImmediate(&b->gameObject());
            else
                Object::Destroy(&b->gameObject());
        };
        Frame();
        EXPECT_EQ(journal.Count("B.Update"), 0u);
        EXPECT_EQ(journal.Count("B.LateUpdate"), 0u);
        // FixedUpdate runs ahead of Update, so B still gets that call before A removes it.
        EXPECT_EQ(journal.Only("B."), (Lines{"B.FixedUpdate", "B.OnDisable", "B.OnDestroy"}));
        // A.LateUpdate serves as a marker in the middle of the frame: immediate teardown falls
        // before it, and deferred teardown comes after it.
        if (immediate)
            EXPECT_LT(journal.IndexOf("B.OnDestroy"), journal.IndexOf("A.LateUpdate"));
        else
            EXPECT_GT(journal.IndexOf("B.OnDestroy"), journal.IndexOf("A.LateUpdate"));
        // Clears the scene for the next round, and with it an action that refers to this round's
        // B.
        Object::DestroyImmediate(&a->gameObject());
    }
}

TEST_F(CoreTest, DestroyImmediateOfSelfInsideAHookIsSafe)
{
    Recorder* a = Make("A");
    Make("B");
    Frame();
    journal.Clear();
    a->on["Update"] = [](Recorder& r) {
        Object::DestroyImmediate(&r.gameObject());
        r.label = "A-after"; // still valid memory (freed when the frame ends); asan checks this
    };
    Frame();
    // The prefix has no dot on purpose. It also matches lines from "A-after", so a hook called
    // after the destroy would show up here.
    EXPECT_EQ(journal.Only("A"), (Lines{"A.FixedUpdate", "A.Update", "A.OnDisable", "A.OnDestroy"}));
    // Removing A in the middle of the pass must not make the engine skip its neighbour.
    EXPECT_EQ(journal.Count("B.LateUpdate"), 1u);
}

TEST_F(CoreTest, DestroyInsideAwakeOfABatchAndInsideOnDestroy)
{
    Recorder* b = nullptr;
    {
        // The batch holds Awake back until its scope closes. Without it A would awake inside Make,
        // before the action below could be attached.
        CreationBatch batch(engine);
        Recorder* a = Make("A");
        b = Make("B");
        a->on["Awake"] = [&](Recorder&) { Object::Destroy(&b->gameObject()); };
    }
    // B was destroyed before its turn: it never awoke, so it gets no OnDestroy either.
    EXPECT_EQ(journal.lines, (Lines{"A.Awake", "A.OnEnable"}));
    Frame();
    // The frame that clears B away must not call any of its hooks either.
    EXPECT_EQ(journal.Only("B."), Lines{});

    // A chain: C's OnDestroy destroys D, removed in the same flush.
    Recorder* c = Make("C");
    Recorder* d = Make("D");
    // D is queued while the end-of-frame flush is already running, so the flush has to pick up new
    // entries until none are left.
    c->on["OnDestroy"] = [&](Recorder&) { Object::Destroy(&d->gameObject()); };
    Object::Destroy(&c->gameObject());
    journal.Clear();
    Frame();
    EXPECT_EQ(journal.Count("D.OnDestroy"), 1u);
    EXPECT_EQ(engine.pendingDestroyCount(), 0u);
}

TEST_F(CoreTest, DestroyInsideStartStopsEveryLaterHook)
{
    // A component destroyed in its own Start must not join the per-frame lists: it would be called after
    // Destroy, and again once its memory is gone.
    for (bool wholeObject : {false, true})
    {
        SCOPED_TRACE(wholeObject ? "object" : "component");
        journal.Clear();
        Recorder* a = Make("A");
        // In the component case the empty object stays alive and only the Recorder goes; in the
        // other case both go.
        a->on["Start"] = [wholeObject](Recorder& r) {
            if (wholeObject)
                Object::Destroy(&r.gameObject());
            else
                Object::Destroy(&r);
        };
        // Start runs in the first frame. The next two would call the component again if it had
        // been left in a per-frame list.
        Frame();
        Frame();
        Frame();
        EXPECT_EQ(journal.Only("A."), (Lines{"A.Awake", "A.OnEnable", "A.Start", "A.OnDisable", "A.OnDestroy"}));
        // Checks the list itself, since a stale entry could be skipped silently and never reach
        // the journal.
        EXPECT_EQ(engine.liveComponentCount(HookUpdate), 0u);
    }
}

TEST_F(CoreTest, DestroyImmediateFromEveryHookIsSafe)
{
    // Each hook removes, at once, the component running it, its whole object, or a sibling component, and
    // then writes to its own memory; the sanitizer build checks that nothing is used after it is freed.
    enum class Target
    {
        Self,
        Object,
        Sibling
    };
    // Eight hooks with three targets make 24 runs. The hook names must match the text that
    // Recorder passes to Note, including "Pause(true)".
    for (const char* hook : {"Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate", "OnDisable",
                             "Pause(true)"})
        for (Target target : {Target::Self, Target::Object, Target::Sibling})
        {
            SCOPED_TRACE(std::string(hook) + " target " + std::to_string(static_cast<int>(target)));
            journal.Clear();
            Recorder* a = nullptr;
            {
                CreationBatch batch(engine);
                a = Make("A");
                // Held through a Ref because B may be gone by the time A's action runs. B sits on
                // A's own object, while K below is on a child object.
                Ref<Recorder> sibling(Attach(a->gameObject(), "B"));
                Make("K", &a->transform());
                a->on[hook] = [target, sibling, name = std::string(hook)](Recorder& r) {
                    // The action removes itself first, so a hook that fires again during the
                    // teardown does not repeat it. This is possible because Note runs a copy of
                    // the stored function.
                    r.on.erase(name);
                    if (target == Target::Self)
                        Object::DestroyImmediate(&r);
                    else if (target == Target::Object)
                        Object::DestroyImmediate(&r.gameObject());
                    else
                        Object::DestroyImmediate(sibling.Get());
                    // Later lines carry the new label, so calls made after the destroy can be told
                    // from earlier ones.
                    r.label = "A-after";
                };
            }
            // In the Awake runs the object may already be destroyed. Its memory lasts until the
            // frame ends, so the Ref has to be taken before the first Frame.
            Ref<GameObject> object(&a->gameObject());
            Frame();
            Frame();
            // Fires the "Pause(true)" case, then resumes so that the remaining frames run as
            // usual.
            engine.SetApplicationPause(true);
            engine.SetApplicationPause(false);
            // Fires OnDisable for objects that survived so far, which is what triggers the
            // "OnDisable" case.
            if (GameObject* go = object.Get())
                go->SetActive(false);
            Frame();
            // Removes whatever the chosen target left alive, so each run ends with an empty
            // engine.
            if (GameObject* go = object.Get())
                Object::DestroyImmediate(go);
            EXPECT_EQ(engine.gameObjectCount(), 0u);

            // Every component tore down exactly once and ran nothing afterwards. What A removes inside its
            // Awake, before the rest of the batch had its turn, never awoke and so gets no OnDestroy.
            const bool inAwake = std::string(hook) == "Awake";
            // A is torn down under its old name when it destroys itself or its object, and under
            // the new one when it only removed B. The two counts must add up to one.
            EXPECT_EQ(journal.Count("A.OnDestroy") + journal.Count("A-after.OnDestroy"), 1u);
            // In Awake, B is removed before its own turn unless A targets only itself. For
            // example, Awake with Sibling gives 0, and Awake with Self gives 1.
            EXPECT_EQ(journal.Count("B.OnDestroy"), inAwake && target != Target::Self ? 0u : 1u);
            // K is on a child object, so only the removal of the whole object takes it away before
            // it awakes.
            EXPECT_EQ(journal.Count("K.OnDestroy"), inAwake && target == Target::Object ? 0u : 1u);
            for (const char* label : {"A", "A-after", "B", "K"})
            {
                const int end = journal.IndexOf(std::string(label) + ".OnDestroy");
                // A label without an OnDestroy line gives end = -1, and the loop is then skipped.
                // Otherwise each later line must not begin with that label.
                for (size_t i = static_cast<size_t>(end + 1); end >= 0 && i < journal.lines.size(); ++i)
                    EXPECT_NE(journal.lines[i].rfind(std::string(label) + ".", 0), 0u) << journal.lines[i];
            }
        }
}

// P holds C and S, and G is below C. C's teardown destroys P, which leads back into C while C is
// still being torn down, so every object must be guarded against a second teardown.
TEST_F(CoreTest, AChildsTeardownMayDestroyItsParentAtOnce)
{
    struct Case
    {
        const char* hook;
        bool immediate;
    };
    for (const Case& c : {Case{"OnDisable", false}, Case{"OnDisable", true}, Case{"OnDestroy", false},
                          Case{"OnDestroy", true}})
    {
        SCOPED_TRACE(std::string(c.hook) + (c.immediate ? ", DestroyImmediate" : ", Destroy"));
        journal.Clear();
        Recorder* p = Make("P");
        Recorder* child = Make("C", &p->transform());
        Make("S", &p->transform());
        Make("G", &child->transform());
        Frame();
        child->on[c.hook] = [p](Recorder&) { Object::DestroyImmediate(&p->gameObject()); };
        if (c.immediate)
            Object::DestroyImmediate(&child->gameObject());
        else
            Object::Destroy(&child->gameObject());
        // In the deferred cases C's teardown, and with it the removal of P, happens inside this
        // frame.
        Frame();
        for (const char* name : {"P", "C", "S", "G"})
            EXPECT_EQ(journal.Count(std::string(name) + ".OnDestroy"), 1u) << name;
        EXPECT_EQ(engine.gameObjectCount(), 0u);
        // The scene's list of roots is checked as well, since P leaves it in the middle of a
        // nested teardown.
        EXPECT_EQ(engine.activeScene().rootCount(), 0u);
    }
}

TEST_F(CoreTest, DestroyingAParentTearsDownChildrenFirst)
{
    Recorder* p = Make("P");
    Recorder* c = Make("C", &p->transform());
    Ref<Recorder> childRef(c);
    Frame();
    journal.Clear();
    Object::Destroy(&p->gameObject());
    // Destroying the parent marks the whole subtree at once, before any teardown hook has run.
    EXPECT_FALSE(childRef);
    Frame();
    EXPECT_EQ(journal.lines, (Lines{"C.OnDisable", "C.OnDestroy", "P.OnDisable", "P.OnDestroy"}));
}

TEST_F(CoreTest, DestroyInsideAnEventHandlerStopsLaterBoundHandlers)
{
    Recorder* a = Make("A");
    Recorder* b = Make("B");
    Event<int> hit;
    int bCalls = 0;
    Ref<Recorder> bRef(b);
    hit.Subscribe(a, [&](int) {
        // This handler runs again in the later raises, when B no longer exists. The Ref then gives
        // null and nothing is destroyed twice.
        if (Recorder* target = bRef.Get())
            Object::Destroy(&target->gameObject());
    });
    // Bound to B and subscribed second, so it would run right after the handler that destroys B.
    hit.Subscribe(b, [&](int) { ++bCalls; });
    hit.Raise(1);
    EXPECT_EQ(bCalls, 0) << "B's subscription died with B, in the same raise";
    Frame();
    hit.Raise(2);
    EXPECT_EQ(bCalls, 0);
    EXPECT_EQ(hit.Count(), 1u);

    // A handler that destroys its own object immediately while the event runs.
    hit.Subscribe(a, [&](int) { Object::DestroyImmediate(&a->gameObject()); });
    // A owns both remaining handlers. The first finds B gone, the second destroys A, and both
    // subscriptions end with it.
    hit.Raise(3);
    EXPECT_EQ(hit.Count(), 0u);
}

// Counts the stretches between waits. The counter lives in the test, so it can still be read after
// the routine's frame is gone.
Routine DestroyHostThenWait(Recorder* aHost, int* aSteps)
{
    ++*aSteps;
    co_await Wait::NextFrame();
    ++*aSteps;
    Object::Destroy(&aHost->gameObject());
    co_await Wait::NextFrame();
    ++*aSteps; // must never run
}

TEST_F(CoreTest, DestroyInsideARoutineEndsItAtItsNextWait)
{
    Recorder* a = Make("A");
    int steps = 0;
    RoutineHandle h = a->StartRoutine(DestroyHostThenWait(a, &steps));
    EXPECT_TRUE(h.IsRunning());
    Frame();
    // The second stretch runs to its end even though it destroys its own host; the routine stops
    // only when it reaches the next wait.
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(h.IsRunning());
    Frame();
    Frame();
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(journal.Count("A.OnDestroy"), 1u);
}

TEST_F(CoreTest, DestroyingEveryChildWhileIteratingThemIsSafe)
{
    GameObject* parent = engine.CreateGameObject("P");
    for (int i = 0; i < 5; ++i)
        engine.CreateGameObject("C" + std::to_string(i), nullptr, &parent->transform());
    // Iterating the live list works because Destroy only marks the children and leaves the list
    // unchanged until the frame ends.
    for (Transform* child : parent->transform().children())
        Object::Destroy(&child->gameObject());
    EXPECT_EQ(parent->transform().childCount(), 5) << "removal waits for the end of the frame";
    Frame();
    EXPECT_EQ(parent->transform().childCount(), 0);

    for (int i = 0; i < 3; ++i)
        engine.CreateGameObject("D", nullptr, &parent->transform());
    // DestroyImmediate takes a child out of the parent's list at once, which would upset a loop
    // over that list, so the loop uses a copy.
    std::vector<Transform*> copy = parent->transform().children();
    for (Transform* child : copy)
        Object::DestroyImmediate(&child->gameObject());
    EXPECT_EQ(parent->transform().childCount(), 0);
}

TEST_F(CoreTest, DelayedDestroyUsesGameTime)
{
    Recorder* a = Make("A");
    // Only scaled time counts: 0.05 + 0 + 0.05 reaches the delay of 0.1 in the third frame.
    // Reaching it is enough; it need not be exceeded.
    Object::Destroy(&a->gameObject(), 0.1f);
    Frame(0.05f);
    EXPECT_TRUE(a->IsAlive());
    engine.SetTimeScale(0.0f);
    Frame(1.0f);
    EXPECT_TRUE(a->IsAlive()) << "no game time passed at time scale 0";
    engine.SetTimeScale(1.0f);
    Frame(0.05f);
    EXPECT_EQ(journal.Count("A.OnDestroy"), 1u);
}

TEST_F(CoreTest, DestroyingATransformIsRefused)
{
    LogCapture log;
    GameObject* go = engine.CreateGameObject("T");
    Object::Destroy(&go->transform());
    Frame();
    // The request is refused as a whole: the object survives and an error is logged.
    EXPECT_TRUE(go->IsAlive());
    EXPECT_TRUE(log.Contains("Transform cannot be destroyed", LogLevel::Error));
}

TEST_F(CoreTest, RefsCompareByIdentityAndHash)
{
    GameObject* a = engine.CreateGameObject("A");
    GameObject* b = engine.CreateGameObject("B");
    Ref<GameObject> ra(a), ra2(a), rb(b);
    EXPECT_EQ(ra, ra2);
    EXPECT_FALSE(ra == rb);
    // Equal handles must have equal hashes, or a Ref could not serve as a key in an unordered
    // container.
    EXPECT_EQ(std::hash<Ref<GameObject>>{}(ra), std::hash<Ref<GameObject>>{}(ra2));
    Object::DestroyImmediate(a);
    EXPECT_FALSE(ra);
    EXPECT_EQ(ra, ra2) << "identity survives the target";
    // A new object never revives an old handle, even if it reuses the slot.
    GameObject* c = engine.CreateGameObject("C");
    Ref<GameObject> rc(c);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(ra == rc);
    // A handle converted to a base type still compares equal to the original, so identity does not
    // depend on the static type.
    Ref<Object> base(rb);
    EXPECT_EQ(base, rb);
    EXPECT_EQ(Ref<GameObject>(nullptr), nullptr);
}

TEST_F(CoreTest, HandlesOfAReusedSlotNeverMatchPastThirtyTwoBitsOfGenerations)
{
    // Slots are reused last-in-first-out, so one slot can see billions of objects in a long session.
    ObjectRegistry::NextGeneration() = std::max<uint64_t>(ObjectRegistry::NextGeneration(), 0xFFFFFFFFull);
    GameObject* a = engine.CreateGameObject("A");
    Ref<GameObject> ra(a);
    // Copied by value, because the object cannot be asked for its handle once it is destroyed.
    const ObjectHandle old = a->handle();
    const int64_t oldId = a->GetInstanceID();
    Object::DestroyImmediate(a);
    // The same slot, a generation 2^32 later: equal in its low 32 bits.
    ObjectRegistry::NextGeneration() = old.generation + (1ull << 32);
    GameObject* c = engine.CreateGameObject("C");
    // The object or its transform takes the freed slot.
    const Object* reuser = c->handle().index == old.index ? static_cast<Object*>(c) : &c->transform();
    // The checks below prove nothing unless the slot was really reused, so the test stops here if
    // it was not.
    ASSERT_EQ(reuser->handle().index, old.index);
    EXPECT_FALSE(ra) << "a stale handle resolved to a later object";
    EXPECT_EQ(Object::Resolve(old), nullptr);
    // The instance id and the hash must also differ, so neither may be built from the low 32 bits
    // of the generation alone.
    EXPECT_NE(reuser->GetInstanceID(), oldId);
    EXPECT_NE(std::hash<ObjectHandle>{}(reuser->handle()), std::hash<ObjectHandle>{}(old));
}

TEST_F(CoreTest, ARoutineFrameThatAddsComponentsWhileItsHostIsDestroyedIsSafe)
{
    struct AddsOnUnwind
    {
        GameObject* object;
        // Runs when the routine's frame is destroyed. That happens during the host's destruction,
        // while the engine is walking the same component list.
        ~AddsOnUnwind()
        {
            // Enough to move the component list's storage.
            for (int i = 0; i < 32; ++i)
                object->AddComponent<Recorder>();
        }
    };
    Recorder* host = Make("Host");
    // The object is passed as a parameter because parameters are copied into the routine's frame.
    // A capture would belong to the temporary lambda, which is gone after this statement.
    host->StartRoutine([](GameObject* aObject) -> Routine {
        AddsOnUnwind guard{aObject};
        // Far longer than the test runs, so only the destruction of the host can end this routine.
        co_await Wait::Seconds(1000.0f);
    }(&host->gameObject()));
    host->gameObject().AddComponent<Recorder>(); // marked after the host, from the list the unwinding grew
    Frame();
    GameObject& object = host->gameObject();
    Object::Destroy(&object);
    // The three are the transform, the host's Recorder and the one added after it; the unwinding
    // adds 32. The object can still be read here because its memory is kept until the next Frame.
    EXPECT_EQ(object.componentCount(), 3u + 32u) << "the routine's frame unwound while its host was marked";
    Frame();
    // The components added during the destruction must not keep the object alive.
    EXPECT_EQ(engine.gameObjectCount(), 0u);
}

} // namespace
} // namespace coretest
