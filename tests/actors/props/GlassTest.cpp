// Glass: the break rule (thresholds, cooldown, the hitter's factors), the pane breaking once however many
// hard contacts start a timer, and the fragments it leaves.
#include "../support/ActorsFixture.h"

#include "actors/base/DynamicObjectController.h"
#include "actors/props/GlassObjects.h"
#include "actors/targets/Targets.h"
#include "shell/registry/ManagerControllers.h"

#include <platform/render/Mesh.h>
#include <platform/sdk/ConvexSplit.h>
#include <platform/sdk/MeshSplitter.h>
#include <platform/sdk/VideoPlayer.h>


using namespace actors_test;

namespace
{

// Counts the "Shatter" messages the pane sends itself (the splitter answers only the first).
class ShatterCounter : public Behaviour
{
public:
    // The count is shared by all instances and survives from one test to the next, so it has to be
    // zeroed before each measurement.
    static inline int count = 0;
    void Awake() override
    {
        RegisterMessage("Shatter", [](const MessageArg&) { ++count; });
    }
};

// A mesh's faces as their normals, in drawing order: each face's corners are consecutive and share the
// face's normal.
std::vector<Vector3> FaceNormals(const std::vector<Vector3>& aNormals)
{
    // Each normal is compared only with the last one kept, so a run of equal normals counts as one
    // face, while a normal that returns later counts again. Two neighbouring faces with the same
    // normal would merge, which does not happen on a convex solid whose faces lie in different
    // planes.
    std::vector<Vector3> out;
    for (const Vector3& n : aNormals)
        if (out.empty() || glm::length(out.back() - n) > 1e-3f)
            out.push_back(n);
    return out;
}

// The fragment's mesh as built from the hull of its collider's points: each face fanned, normals recalculated.
std::vector<Vector3> HullFaceNormals(const MeshCollider& aHull)
{
    // Each face gets its own copies of its corners. With corners shared between faces, the
    // recalculated normals would be averaged across the edges and the faces could no longer be
    // told apart.
    const ConvexSolid solid = ConvexSolid::Hull(aHull.vertices);
    std::vector<Vector3> vertices;
    std::vector<std::uint32_t> triangles;
    for (const auto& face : solid.faces)
    {
        // The index of the face's first corner has to be taken before its corners are appended.
        const auto first = static_cast<std::uint32_t>(vertices.size());
        vertices.insert(vertices.end(), face.begin(), face.end());
        // A face of n corners gives n - 2 triangles around its first one: a quad starting at 8
        // becomes (8, 9, 10) and (8, 10, 11). Writing i + 1 < size instead of i < size - 1 keeps
        // the unsigned arithmetic from wrapping on an empty face.
        for (std::uint32_t i = 1; i + 1 < face.size(); ++i)
            triangles.insert(triangles.end(), {first, first + i, first + i + 1});
    }
    Mesh mesh;
    mesh.SetVertices(std::move(vertices));
    mesh.SetTriangles(std::move(triangles));
    mesh.RecalculateNormals();
    return FaceNormals(mesh.normals());
}

// The fixture sets up a stage, a pane and a ball that never really meets it: contacts are made up
// by Hit and passed straight to the glass, so a test controls impulse and speed exactly. Engine
// frames still run between the hits, because age, delay and the splitting depend on time. Results
// are read from the static message count, the recorded sound names and the fragments found in the
// scene.
class Glass : public ActorsFixture
{
protected:
    // The base set-up comes first because the registry used here belongs to it.
    void SetUp() override
    {
        ActorsFixture::SetUp();
        RegisterSdkComponents(_registry);
        _registry.Register<ShatterCounter>("ShatterCounter");
        ShatterCounter::count = 0;
        _sounds = &InstallSounds();
        GameObject* stage = GameObject::Create("Stage");
        GameObject::Create("Dynamic", &stage->transform())->AddComponent<DynamicObjectController>();
        stage->AddComponent<ManagerControllers>();
        _hitter = GameObject::Create("Ball");
        // The ball is kinematic and hangs at y = 3, clear of the pane, whose top is at y = 1.5, so
        // physics adds no contacts of its own.
        _hitter->transform().SetPosition({0.0f, 3.0f, 0.0f});
        _hitter->AddComponent<SphereCollider>();
        _hitter->AddComponent<Rigidbody>()->SetIsKinematic(true);
    }

    // The pane is kinematic so that it hangs still while a test waits for its cooldown. A break
    // needs an impulse above 1 or a speed above 5; the test cases lie just on either side of these
    // values.
    GlassObjects* MakePane()
    {
        GameObject* pane = GameObject::Create("Glass");
        pane->transform().SetPosition({0.0f, 1.0f, 0.0f});
        pane->transform().SetLocalScale({2.0f, 1.0f, 0.1f});
        pane->AddComponent<BoxCollider>();
        pane->AddComponent<Rigidbody>()->SetIsKinematic(true);
        pane->AddComponent<MeshRenderer>();
        pane->AddComponent<MeshSplitter>()->pieces = 8;
        pane->AddComponent<ShatterCounter>();
        auto* glass = pane->AddComponent<GlassObjects>();
        glass->SetAllowCollision(true);
        glass->breakImpuls = 1.0f;
        glass->breakVelocity = 5.0f;
        return glass;
    }

    // A contact report from the ball with the given impulse and relative speed.
    void Hit(GlassObjects& aGlass, float aImpulse, float aSpeed)
    {
        ContactPoint point;
        // The point lies on the pane, which reaches 1 unit to each side and 0.5 up and down from
        // its centre.
        point.point = aGlass.transform().position() + Vector3(0.3f, 0.2f, 0.0f);
        point.thisCollider = aGlass.GetComponent<Collider>();
        point.otherCollider = _hitter->GetComponent<Collider>();
        Collision c = ContactFrom(*_hitter, 0.0f);
        c.thisCollider = point.thisCollider;
        c.impulse = Vector3(0.0f, aImpulse, 0.0f);
        c.relativeVelocity = Vector3(0.0f, -aSpeed, 0.0f);
        // The span refers to the local contact point, so the report is valid only until this
        // method returns.
        c.contacts = std::span<const ContactPoint>(&point, 1);
        aGlass.OnCollisionStay(c);
    }

    // Pieces carry the glass component just as a whole pane does; LockSound is what tells them
    // apart.
    std::vector<GameObject*> Fragments() const
    {
        std::vector<GameObject*> out;
        for (GlassObjects* glass : _engine->FindObjectsOfType<GlassObjects>())
            if (glass->LockSound)
                out.push_back(&glass->gameObject());
        return out;
    }

    int GlassSounds() const
    {
        int n = 0;
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // the prefix; the result adds 0 or 1. The total covers the whole test, which is why
        // callers compare two readings.
        for (const std::string& name : _sounds->played)
            n += name.rfind("Steklo_", 0) == 0;
        return n;
    }

    RecordingSounds* _sounds = nullptr;
    GameObject* _hitter = nullptr;
};

TEST_F(Glass, BreaksJustAboveEitherThresholdOnlyAfterTheCooldown)
{
    struct Case
    {
        const char* name;
        // How many seconds the pane has existed when it is hit; 0.4 and 0.6 lie on either side of
        // the cooldown.
        float age;
        float impulse;
        float speed;
        bool breaks;
    };
    const Case cases[] = {
        {"impulse just below, speed just below", 0.6f, 0.99f, 4.99f, false},
        {"impulse just above", 0.6f, 1.01f, 0.0f, true},
        {"speed just above", 0.6f, 0.0f, 5.01f, true},
        {"hard hit within the cooldown", 0.4f, 50.0f, 50.0f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GlassObjects* glass = MakePane();
        // The glass pointer is no longer usable once the pane has broken, so its survival is
        // checked through this reference.
        const Ref<GameObject> pane(&glass->gameObject());
        Run(c.age);
        ShatterCounter::count = 0;
        Hit(*glass, c.impulse, c.speed);
        Run(0.1f);
        EXPECT_EQ(ShatterCounter::count, c.breaks ? 1 : 0);
        EXPECT_EQ(!pane.IsAlive(), c.breaks);
        // Whatever is left of the case is removed, or the next pane would share its place with old
        // pieces and Fragments would return them too.
        if (pane.IsAlive())
            Object::Destroy(pane.Get());
        for (GameObject* fragment : Fragments())
            Object::Destroy(fragment);
        Run(0.3f); // past the sound cooldown
    }
}

TEST_F(Glass, AHitterWithZeroFactorsNeverBreaksIt)
{
    auto* exception = _hitter->AddComponent<GlassImpulsException>();
    exception->AddImpulsFoeff = 0.0f;
    exception->AddVelocityFoeff = 0.0f;
    GlassObjects* glass = MakePane();
    // The pane is older than the cooldown, so only the zero factors can hold back the break: 1000
    // * 0 stays below both thresholds.
    Run(1.0f);
    Hit(*glass, 1000.0f, 1000.0f);
    Run(0.2f);
    EXPECT_EQ(ShatterCounter::count, 0);
    EXPECT_TRUE(glass->AllowCollision());
}

TEST_F(Glass, ManyHardContactsBeforeTheDelayShatterItOnce)
{
    GlassObjects* glass = MakePane();
    glass->BreakDelay = 0.1f;
    // The box is on layer 0, the one layer this mask selects.
    glass->FragmentImpulsMask = 1u << 0;
    GameObject* box = GameObject::Create("Box");
    // The box spans x from 1 to 2 and so starts right at the pane's edge. It has no gravity, so
    // any speed to the right comes from the break.
    box->transform().SetPosition({1.5f, 1.0f, 0.0f});
    box->AddComponent<BoxCollider>();
    auto* boxBody = box->AddComponent<Rigidbody>();
    boxBody->SetUseGravity(false);
    Run(0.6f);
    const int soundsBefore = GlassSounds();
    // The five frames have to fit within the delay of 0.1 s, because the pane is gone after the
    // break and can't be hit any more.
    for (int i = 0; i < 5; ++i)
    {
        Hit(*glass, 10.0f, 10.0f); // five contact reports in the frames before the timer fires
        _engine->RunFrame(kFrame);
    }
    Run(0.5f);
    EXPECT_EQ(ShatterCounter::count, 1);
    EXPECT_EQ(GlassSounds() - soundsBefore, 1);
    const auto fragments = Fragments();
    EXPECT_EQ(fragments.size(), 8u) << "one set of pieces";
    EXPECT_GT(boxBody->velocity().x, 0.0f) << "a body on the mask beside the pane is pushed away";
}

TEST_F(Glass, FragmentsFallFreelyOnTheTakenLayerAndNeverBreakOrSoundAgain)
{
    GlassObjects* glass = MakePane();
    glass->gameObject().AddComponent<Traget>();
    Run(0.6f);
    // The impulse alone is enough; the speed is zero.
    Hit(*glass, 10.0f, 0.0f);
    Run(0.1f);
    const auto fragments = Fragments();
    ASSERT_EQ(fragments.size(), 8u);
    const float startY = fragments[0]->transform().position().y;
    const int sounds = GlassSounds();
    for (GameObject* fragment : fragments)
    {
        EXPECT_EQ(fragment->layer(), GlassObjects::kFragmentLayer);
        EXPECT_EQ(fragment->GetComponent<Traget>(), nullptr) << "no longer a target";
        // The pane itself was kinematic, so this has to be changed for each piece.
        EXPECT_FALSE(fragment->GetComponent<Rigidbody>()->isKinematic());
        ASSERT_NE(fragment->GetComponent<MeshRenderer>()->mesh(), nullptr) << "drawn as its own piece";
    }
    ShatterCounter::count = 0;
    // The wait is longer than the cooldown, so the hits below are not turned away merely because
    // the pieces are young.
    Run(0.6f);
    for (GameObject* fragment : fragments)
        Hit(*fragment->GetComponent<GlassObjects>(), 100.0f, 100.0f);
    Run(0.2f);
    EXPECT_EQ(ShatterCounter::count, 0);
    EXPECT_EQ(GlassSounds(), sounds);
    EXPECT_LT(fragments[0]->transform().position().y, startY - 0.5f) << "falls";
}

// The splitter hands each piece's faces to the glass, which draws them without building the hull again,
// as the hull of the piece's collider would be drawn: the same faces in the same order, each lit from the
// same side.
TEST_F(Glass, AFragmentIsDrawnAsTheHullOfItsCollider)
{
    GlassObjects* glass = MakePane();
    // The number of pieces is read when the pane splits, so it can still be changed here.
    glass->gameObject().GetComponent<MeshSplitter>()->pieces = 12;
    Run(0.6f);
    Hit(*glass, 10.0f, 0.0f);
    Run(0.1f);
    const auto fragments = Fragments();
    ASSERT_EQ(fragments.size(), 12u);
    for (GameObject* fragment : fragments)
    {
        SCOPED_TRACE(fragment->name());
        // This makes sure that the piece really was handed its faces, which is the path this test
        // is about.
        ASSERT_FALSE(fragment->GetComponent<MeshSplitter>()->PieceSolid().empty());
        const Mesh* mesh = fragment->GetComponent<MeshRenderer>()->mesh().get();
        ASSERT_NE(mesh, nullptr);
        const std::vector<Vector3> drawn = FaceNormals(mesh->normals());
        const std::vector<Vector3> hull = HullFaceNormals(*fragment->GetComponent<MeshCollider>());
        // The loop below indexes both lists with one counter, so it must not start if their sizes
        // differ.
        ASSERT_EQ(drawn.size(), hull.size());
        for (std::size_t i = 0; i < drawn.size(); ++i)
            EXPECT_LT(glm::length(drawn[i] - hull[i]), 1e-3f) << "face " << i;
    }
}

} // namespace
