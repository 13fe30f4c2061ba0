/*
 * Checks that registered entities, their components and the node families stay in step. GetNodes
 * hands out a shared list holding a node for each registered entity with the required components;
 * registering, unregistering, destroying, or changing components through the entity updates that
 * list until ReleaseNodes drops the family. Most tests build objects with MakeEntity, register
 * them and compare list counts. Others cover hierarchy walks, a locked list and a system that runs
 * over nodes during a frame.
 */
#include "FrameFixture.h"

#include "framework/A.h"
#include "framework/ZilSimpleSystem.h"

#include <algorithm>

#include <string>
#include <vector>

namespace
{

// Empty marker components: matching an entity to a node depends on their type alone.
struct Body : platform::Component
{
};
struct Skin : platform::Component
{
};
// Not part of BodySkinNode, so gaining or losing it must leave the nodes alone.
struct Other : platform::Component
{
};

// Each test uses node types of its own so families from earlier tests cannot interfere.
template <int Tag> struct BodySkinNode : ZilNode<Body, Skin>
{
};

class CapturingConsole final : public ZilLogConsole
{
public:
    // The view is copied into a string, because the text behind it need not outlive the call.
    void Write(Kind, std::string_view aLine, ZilLogContext) override { Lines.emplace_back(aLine); }
    void Assert(std::string_view aLine, ZilLogContext) override { Asserts.emplace_back(aLine); }
    void Pause() override {}
    std::vector<std::string> Lines;
    std::vector<std::string> Asserts;
};

class ZilEntityTest : public FrameFixture
{
protected:
    // Builds an active object with an entity and the chosen components but does not register it,
    // so a test can look at the families before and after AddEntity.
    ZilEntity* MakeEntity(const char* aName, bool aBody, bool aSkin, platform::Transform* aParent = nullptr)
    {
        platform::GameObject* object = platform::GameObject::Create(aName, aParent);
        ZilEntity* entity = object->AddComponent<ZilEntity>();
        if (aBody)
            object->AddComponent<Body>();
        if (aSkin)
            object->AddComponent<Skin>();
        return entity;
    }
};

TEST_F(ZilEntityTest, NodesFollowRegisteredEntities)
{
    using Node = BodySkinNode<1>;
    ZilEntity* both = MakeEntity("Both", true, true);
    ZilEntity* bodyOnly = MakeEntity("BodyOnly", true, false);
    ZilEngine::AddEntity(both);
    ZilEngine::AddEntity(bodyOnly);

    auto nodes = ZilEngine::GetNodes<Node>();
    ASSERT_EQ(nodes->Count(), 1);
    EXPECT_EQ((*nodes)[0]->Entity, both);
    EXPECT_EQ((*nodes)[0]->Component1, both->Get<Body>());
    EXPECT_EQ((*nodes)[0]->Component2, both->Get<Skin>());
    EXPECT_EQ(ZilEngine::GetNodes<Node>(), nodes); // one family per node type

    ZilEntity* later = MakeEntity("Later", true, true);
    ZilEngine::AddEntity(later);
    // The list fetched earlier grows by itself; a holder need not ask for it again.
    ASSERT_EQ(nodes->Count(), 2);
    EXPECT_EQ(nodes->LastOrNull()->Entity, later);

    ZilEngine::RemoveEntity(both);
    ASSERT_EQ(nodes->Count(), 1);
    EXPECT_EQ(nodes->FirstOrNull()->Entity, later);
    EXPECT_FALSE(both->IsAddedToEngine);
    ZilEngine::ReleaseNodes(nodes);
}

TEST_F(ZilEntityTest, ComponentsAddedAndRemovedThroughTheEntity)
{
    using Node = BodySkinNode<2>;
    auto nodes = ZilEngine::GetNodes<Node>();
    ZilEntity* entity = MakeEntity("E", true, false);
    entity->gameObject().AddComponent<Other>();
    ZilEngine::AddEntity(entity);
    // Body and Other without Skin do not make a BodySkinNode.
    EXPECT_EQ(nodes->Count(), 0);

    // Adding the missing component to a registered entity creates the node at once, with no frame
    // in between.
    Skin* skin = entity->Add<Skin>();
    ASSERT_EQ(nodes->Count(), 1);
    EXPECT_EQ((*nodes)[0]->Component2, skin);

    EXPECT_NE(entity->Remove<Other>(), nullptr);
    EXPECT_EQ(nodes->Count(), 1);
    EXPECT_EQ(entity->Remove<Other>(), nullptr); // none left: nothing raised

    EXPECT_EQ(entity->Remove<Skin>(), skin);
    EXPECT_EQ(nodes->Count(), 0);
    EXPECT_FALSE(entity->Has<Skin>());
    ZilEngine::ReleaseNodes(nodes);
}

TEST_F(ZilEntityTest, RemovalIsJudgedByTheComponentTheNodeHolds)
{
    using Node = BodySkinNode<3>;
    ZilEntity* entity = MakeEntity("TwoBodies", true, true);
    // Added straight to the object, this gives the entity two Bodies, of which the node can hold
    // one.
    Body* second = entity->gameObject().AddComponent<Body>();
    ZilEngine::AddEntity(entity);
    auto nodes = ZilEngine::GetNodes<Node>();
    ASSERT_EQ(nodes->Count(), 1);
    Body* held = (*nodes)[0]->Component1;
    ASSERT_NE(held, second);

    // Taking away the Body the node does not hold leaves the node valid. Judging by type alone
    // would drop it here, while a matching Body is still in place.
    entity->Remove(second);
    EXPECT_EQ(nodes->Count(), 1);
    entity->Remove(held);
    EXPECT_EQ(nodes->Count(), 0);
    ZilEngine::ReleaseNodes(nodes);
}

TEST_F(ZilEntityTest, DoubleRegistrationKeepsOneNodeAndTwoEntries)
{
    using Node = BodySkinNode<4>;
    auto nodes = ZilEngine::GetNodes<Node>();
    ZilEntity* entity = MakeEntity("Twice", true, true);
    int added = 0;
    entity->EventAddedToEngine.Subscribe([&](ZilEntity&) { ++added; });
    // Registering twice raises the event twice and stores two entries, yet the family keeps one
    // node per entity.
    ZilEngine::AddEntity(entity);
    ZilEngine::AddEntity(entity);
    EXPECT_EQ(added, 2);
    EXPECT_EQ(nodes->Count(), 1);
    EXPECT_EQ(std::count(ZilEngine::Entities().begin(), ZilEngine::Entities().end(), entity), 2);

    // One removal takes out one entry but already drops the node, so the entity is still listed
    // while the family is empty.
    ZilEngine::RemoveEntity(entity);
    EXPECT_EQ(nodes->Count(), 0);
    EXPECT_EQ(std::count(ZilEngine::Entities().begin(), ZilEngine::Entities().end(), entity), 1);
    // One pair of handlers is left: a component change still reaches the families.
    entity->Remove<Skin>();
    // The node was already gone, so removing Skin leaves the list empty and adding it again takes
    // the count from 0 to 1.
    entity->Add<Skin>();
    EXPECT_EQ(nodes->Count(), 1);
    ZilEngine::ReleaseNodes(nodes);
}

TEST_F(ZilEntityTest, DestroyedEntityLeavesTheEngine)
{
    using Node = BodySkinNode<5>;
    auto nodes = ZilEngine::GetNodes<Node>();
    ZilEntity* deferred = MakeEntity("Deferred", true, true);
    ZilEntity* immediate = MakeEntity("Immediate", true, true);
    // Registered while inactive: it never awoke, so only its destruction can take it out.
    platform::GameObject* sleeper = platform::GameObject::Create("Sleeper");
    // Switched off before the entity is added, so that the entity does not awake on being added.
    sleeper->SetActive(false);
    ZilEntity* sleeping = sleeper->AddComponent<ZilEntity>();
    sleeper->AddComponent<Body>();
    sleeper->AddComponent<Skin>();
    // The immediate entity is registered twice, so its destruction has to clear both entries; four
    // registrations still give three nodes.
    for (ZilEntity* entity : {deferred, immediate, immediate, sleeping})
        ZilEngine::AddEntity(entity);
    ASSERT_EQ(nodes->Count(), 3);

    platform::Object::DestroyImmediate(&immediate->gameObject());
    EXPECT_FALSE(ZilEngine::ContainsEntity(immediate));
    platform::Object::Destroy(&deferred->gameObject());
    platform::Object::Destroy(sleeper);
    // Destroy is deferred, unlike DestroyImmediate above, so a frame has to run before these two
    // are gone.
    Frame(0.02f);
    EXPECT_FALSE(ZilEngine::ContainsEntity(deferred));
    EXPECT_FALSE(ZilEngine::ContainsEntity(sleeping));
    EXPECT_EQ(nodes->Count(), 0);
    ZilEngine::ReleaseNodes(nodes);
}

TEST_F(ZilEntityTest, HierarchyWalkSkipsInactiveSubtrees)
{
    using Node = BodySkinNode<6>;
    auto nodes = ZilEngine::GetNodes<Node>();
    ZilEntity* stage = MakeEntity("Stage", true, true);
    platform::Transform& root = stage->gameObject().transform();
    ZilEntity* leaf = MakeEntity("Leaf", true, true, &root);
    // Has an entity but neither component: it counts among the four registered entities but not
    // among the three nodes.
    ZilEntity* group = MakeEntity("Group", false, false, &root);
    ZilEntity* inner = MakeEntity("Inner", true, true, &group->gameObject().transform());
    platform::GameObject* off = platform::GameObject::Create("Off", &root);
    ZilEntity* hidden = MakeEntity("Hidden", true, true, &off->transform());
    // Hidden is not switched off itself; its inactive parent is what keeps it out of the walk.
    off->SetActive(false);

    ZilEngine::AddEntitiesFromHierarchy("Stage");
    const auto& entities = ZilEngine::Entities();
    // The order is depth first, a parent before its children and siblings in the order they were
    // created.
    EXPECT_EQ(std::vector<ZilEntity*>(entities.begin(), entities.end()),
              (std::vector<ZilEntity*>{stage, leaf, group, inner}));
    EXPECT_FALSE(hidden->IsAddedToEngine);
    EXPECT_EQ(nodes->Count(), 3);

    ZilEngine::RemoveEntitiesFromHierarchy("Stage");
    EXPECT_TRUE(ZilEngine::Entities().empty());
    EXPECT_EQ(nodes->Count(), 0);

    // The variant over a transform with children takes inactive descendants too.
    ZilEngine::AddEntity(root, true);
    EXPECT_TRUE(hidden->IsAddedToEngine);
    ZilEngine::RemoveEntity(hidden);
    ZilEngine::RemoveEntitiesFromHierarchy(root);
    ZilEngine::ReleaseNodes(nodes);
}

TEST_F(ZilEntityTest, MissingHierarchyRootIsAnAssertion)
{
    CapturingConsole console;
    A::SetConsole(&console);
    ZilEngine::AddEntitiesFromHierarchy("Nowhere");
    ZilEngine::RemoveEntitiesFromHierarchy("Nowhere");
    // The console is a local, so it is detached before it goes out of scope and leaves a dangling
    // pointer behind.
    A::SetConsole(nullptr);
    // Adding and removing report one assertion apiece, and neither goes on to touch the entity
    // list.
    EXPECT_EQ(console.Asserts, (std::vector<std::string>{"Can't find `Nowhere` object on scene.",
                                                         "Can't find `Nowhere` object on scene."}));
    EXPECT_TRUE(ZilEngine::Entities().empty());
}

TEST_F(ZilEntityTest, EmptyListsAndReleasedFamilies)
{
    using Node = BodySkinNode<7>;
    ZilEngine::ReleaseNodes(std::shared_ptr<ZilNodeList<BodySkinNode<8>>>()); // no family: nothing
    auto nodes = ZilEngine::GetNodes<Node>();
    EXPECT_EQ(nodes->FirstOrNull(), nullptr);
    EXPECT_EQ(nodes->LastOrNull(), nullptr);
    ZilEngine::ReleaseNodes(nodes);
    ZilEngine::AddEntity(MakeEntity("After", true, true));
    // The released list can still be read through the pointer held here, but it is cut off from
    // the engine.
    EXPECT_EQ(nodes->Count(), 0); // no longer updated
    auto fresh = ZilEngine::GetNodes<Node>();
    // Releasing dropped the family, so the next request builds a new list and fills it from
    // entities that are already registered.
    EXPECT_NE(fresh, nodes);
    EXPECT_EQ(fresh->Count(), 1);
    ZilEngine::ReleaseNodes(fresh);
}

TEST_F(ZilEntityTest, NodeListLockDefersChanges)
{
    // Used on its own, without the engine; it holds plain pointers, so the nodes below must live
    // as long as it is used.
    ZilNodeList<ZilNode<>> list;
    ZilNode<> a, b;
    std::vector<ZilNode<>*> seen;
    list.EventNodeAdded.Subscribe([&](ZilNode<>* aNode) { seen.push_back(aNode); });
    list.Lock();
    list.Add(&a);
    list.Add(&b);
    list.Remove(&a);
    EXPECT_EQ(list.Count(), 0);
    // The three changes made under the lock are applied in their order: a in, b in, a out. That
    // leaves b alone, though both additions were announced.
    list.Unlock();
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list[0], &b);
    EXPECT_EQ(seen, (std::vector<ZilNode<>*>{&a, &b}));
    list.Remove(&a); // not in the list: the count stays right
    EXPECT_EQ(list.Count(), 1);
}

// Records the names it visits and unregisters the entity called Done in the middle of the walk,
// which changes the very list being walked.
class Mover : public ZilSimpleSystem<Body, Skin>
{
public:
    void UpdateNode(Body* aBody, Skin* aSkin) override
    {
        Visited.push_back(aBody->gameObject().name());
        // The two components handed over must belong to the same object, not to different nodes.
        EXPECT_EQ(&aSkin->gameObject(), &aBody->gameObject());
        // The pooled one-shot systems return their object here, which unregisters it.
        if (aBody->gameObject().name() == "Done")
            ZilEngine::RemoveEntity(aBody->gameObject().GetComponent<ZilEntity>());
    }
    std::vector<std::string> Visited;
};

TEST_F(ZilEntityTest, NodeSystemWalksFromTheLastNodeAndSurvivesRemovals)
{
    for (const char* name : {"First", "Done", "Last"})
        ZilEngine::AddEntity(MakeEntity(name, true, true));
    Mover mover;
    ZilEngine::Add(&mover, 0);
    Frame(0.02f);
    // The walk goes through indices 2, 1, 0. Removing Done at 1 moves Last down from 2 to 1, but
    // Last has been visited already, so First at 0 is neither skipped nor repeated. A forward walk
    // would need extra care here.
    EXPECT_EQ(mover.Visited, (std::vector<std::string>{"Last", "Done", "First"}));
    mover.Visited.clear();
    Frame(0.02f);
    EXPECT_EQ(mover.Visited, (std::vector<std::string>{"Last", "First"}));
    // The engine was given the address of a local, so the system must be taken out before the test
    // returns.
    ZilEngine::Remove(&mover);
}

TEST_F(ZilEntityTest, PoseAndLookups)
{
    ZilEntity* entity = MakeEntity("Posed", true, false);
    entity->SetPosition({1, 2, 3});
    EXPECT_EQ(entity->Position(), platform::Vector3(1, 2, 3));
    EXPECT_EQ(&entity->Transform(), &entity->gameObject().transform());
    // Lookups by typeid must agree with the templated ones, down to the same Body pointer.
    EXPECT_TRUE(entity->Has(typeid(Body)));
    EXPECT_FALSE(entity->Has(typeid(Skin)));
    EXPECT_EQ(entity->Get(typeid(Body)), entity->Get<Body>());
}

} // namespace
