/*
 * Checks the pool list and its containers: how many instances a pool makes and hands out, in what
 * order they come back, which callbacks run on the way, and what is logged when a request fails.
 * Tests add a pool from a template, take instances by name, hash or component type, and return
 * them through their ZilPoolable. Two numbers are followed throughout: Count is what lies on the
 * stack now, and GrowCount is how many times the pool has tried to make an instance. The last
 * tests unload scenes and destroy objects to see that dead instances are not handed out. The pool
 * list is static, so each test relies on the fixture's clearing of it.
 */
#include "PoolFixture.h"

#include <platform/core/Scene.h>
#include <platform/data/Instantiate.h>

#include <set>

namespace
{
using ZilPoolTest = PoolFixture;

// Takes until the pool gives nothing (or aLimit is reached).
std::vector<platform::GameObject*> Drain(std::string_view aName, int aLimit = 32)
{
    std::vector<platform::GameObject*> taken;
    // A pool that grows without a cap would not give null, so the limit is what ends the loop for
    // it.
    while (static_cast<int>(taken.size()) < aLimit)
    {
        platform::GameObject* object = ZilPool::Get(aName);
        if (object == nullptr)
        {
            break;
        }
        taken.push_back(object);
    }
    return taken;
}
} // namespace

TEST_F(ZilPoolTest, GrowthSettingsBoundWhatAPoolHandsOut)
{
    struct Case
    {
        int initialSize;
        bool isGrow;
        bool isLimitCapacity;
        int maxCapacity;
        int expectedGets;
    };
    // The third row starts empty: the first two gets make one instance each, GrowCount goes from 0
    // to 2, and the third get finds the cap of 2 reached.
    const Case cases[] = {
        {3, false, false, 0, 3},  // no growth: the fourth get is null
        {3, true, true, 5, 5},    // GrowCount counts the first three: two more at most
        {0, true, true, 2, 2},
        {3, true, true, 2, 3},    // the initial fill ignores the cap; nothing more is made
        {1, true, false, 0, 32},  // unlimited
    };
    for (const Case& c : cases)
    {
        // The message is attached to failures inside this iteration, since the line number alone
        // would not tell the rows apart.
        SCOPED_TRACE(testing::Message() << "initial " << c.initialSize << " grow " << c.isGrow << " limit "
                                        << c.isLimitCapacity << " max " << c.maxCapacity);
        // Every row uses the name Spark, and a name is served by the first pool that has it.
        // Without clearing, later rows would draw from the first row's pool.
        ZilPool::Clear();
        console.Clear();
        ZilPoolContainer* pool =
            ZilPool::Add(Item("templates/Spark", c.initialSize, c.isGrow, c.isLimitCapacity, c.maxCapacity));
        ASSERT_NE(pool, nullptr);
        // The initial fill counts as growth, which is why the cap is compared with all instances
        // made and not just with later ones.
        EXPECT_EQ(pool->GrowCount(), c.initialSize);
        EXPECT_EQ(pool->Count(), c.initialSize);

        const std::vector<platform::GameObject*> taken = Drain("Spark");
        EXPECT_EQ(static_cast<int>(taken.size()), c.expectedGets);
        // In the second row 3 initial instances plus 2 grown ones give 5. In the fourth the count
        // stays at 3, although the cap is 2.
        EXPECT_EQ(pool->GrowCount(), std::max(c.initialSize, c.expectedGets));
        // A set drops duplicates, so equal sizes mean that no instance was handed out twice.
        EXPECT_EQ(std::set<platform::GameObject*>(taken.begin(), taken.end()).size(), taken.size());
        for (platform::GameObject* object : taken)
        {
            EXPECT_EQ(object->name(), "Spark");
            EXPECT_TRUE(object->activeSelf());
            // Taking an instance does not move it out of the holder; it stays a child of it while
            // in use.
            EXPECT_EQ(&object->transform().parent()->gameObject(), pool->Holder());
        }
        EXPECT_TRUE(console.Warnings.empty()) << "an exhausted pool gives null without a warning";
    }
}

TEST_F(ZilPoolTest, ReturnedInstancesComeBackLastInFirstOutAndInactive)
{
    ZilPoolContainer* pool = ZilPool::Add(Item("templates/Spark", 2));
    platform::GameObject* first = ZilPool::Get("Spark");
    platform::GameObject* second = ZilPool::Get("Spark");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    first->GetComponent<ZilPoolable>()->ReturnToPool();
    // Returned after the first, so this one lies on top of the stack and is the next to be handed
    // out.
    second->GetComponent<ZilPoolable>()->ReturnToPool();
    EXPECT_FALSE(first->activeSelf());
    EXPECT_TRUE(second->GetComponent<ZilPoolable>()->IsInPool());
    EXPECT_EQ(pool->Count(), 2);

    EXPECT_EQ(ZilPool::Get(ZilPool::Hash("Spark")), second) << "by hash and by name reach the same pool";
    // The typed get takes the next instance down, the first one, and returns its component instead
    // of the object.
    EXPECT_EQ(ZilPool::Get<PoolProbe>("Spark"), first->GetComponent<PoolProbe>());
    // Still 2, so the gets above reused instances and made none.
    EXPECT_EQ(pool->GrowCount(), 2);

    second->GetComponent<ZilPoolable>()->ReturnToPool();
    const platform::Vector3 position{1.0f, 2.0f, 3.0f};
    const platform::Quaternion rotation = platform::AngleAxis(90.0f, platform::Vector3{0.0f, 1.0f, 0.0f});
    platform::GameObject* placed = ZilPool::Get("Spark", position, rotation);
    ASSERT_EQ(placed, second);
    EXPECT_NEAR(glm::distance(placed->transform().position(), position), 0.0f, 1e-5f);
    // A quaternion and its negative describe the same rotation, so the dot product is compared
    // with 1 by its absolute value.
    EXPECT_NEAR(std::abs(glm::dot(placed->transform().rotation(), rotation)), 1.0f, 1e-5f);
}

TEST_F(ZilPoolTest, CallbacksAndEventsRunOncePerMoveInOrder)
{
    // One instance and no growth: if it were pushed twice, a second get would return the same
    // object and show the mistake.
    ZilPool::Add(Item("templates/Spark", 1));
    platform::GameObject* object = ZilPool::Get("Spark");
    ASSERT_NE(object, nullptr);
    auto* poolable = object->GetComponent<ZilPoolable>();
    std::vector<std::string> calls;
    // The active state is recorded inside the handler, because it tells whether the event runs
    // before or after the pool switches the object.
    poolable->EventExtractedFromPool.Subscribe([&] { calls.push_back(object->activeSelf() ? "event:active" : "event:inactive"); });
    poolable->EventPlacedToPool.Subscribe([&] { calls.push_back(object->activeSelf() ? "placed:active" : "placed:inactive"); });

    poolable->OnReturned([&] { calls.push_back("returned"); }).OnExtracted([&] { calls.push_back("extracted"); });
    poolable->ReturnToPool();
    // The second return is refused: not pushed twice, nothing runs again.
    poolable->OnReturned([&] { calls.push_back("returned again"); });
    poolable->ReturnToPool();
    // The one-shot callback runs before the event, and the object is still active in both, so it
    // is switched off after them. The refused second return adds nothing.
    EXPECT_EQ(calls, (std::vector<std::string>{"returned", "placed:active"}));
    ASSERT_EQ(console.Warnings.size(), 1u);
    EXPECT_NE(console.Warnings[0].find("Object `Spark` is already in the pool."), std::string::npos)
        << console.Warnings[0];
    EXPECT_EQ(poolable->Pool()->Count(), 1);

    calls.clear();
    EXPECT_EQ(ZilPool::Get("Spark"), object);
    EXPECT_EQ(calls, (std::vector<std::string>{"extracted", "event:inactive"})) << "activated after both";
    EXPECT_TRUE(object->activeSelf());
    // Had the second return pushed the object again, two callers would now hold the same instance.
    EXPECT_EQ(ZilPool::Get("Spark"), nullptr) << "the instance was on the stack once";

    // The one-shot callbacks were cleared; the still-pending second returned callback runs on this return.
    calls.clear();
    poolable->ReturnToPool();
    EXPECT_EQ(ZilPool::Get("Spark"), object);
    // No "extracted" here, because that callback was used up by the previous get. The event
    // subscriptions are not one-shot and fire again.
    EXPECT_EQ(calls, (std::vector<std::string>{"returned again", "placed:active", "event:inactive"}));
}

TEST_F(ZilPoolTest, LookupFailuresAreWarnedWithTheirTexts)
{
    // FNV-1a, pinned: a changed hash would break hashes callers keep.
    EXPECT_EQ(ZilPool::Hash(""), static_cast<int32_t>(0x811c9dc5u));
    // One FNV-1a step: 0x811c9dc5 xor 0x61 is 0x811c9da4, and multiplying by 0x01000193 leaves
    // 0xe40c292c in the low 32 bits. The cast keeps those bits in the signed type that the pools
    // use.
    EXPECT_EQ(ZilPool::Hash("a"), static_cast<int32_t>(0xe40c292cu));

    EXPECT_EQ(ZilPool::Get("Nope"), nullptr);
    EXPECT_EQ(ZilPool::Get<PoolProbe>("Nope", platform::Vector3{0.0f}), nullptr);
    ASSERT_EQ(console.Warnings.size(), 2u);
    // The text shows the hash rather than the name, even though the caller asked by name.
    EXPECT_EQ(console.Warnings[0],
              "[Editor] ZilPool ► Can't find the `" + std::to_string(ZilPool::Hash("Nope")) + "` in the pool!");
    EXPECT_EQ(ZilPool::GetContainer("Nope"), nullptr);

    // An instance that never came from a pool.
    console.Clear();
    // Made directly from the template, so it has a ZilPoolable but no pool behind it. The return
    // is refused and the object is left active.
    platform::GameObject* loose = platform::Instantiate(library->LoadTemplate("templates/Spark"));
    ASSERT_NE(loose, nullptr);
    loose->GetComponent<ZilPoolable>()->ReturnToPool();
    ASSERT_EQ(console.Warnings.size(), 1u);
    EXPECT_NE(console.Warnings[0].find("Object `" + loose->name() + "` is not polled and trying to returning to the pool."),
              std::string::npos)
        << console.Warnings[0];
    EXPECT_TRUE(loose->activeSelf());

    console.Clear();
    // An initial size of 0 makes no instances, so the warning counted below comes from the null
    // alone.
    ZilPoolContainer* pool = ZilPool::Add(Item("templates/Puff", 0));
    pool->Add(nullptr);
    ASSERT_EQ(console.Warnings.size(), 1u);
    EXPECT_EQ(console.Warnings[0], "[Editor] ZilPoolContainer ► Can't add object into pool because it is null!");
}

TEST_F(ZilPoolTest, TemplateWithoutPoolableStaysUnpooled)
{
    ZilPoolContainer* pool = ZilPool::Add(Item("templates/Plain", 2, true));
    // GrowCount counts attempts, not successes: two copies were made, but neither could go on the
    // stack.
    EXPECT_EQ(pool->Count(), 0);
    EXPECT_EQ(pool->GrowCount(), 2);
    // Each fill step: the missing component, then the refused null.
    ASSERT_EQ(console.Warnings.size(), 4u);
    EXPECT_EQ(console.Warnings[0], "[Editor] ZilPoolContainer ► Can't find `ZilPoolable` component in `Plain`.");
    EXPECT_EQ(console.Warnings[1], "[Editor] ZilPoolContainer ► Can't add object into pool because it is null!");
    // The empty pool may grow, so this get tries a third copy and fails in the same way, which
    // raises GrowCount and the holder's child count to 3.
    EXPECT_EQ(ZilPool::Get("Plain"), nullptr);
    EXPECT_EQ(pool->GrowCount(), 3);
    EXPECT_EQ(pool->Holder()->transform().childCount(), 3) << "the copies stay in the scene";

    ZilPoolPreset::Item empty;
    // An item without a template gives no container and adds no name to the list.
    EXPECT_EQ(ZilPool::Add(empty), nullptr);
    EXPECT_TRUE(ZilPool::GetPoolNames() == std::vector<std::string>{"Plain"});
}

TEST_F(ZilPoolTest, SameNamedPoolsAlwaysServeTheFirst)
{
    ZilPoolContainer* first = ZilPool::Add(Item("templates/Spark", 1));
    ZilPoolContainer* twin = ZilPool::Add(Item("templates/SparkTwin", 4));
    // The hash is taken from the object's name, not the template's path, so both pools share it.
    EXPECT_EQ(first->hash, twin->hash);
    EXPECT_EQ(ZilPool::GetContainer("Spark"), first);
    EXPECT_EQ(ZilPool::GetContainer(ZilPool::Hash("Spark")), first);

    EXPECT_EQ(Drain("Spark").size(), 1u) << "an empty first pool does not fall through to the twin";
    EXPECT_EQ(twin->Count(), 4);
    // The list has one name per pool, so shared names appear twice and in the order of adding.
    EXPECT_EQ(ZilPool::GetPoolNames(), (std::vector<std::string>{"Spark", "Spark"}));
}

TEST_F(ZilPoolTest, HasMakesOneInstanceInAnEmptyPoolWhateverItsGrowth)
{
    ZilPoolContainer* spark = ZilPool::Add(Item("templates/Spark", 0));
    ZilPoolContainer* puff = ZilPool::Add(Item("templates/Puff", 1));
    // Asking by component type needs an instance to look at. The empty Spark pool makes one for
    // this, although its growth is off and its initial size is 0. Puff has an instance already,
    // without a PoolProbe, so it is left out.
    EXPECT_EQ(ZilPool::GetPoolNames<PoolProbe>(), std::vector<std::string>{"Spark"});
    EXPECT_EQ(spark->Count(), 1);
    EXPECT_EQ(spark->GrowCount(), 1);
    EXPECT_EQ(puff->Count(), 1);

    std::vector<std::string> names{"before"};
    // This overload appends to the caller's list and returns that same list, so entries already in
    // it survive.
    EXPECT_EQ(&ZilPool::GetPoolNames<ZilPoolable>(names), &names);
    EXPECT_EQ(names, (std::vector<std::string>{"before", "Spark", "Puff"}));

    EXPECT_NE(spark->Get<PoolProbe>(), nullptr) << "the instance Has made is on the stack";
    // The single instance is out and growth is off, so nothing is left to give.
    EXPECT_EQ(spark->Get<PoolProbe>(), nullptr);
}

TEST_F(ZilPoolTest, DebugInfoListsPoolsThatMadeInstances)
{
    ZilPool::Add(Item("templates/Spark", 3));
    // This pool made no instances, so it must be missing from the printed list.
    ZilPool::Add(Item("templates/Puff", 0));
    console.Clear();
    A::verbosity = Verbosity::Errors; // forced lines pass any filter
    ZilPool::DebugInfo();
    // The verbosity is global, so it is put back before the check and later tests see the normal
    // level.
    A::verbosity = Verbosity::Normal;
    // The 3 are the initial fill, which counts as growth here too.
    EXPECT_EQ(console.Lines, std::vector<std::string>{"ZilPool ► Pool `Spark` grew by 3"});
}

TEST_F(ZilPoolTest, PoolsOutliveASceneChange)
{
    platform::Scene& level = engine->CreateScene("Level");
    ASSERT_TRUE(engine->SetActiveScene(level));
    // Made while the level is the active scene: a holder created in that scene would be unloaded
    // with it.
    ZilPoolContainer* pool = ZilPool::Add(Item("templates/Spark", 2));
    platform::GameObject* out = ZilPool::Get("Spark");
    ASSERT_NE(out, nullptr);
    EXPECT_TRUE(pool->Holder()->scene().isPersistent());

    engine->UnloadScene(level);
    engine->RunFrame(0.02f);
    EXPECT_TRUE(out->IsAlive()) << "a taken instance lives under the persistent holder too";
    // Of the two instances one is still out, so a single one lies on the stack.
    EXPECT_EQ(pool->Count(), 1);
    platform::GameObject* in = ZilPool::Get("Spark");
    ASSERT_NE(in, nullptr);
    EXPECT_TRUE(in->IsAlive());
}

TEST_F(ZilPoolTest, HolderUnderASceneObjectIsRemadeWhenItDies)
{
    platform::Scene& level = engine->CreateScene("Level");
    ASSERT_TRUE(engine->SetActiveScene(level));
    platform::GameObject* parent = platform::GameObject::Create("LevelPools");
    // With this parent the holder belongs to the level, unlike the default one, and dies with it.
    ZilPool::SetParent(&parent->transform());
    // Growth has to be on, because after the unload the pool can only answer by making a new
    // instance.
    ZilPoolContainer* pool = ZilPool::Add(Item("templates/Spark", 2, true));
    EXPECT_EQ(&pool->Holder()->transform().parent()->gameObject(), parent);

    engine->UnloadScene(level);
    engine->RunFrame(0.02f);
    EXPECT_EQ(ZilPool::Parent(), nullptr);
    EXPECT_EQ(pool->Count(), 0) << "the destroyed instances left the stack";
    // This get rebuilds the holder, now in the persistent scene, before it makes the instance.
    platform::GameObject* fresh = ZilPool::Get("Spark");
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->scene().isPersistent());
    // Two from the initial fill plus the new one. Destroyed instances are not subtracted, so they
    // still count towards a cap.
    EXPECT_EQ(pool->GrowCount(), 3);
}

TEST_F(ZilPoolTest, DestroyedInstancesAreNeverHandedOut)
{
    ZilPoolContainer* pool = ZilPool::Add(Item("templates/Spark", 3));
    std::vector<platform::GameObject*> all = Drain("Spark");
    ASSERT_EQ(all.size(), 3u);
    for (platform::GameObject* object : all)
    {
        // Returned in the order 0, 1, 2, which puts all[2] on top of the stack.
        object->GetComponent<ZilPoolable>()->ReturnToPool();
    }
    // The top one marked by Destroy (still in memory until the frame ends) and a middle one removed now.
    platform::Object::Destroy(all[2]);
    platform::Object::DestroyImmediate(all[1]);
    EXPECT_EQ(pool->Count(), 2) << "the removed one left the stack at once";
    // The top instance still counts in Count but is marked as destroyed, so the get passes over it
    // and gives the one below.
    EXPECT_EQ(ZilPool::Get("Spark"), all[0]);
    EXPECT_EQ(ZilPool::Get("Spark"), nullptr);

    // Destroyed while out of the pool: a return before the frame ends is refused, never pushed.
    auto* poolable = all[0]->GetComponent<ZilPoolable>();
    platform::Object::Destroy(all[0]);
    console.Clear();
    // The component can still be called because the object stays in memory until the frame ends.
    // The pool treats the marked object like null, hence the same text.
    poolable->ReturnToPool();
    ASSERT_EQ(console.Warnings.size(), 1u);
    EXPECT_EQ(console.Warnings[0], "[Editor] ZilPoolContainer ► Can't add object into pool because it is null!");
    engine->RunFrame(0.02f);
    EXPECT_EQ(pool->Count(), 0);
    EXPECT_EQ(ZilPool::Get("Spark"), nullptr);
}
