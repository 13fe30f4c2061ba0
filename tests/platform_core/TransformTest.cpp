/*
 * Tests how transforms combine down a hierarchy and what changes when a parent moves or is
 * replaced. Each test builds objects in the fixture's engine, sets local or world values, and
 * reads the other kind back to compare it with numbers worked out by hand. Changes to a parent
 * must reach the descendants' poses, change flags and version numbers without a frame being run.
 * Parenting is tested for keeping either the world pose or the local values, for refusing cycles,
 * and for its notifications.
 */
#include "CoreFixture.h"

#include <glm/gtc/epsilon.hpp>

namespace coretest
{
namespace
{

void ExpectNear(const Vector3& aActual, const Vector3& aExpected, float aTolerance = 1e-4f)
{
    EXPECT_NEAR(aActual.x, aExpected.x, aTolerance);
    EXPECT_NEAR(aActual.y, aExpected.y, aTolerance);
    EXPECT_NEAR(aActual.z, aExpected.z, aTolerance);
}

TEST_F(CoreTest, WorldValuesComposeDownTheHierarchy)
{
    GameObject* p = engine.CreateGameObject("P");
    GameObject* c = engine.CreateGameObject("C", nullptr, &p->transform());
    p->transform().SetPosition({10, 0, 0});
    p->transform().SetRotation(Euler(0, 90, 0)); // forward (+z) turns to +x
    p->transform().SetLocalScale({2, 2, 2});
    c->transform().SetLocalPosition({0, 0, 1});

    // The child's local (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and moved by the
    // parent's (10, 0, 0), which gives (12, 0, 0).
    ExpectNear(c->transform().position(), {12, 0, 0});
    ExpectNear(c->transform().forward(), {1, 0, 0});
    ExpectNear(c->transform().lossyScale(), {2, 2, 2});
    ExpectNear(p->transform().TransformPoint({0, 0, 1}), {12, 0, 0});
    ExpectNear(p->transform().InverseTransformPoint({12, 0, 0}), {0, 0, 1});
    // A direction is only rotated and keeps its length of 1, whereas a vector is scaled as well
    // and comes out with length 2.
    ExpectNear(p->transform().TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(p->transform().TransformVector({0, 0, 1}), {2, 0, 0});
    ExpectNear(p->transform().InverseTransformDirection({1, 0, 0}), {0, 0, 1});

    // Moving the parent moves the child's world pose (the cache follows).
    const uint64_t version = c->transform().poseVersion();
    // The new parent position plus the unchanged turned and scaled offset (2, 0, 0) gives (2, 5,
    // 0).
    p->transform().SetPosition({0, 5, 0});
    ExpectNear(c->transform().position(), {2, 5, 0});
    EXPECT_NE(c->transform().poseVersion(), version);

    c->transform().SetPosition({0, 0, 0});
    // The world origin lies 5 below the parent; divided by the parent's scale of 2 that is -2.5 in
    // local units.
    ExpectNear(c->transform().localPosition(), {0, -2.5f, 0});

    // Both world values at once under the rotated, scaled parent.
    c->transform().SetPositionAndRotation({3, 4, 5}, Euler(0, 0, 30));
    ExpectNear(c->transform().position(), {3, 4, 5});
    ExpectNear(c->transform().eulerAngles(), {0, 0, 30}, 1e-3f);
    // Undoing the parent's turn of 90 about y leaves -90, read as 270. The roll of 30 is
    // unchanged, because z is applied first and y last.
    ExpectNear(c->transform().localEulerAngles(), {0, 270, 30}, 1e-3f);
}

TEST_F(CoreTest, EveryParentMoveReachesTheDescendantsChangeFlagAndVersion)
{
    GameObject* p = engine.CreateGameObject("P");
    GameObject* c = engine.CreateGameObject("C", nullptr, &p->transform());
    GameObject* g = engine.CreateGameObject("G", nullptr, &c->transform());
    p->transform().SetPosition({1, 0, 0});
    // The game clears the flags without reading a pose in between; the next move must set them again.
    c->transform().hasChanged = false;
    g->transform().hasChanged = false;
    // The versions are compared for inequality only, so the test does not depend on how far one
    // move advances them.
    const uint64_t cVersion = c->transform().poseVersion();
    const uint64_t gVersion = g->transform().poseVersion();
    // The flags must reach the grandchild as well. A walk that stopped at descendants already
    // marked as out of date would leave them false here.
    p->transform().SetPosition({2, 0, 0});
    EXPECT_TRUE(c->transform().hasChanged);
    EXPECT_TRUE(g->transform().hasChanged);
    EXPECT_NE(c->transform().poseVersion(), cVersion);
    EXPECT_NE(g->transform().poseVersion(), gVersion);
    ExpectNear(g->transform().position(), {2, 0, 0});
}

TEST_F(CoreTest, SetParentKeepsWorldPoseOrLocalValues)
{
    GameObject* p = engine.CreateGameObject("P");
    p->transform().SetPosition({1, 2, 3});
    p->transform().SetRotation(Euler(0, 0, 90));
    p->transform().SetLocalScale({2, 1, 1});

    GameObject* keep = engine.CreateGameObject("Keep");
    keep->transform().SetPosition({5, 5, 5});
    keep->transform().SetRotation(Euler(10, 20, 30));
    // With true the world pose is kept and the local values are recomputed under the rotated,
    // unevenly scaled parent.
    keep->transform().SetParent(&p->transform(), true);
    ExpectNear(keep->transform().position(), {5, 5, 5});
    ExpectNear(keep->transform().eulerAngles(), {10, 20, 30}, 1e-3f);

    GameObject* local = engine.CreateGameObject("Local");
    local->transform().SetLocalPosition({1, 0, 0});
    // With false the local values are kept and the world pose changes: (1, 0, 0) is scaled to (2,
    // 0, 0), turned to (0, 2, 0) and moved to (1, 4, 3).
    local->transform().SetParent(&p->transform(), false);
    ExpectNear(local->transform().localPosition(), {1, 0, 0});
    ExpectNear(local->transform().position(), p->transform().TransformPoint({1, 0, 0}));

    EXPECT_EQ(p->transform().childCount(), 2);
    // Children are listed in the order they were attached, so Keep has index 0 and Local index 1
    // until the reordering below.
    EXPECT_EQ(p->transform().GetChild(1), &local->transform());
    local->transform().SetAsFirstSibling();
    EXPECT_EQ(local->transform().GetSiblingIndex(), 0);
    EXPECT_EQ(p->transform().Find("Keep"), &keep->transform());
    // An index past the last child gives null and not an error.
    EXPECT_EQ(p->transform().GetChild(5), nullptr);

    // A null parent makes the object a root of the active scene; its world pose is kept once more.
    keep->transform().SetParent(nullptr, true);
    ExpectNear(keep->transform().position(), {5, 5, 5});
    EXPECT_EQ(&keep->scene(), &engine.activeScene());
}

TEST_F(CoreTest, CyclicParentingIsRefused)
{
    LogCapture log;
    GameObject* a = engine.CreateGameObject("A");
    GameObject* b = engine.CreateGameObject("B", nullptr, &a->transform());
    // This would put a below its own child, and the next line would make it its own parent. Both
    // are refused with one error each, and the existing links stay as they were.
    a->transform().SetParent(&b->transform());
    a->transform().SetParent(&a->transform());
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_EQ(b->transform().parent(), &a->transform());
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

TEST_F(CoreTest, LookAtPointsForwardAtTheTarget)
{
    GameObject* go = engine.CreateGameObject("Eye");
    go->transform().SetPosition({0, 0, -10});
    go->transform().LookAt(Vector3(10, 0, -10));
    ExpectNear(go->transform().forward(), {1, 0, 0});
    ExpectNear(go->transform().up(), {0, 1, 0});
    // The direction to the target is the zero vector, which defines no heading, so the earlier
    // rotation must survive.
    go->transform().LookAt(Vector3(0, 0, -10)); // at itself: unchanged
    ExpectNear(go->transform().forward(), {1, 0, 0});
}

TEST_F(CoreTest, ParentAndChildrenChangeNotifications)
{
    struct Watcher : Behaviour
    {
        int parentChanged = 0;
        int childrenChanged = 0;
        void OnTransformParentChanged() override { ++parentChanged; }
        void OnTransformChildrenChanged() override { ++childrenChanged; }
    };
    auto* p = engine.CreateGameObject("P")->AddComponent<Watcher>();
    auto* c = engine.CreateGameObject("C")->AddComponent<Watcher>();
    // The notifications arrive during the call itself, since the counters are checked without
    // running a frame.
    c->transform().SetParent(&p->transform());
    EXPECT_EQ(c->parentChanged, 1);
    EXPECT_EQ(p->childrenChanged, 1);
    // Destroying the child also changes the parent's list and notifies it a second time.
    // Afterwards c is gone, so only p is read.
    Object::DestroyImmediate(&c->gameObject());
    EXPECT_EQ(p->childrenChanged, 2);
}

} // namespace
} // namespace coretest
