// Convex breaking: the pieces tile the solid (volumes add up, no sliver), the same seed breaks the same
// way, and the splitter turns them into bodies with their own hulls and shares of the mass.
#include "SdkFixture.h"

#include <platform/core/Engine.h>
#include <platform/core/GameObject.h>
#include <platform/data/ComponentRegistry.h>
#include <platform/physics/Collider.h>
#include <platform/physics/PhysicsWorld.h>
#include <platform/physics/Rigidbody.h>
#include <platform/sdk/ConvexSplit.h>
#include <platform/sdk/MeshSplitter.h>
#include <platform/sdk/Sdk.h>
#include <platform/sdk/VideoPlayer.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace platform;

namespace
{

// Breaks solids directly with SplitConvex first, then through a MeshSplitter component in a
// running engine. The geometry tests loop over a table of solids, hit points and piece counts, and
// compare the pieces with the whole or with hulls rebuilt from their corners. The component test
// sends a Shatter message, runs one frame and reads the pieces from a list that the PostSplit
// handler filled. Sink reaches that list through a static pointer, so the pointer has to be set
// before the frame runs. Tolerances on volume are mostly fractions of the whole solid, so they
// hold for a thin pane as well as a cube.
struct SplitCase
{
    const char* name;
    ConvexSolid solid;
    Vector3 point;
    // An upper limit: the tiling test accepts fewer pieces, but at least two.
    int count;
};

// Six corners on the axes, giving eight slanted faces and a volume of 4/3, so that cutting is also
// tried on a solid that is not a box.
std::vector<Vector3> Octahedron()
{
    return {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
}

// Equal volume stands in for a tiling check: a gap alone would make the sum too small, an overlap
// alone too large. The hit may lie inside the solid, on its corner or outside it.
TEST(ConvexSplitTest, PiecesTileTheSolidWithoutSliversAndAreConvex)
{
    const SplitCase cases[] = {
        {"pane", ConvexSolid::Box({-2, -1, -0.05f}, {2, 1, 0.05f}), {0.5f, 0.2f, 0.0f}, 12},
        {"cube", ConvexSolid::Box({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}), {0.1f, 0.1f, 0.1f}, 8},
        {"hit on the edge", ConvexSolid::Box({0, 0, 0}, {3, 2, 0.1f}), {3.0f, 2.0f, 0.1f}, 12},
        {"hit outside", ConvexSolid::Box({0, 0, 0}, {1, 1, 1}), {5.0f, -3.0f, 0.5f}, 6},
        {"octahedron", ConvexSolid::Hull(Octahedron()), {0.2f, 0.0f, 0.1f}, 10},
        {"two", ConvexSolid::Box({0, 0, 0}, {1, 1, 0.2f}), {0.5f, 0.5f, 0.1f}, 2},
    };
    for (const SplitCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const float whole = c.solid.Volume();
        // Stops here on zero volume, since every tolerance below is a fraction of it.
        ASSERT_GT(whole, 0.0f);
        const auto pieces = SplitConvex(c.solid, c.point, c.count, 7);
        // A single uncut piece would pass the volume sum, so the count has to show that a cut was
        // made.
        ASSERT_GE(pieces.size(), 2u);
        EXPECT_LE(pieces.size(), static_cast<std::size_t>(c.count));
        float sum = 0.0f;
        for (const ConvexPiece& piece : pieces)
        {
            // Four corners are the fewest that can enclose a volume.
            EXPECT_GE(piece.solid.Vertices().size(), 4u);
            // For the pane the whole is 4 * 2 * 0.1 = 0.8, so a piece must exceed 0.004, while an
            // even twelfth would be about 0.067.
            EXPECT_GT(piece.volume, whole * 0.005f) << "a sliver";
            // The stored volume must agree with the one worked out afresh from the piece's faces.
            EXPECT_NEAR(piece.volume, piece.solid.Volume(), whole * 1e-5f);
            EXPECT_TRUE(c.solid.Contains(piece.centroid));
            EXPECT_TRUE(piece.solid.Contains(piece.centroid));
            // The hull of a piece's corners is the piece: it is convex.
            EXPECT_NEAR(ConvexSolid::Hull(piece.solid.Vertices()).Volume(), piece.volume, whole * 1e-3f);
            sum += piece.volume;
        }
        EXPECT_NEAR(sum, whole, whole * 1e-3f);
    }
}

// Newell's normal: the direction a face's winding gives it, as long as its area (twice the area).
Vector3 Winding(const std::vector<Vector3>& aFace)
{
    Vector3 n(0.0f);
    // The modulo pairs the last corner with the first and closes the loop. For the unit square
    // (0,0), (1,0), (1,1), (0,1) the four products add up to (0,0,2): twice the area, pointing to
    // the side from which the corners run counter-clockwise.
    for (std::size_t i = 0; i < aFace.size(); ++i)
        n += glm::cross(aFace[i], aFace[(i + 1) % aFace.size()]);
    return n;
}

// A piece handed on as its own hull: the faces Hull would build from its corners (as a collider holds
// them, centred on the piece), in the same order and winding, with the same corners. Faces under a
// thousandth of the surface are left out: Hull leaves slivers of its starting box and skips faces whose
// sides are under a hundredth of the piece, both far below a pixel.
TEST(ConvexSplitTest, APieceAsTheHullOfItsCornersHasTheHullsFacesInItsOrder)
{
    const SplitCase cases[] = {
        {"pane", ConvexSolid::Box({-1.0f, -0.125f, -0.6f}, {1.0f, 0.125f, 0.6f}), {0.3f, 0.1f, 0.2f}, 12},
        {"cube", ConvexSolid::Box({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}), {0.1f, 0.1f, 0.1f}, 8},
        {"octahedron", ConvexSolid::Hull(Octahedron()), {0.2f, 0.0f, 0.1f}, 10},
    };
    for (const SplitCase& c : cases)
        for (std::uint32_t seed : {1u, 5u})
        {
            SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
            for (ConvexPiece& piece : SplitConvex(c.solid, c.point, c.count, seed))
            {
                // Moves the centroid to the origin. This must come before the corners are read, or
                // they would still be in the solid's space.
                for (auto& face : piece.solid.faces)
                    for (Vector3& v : face)
                        v -= piece.centroid;
                const std::vector<Vector3> corners = piece.solid.Vertices();
                // Twice the real surface, as Winding gives twice each area. The filter below
                // compares it with another doubled area, so the factor cancels out.
                float surface = 0.0f;
                for (const auto& face : piece.solid.faces)
                    surface += glm::length(Winding(face));
                // Takes the solid by value so that faces can be moved out of a copy. The order of
                // the faces that stay is kept, and the comparison by index below depends on it.
                auto visible = [&](ConvexSolid aSolid) {
                    std::vector<std::vector<Vector3>> out;
                    for (auto& face : aSolid.faces)
                        if (glm::length(Winding(face)) > surface * 1e-3f)
                            out.push_back(std::move(face));
                    return out;
                };
                const auto handed = visible(piece.solid.AsHullOf(corners));
                const auto hull = visible(ConvexSolid::Hull(corners));
                // The loop indexes both lists with the hull's count, so a mismatch has to end the
                // test here.
                ASSERT_EQ(handed.size(), hull.size());
                for (std::size_t f = 0; f < hull.size(); ++f)
                {
                    // A cosine of 0.9999 allows about 0.8 degrees. A face wound the other way
                    // would give about -1. The filter has already dropped faces with almost no
                    // area, whose normals could not be normalized.
                    EXPECT_GT(glm::dot(glm::normalize(Winding(handed[f])), glm::normalize(Winding(hull[f]))), 0.9999f)
                        << "face " << f;
                    // Corners are matched by position, not index, since the two loops may start at
                    // different corners.
                    for (const Vector3& v : handed[f])
                        EXPECT_TRUE(std::any_of(hull[f].begin(), hull[f].end(),
                                                [&](const Vector3& w) { return glm::length(v - w) < 1e-4f; }))
                            << "face " << f;
                }
            }
        }
}

TEST(ConvexSplitTest, TheSameSeedBreaksTheSameWayAndAnotherSeedDifferently)
{
    const ConvexSolid pane = ConvexSolid::Box({-2, -1, -0.05f}, {2, 1, 0.05f});
    const auto a = SplitConvex(pane, {0.3f, 0.1f, 0.0f}, 12, 42);
    const auto b = SplitConvex(pane, {0.3f, 0.1f, 0.0f}, 12, 42);
    const auto c = SplitConvex(pane, {0.3f, 0.1f, 0.0f}, 12, 43);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        // Compared without a tolerance: the same seed has to repeat the very same numbers.
        EXPECT_EQ(a[i].centroid, b[i].centroid);
        EXPECT_EQ(a[i].volume, b[i].volume);
    }
    EXPECT_EQ(a.size(), 12u) << "a pane has room for twelve pieces";
    // A different count already settles it and skips the loop, so c is never read past its end.
    bool differs = a.size() != c.size();
    for (std::size_t i = 0; !differs && i < a.size(); ++i)
        differs = a[i].centroid != c[i].centroid;
    EXPECT_TRUE(differs);
    // The first piece is the hit's (the hit lies on its first crack, so on the piece's face).
    EXPECT_TRUE(a[0].solid.Contains({0.3f, 0.1f, 0.0f}, -1e-4f));
}

TEST(ConvexSplitTest, DegenerateInputGivesNothingOrOnePiece)
{
    EXPECT_TRUE(ConvexSolid::Hull({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}).empty()) << "flat";
    EXPECT_TRUE(ConvexSolid::Hull({{0, 0, 0}, {1, 0, 0}}).empty());
    EXPECT_TRUE(SplitConvex(ConvexSolid{}, {0, 0, 0}, 12, 1).empty());
    const ConvexSolid cube = ConvexSolid::Box({0, 0, 0}, {1, 1, 1});
    // A hit that is not a number must not spoil the result: with one piece asked for, the unit
    // cube comes back whole.
    const auto one = SplitConvex(cube, {NAN, 0, 0}, 1, 1);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_NEAR(one[0].volume, 1.0f, 1e-4f);
}

class ConvexSplitterTest : public SdkTest
{
protected:
    void SetUp() override
    {
        SdkTest::SetUp();
        RegisterSdkComponents(_registry);
        RegisterPhysicsComponents(_registry);
        // Points at a member of this fixture, so TearDown has to clear it before the fixture goes
        // away.
        ComponentRegistry::SetCurrent(&_registry);
        _engine = std::make_unique<Engine>();
        InstallPhysics(*_engine);
    }
    void TearDown() override
    {
        // The engine goes first, while the registry is still current.
        _engine.reset();
        ComponentRegistry::SetCurrent(nullptr);
        SdkTest::TearDown();
    }
    ComponentRegistry _registry;
    std::unique_ptr<Engine> _engine;
};

class Sink : public Behaviour
{
public:
    // Set by the test to a list of its own, which outlives the broken object. The handler writes
    // through it, so it must be set before PostSplit arrives.
    static inline std::vector<Ref<GameObject>>* pieces = nullptr;
    void Awake() override
    {
        RegisterMessage("PostSplit",
                        [](const MessageArg& aArg)
                        {
                            // Gives null when the message carries another type, and the list then
                            // stays as it was.
                            if (const auto* got = std::get_if<std::vector<Ref<GameObject>>>(&aArg))
                                *pieces = *got;
                        });
    }
};

TEST_F(ConvexSplitterTest, PiecesAreBodiesWithTheirOwnHullsAndTheirShareOfTheMass)
{
    std::vector<Ref<GameObject>> got;
    Sink::pieces = &got;
    GameObject* glass = GameObject::Create("Glass");
    glass->transform().SetPosition({1.0f, 2.0f, 0.0f});
    glass->transform().SetLocalScale({3.0f, 2.0f, 0.1f});
    glass->AddComponent<BoxCollider>();
    auto* body = glass->AddComponent<Rigidbody>();
    body->SetMass(6.0f);
    body->SetIsKinematic(true); // the pieces stay where they were cut
    auto* splitter = glass->AddComponent<MeshSplitter>();
    splitter->pieces = 12;
    splitter->seed = 3;
    glass->AddComponent<Sink>();

    // The hit is in world space. Less the position and divided by the scale it is about (0.17,
    // 0.1, 0) in the pane, so it falls inside the box.
    glass->SendMessage("Shatter", Vector3(1.5f, 2.2f, 0.0f));
    _engine->RunFrame(0.1f);
    ASSERT_GE(got.size(), 8u);
    float mass = 0.0f;
    float volume = 0.0f;
    for (const Ref<GameObject>& piece : got)
    {
        ASSERT_TRUE(piece.IsAlive());
        // Looks up by the base class, so a BoxCollider left over from the copy would be counted
        // too.
        const auto colliders = piece->GetComponents<Collider>();
        ASSERT_EQ(colliders.size(), 1u) << "the box is replaced by the piece's hull";
        const auto* hull = dynamic_cast<const MeshCollider*>(colliders[0]);
        ASSERT_NE(hull, nullptr);
        EXPECT_TRUE(hull->convex);
        const ConvexSolid solid = ConvexSolid::Hull(hull->vertices);
        EXPECT_NEAR(glm::length(solid.Centroid()), 0.0f, 1e-3f) << "the piece's origin is its centre";
        volume += solid.Volume();
        // Back in the pane's space the piece lies inside the unit box.
        const Vector3 local = (piece->transform().position() - Vector3(1.0f, 2.0f, 0.0f)) / Vector3(3, 2, 0.1f);
        // The glass is not rotated, so undoing its position and scale is enough to get back to its
        // local space.
        const Vector3 away = glm::abs(local);
        EXPECT_LE(std::max({away.x, away.y, away.z}), 0.5f + 1e-4f);
        mass += piece->GetComponent<Rigidbody>()->mass();
        ASSERT_NE(piece->GetComponent<MeshSplitter>(), nullptr);
    }
    // Hull corners are in unscaled local space, so the volumes add up to the unit box, not to the
    // scaled 3 * 2 * 0.1 = 0.6.
    EXPECT_NEAR(volume, 1.0f, 1e-3f);
    EXPECT_NEAR(mass, 6.0f, 1e-3f);
}

} // namespace
