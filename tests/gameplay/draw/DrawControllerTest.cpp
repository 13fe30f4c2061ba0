// Drawing on a fixture level with a scripted pointer: spacing, refusals, merge, launch, and the faults
// of the stroke's end, the clearing and the held button.
#include "tests/support/GameStatics.h"
#include "../support/LevelFixture.h"

#include "gameplay/draw/DrawAreas.h"
#include "gameplay/draw/AreaDrawControllers.h"
#include "gameplay/draw/DrawPoint.h"
#include "gameplay/draw/LevelSettings.h"
#include "meta/widgets/BaseButton.h"

#include <platform/core/Log.h>
#include <platform/render/MeshRenderer.h>
#include <platform/render/SpriteRenderer.h>

#include <glm/geometric.hpp>

namespace gameplay_test
{
namespace
{

class DrawTest : public LevelFixture
{
protected:
    DrawController* draw = nullptr;
    int linesCreated = 0;
    int allLines = 0;

    void Build(int aDrawCount = 2)
    {
        draw = &AddDraw(aDrawCount);
        AddUnderStage<AreaDrawController>("AreaDraw");
        AddUnderStage<AreaNonDrawController>("AreaNonDraw");
    }
    void Go()
    {
        BuildStage();
        draw->Activate();
        draw->EventLineCreated.Subscribe([this] { ++linesCreated; });
        draw->EventAllLinesCreated.Subscribe([this] { ++allLines; });
        Frame();
    }
    // World positions of the current line's start point and entries.
    std::vector<Vector3> Placed() const
    {
        std::vector<Vector3> out;
        for (const auto& p : draw->CurDrawPointsList())
            out.push_back(p->transform().position());
        return out;
    }
    // A no-draw collider: a sample closer than its radius plus the overlap radius is refused.
    void AddRock(const Vector2& aAt, float aRadius)
    {
        GameObject* rock = GameObject::Create("Rock");
        rock->SetLayer(kNoDrawLayer);
        rock->transform().SetPosition({aAt.x, aAt.y, 0});
        rock->AddComponent<SphereCollider>()->SetRadius(aRadius);
    }
    Rigidbody* LastLineBody() const
    {
        DrawPoint* last = draw->LastDrawPoint();
        return last ? last->GetComponentInParent<Rigidbody>() : nullptr;
    }
};

TEST_F(DrawTest, PointsAreEvenlySpacedAndASlowPointerWaits)
{
    Build();
    Go();
    const float s = draw->MinInterval();
    ASSERT_FLOAT_EQ(s, 0.25f); // the next template's x-scale
    Press({-3, 0});
    MoveTo({-3 + s * 0.8f, 0}); // not yet farther than the spacing
    EXPECT_EQ(draw->LastDrawPoint(), nullptr);
    MoveTo({0, 0}); // a fast move: the whole segment in one frame
    const std::vector<Vector3> points = Placed();
    // The bridge sits on the start point; then one point every s from -3 + s on, while below the pointer.
    ASSERT_EQ(points.size(), 12u);
    EXPECT_NEAR(points[0].x, -3.0f, 1e-4f);
    for (size_t i = 1; i < points.size(); ++i)
        EXPECT_NEAR(points[i].x - points[i - 1].x, s, 1e-4f) << i;
    EXPECT_NEAR(points.back().x, -0.25f, 1e-4f); // the pointer itself falls on the spacing only by chance
    MoveTo({0.2f, 0});                         // 0.45 from the last point: one more at 0
    EXPECT_NEAR(Placed().back().x, 0.0f, 1e-4f);
}

TEST_F(DrawTest, LaunchMakesOneDynamicBodyWithTheMassRule)
{
    Build(2);
    Go();
    struct Case
    {
        Vector2 from, to;
        float mass;
    };
    // 1 next point after the bridge: 2 entries, mass 2; a long line is capped at 30.
    const Case cases[] = {{{-1, 3}, {-0.7f, 3}, 2.0f}, {{-5, 0}, {5, 0}, 30.0f}};
    int line = 0;
    for (const Case& c : cases)
    {
        Stroke(c.from, c.to, 1, false);
        const size_t entries = draw->CurDrawPointsList().size();
        Release();
        Rigidbody* body = LastLineBody();
        ASSERT_NE(body, nullptr);
        EXPECT_FALSE(body->isKinematic());
        EXPECT_EQ(body->collisionDetectionMode(), CollisionDetectionMode::ContinuousDynamic);
        EXPECT_FLOAT_EQ(body->mass(), c.mass) << entries << " entries";
        // Every point of the line is part of the body, with its collider on.
        for (const auto& p : draw->CurDrawPointsList())
        {
            EXPECT_EQ(p->GetComponentInParent<Rigidbody>(), body);
            EXPECT_TRUE(p->GetComponent<Collider>()->enabled());
        }
        EXPECT_EQ(linesCreated, ++line);
    }
    EXPECT_EQ(draw->DrawCount, 0);
    EXPECT_EQ(allLines, 1);
    EXPECT_FALSE(draw->GetAllowlDraw());
    // The lines fall.
    const float y = LastLineBody()->position().y;
    Seconds(0.3f);
    EXPECT_LT(LastLineBody()->position().y, y - 0.1f);
}

TEST_F(DrawTest, AStartPointAloneNeverLaunches)
{
    Build(1);
    Go();
    AddRock({0.45f, 0}, 0.2f);
    Press({0, 0});
    MoveTo({0.3f, 0}); // the start point, then the next sample is refused
    ASSERT_NE(draw->LastDrawPoint(), nullptr);
    EXPECT_TRUE(draw->CurDrawPointsList().empty());
    const Vector3 at = draw->LastDrawPoint()->transform().position();
    Release();
    Seconds(0.5f);
    EXPECT_EQ(linesCreated, 0);
    EXPECT_EQ(draw->DrawCount, 1);
    EXPECT_TRUE(draw->HasStartDrawing());
    // The lone start point stays where it was placed.
    EXPECT_NEAR(glm::distance(draw->PullFirstDrawPoints()[0]->transform().position(), at), 0.0f, 1e-4f);
}

// On a phone only the first finger draws: a second one neither starts a stroke nor breaks the one held, and
// it does not take over when the first lifts.
TEST_F(DrawTest, OnlyTheFirstFingerDraws)
{
    Build(3); // a line to spare, so a stroke of the second finger could be drawn
    Go();
    auto finger = [this](InputEvent::Type aType, std::int64_t aId, const Vector2& aWorld) {
        InputEvent e;
        e.type = aType;
        e.pointerId = aId;
        e.position = Screen(aWorld);
        Input::State().Queue(e);
        Frame();
    };
    using T = InputEvent::Type;
    finger(T::PointerDown, 0, {-3, 0});
    finger(T::PointerMove, 0, {-1.5f, 0});
    finger(T::PointerDown, 1, {2, 4});
    finger(T::PointerMove, 1, {3, 4});
    finger(T::PointerMove, 0, {0, 0});
    finger(T::PointerUp, 1, {3, 4});
    EXPECT_EQ(linesCreated, 0) << "the second finger's release ended the stroke";
    finger(T::PointerMove, 0, {1.5f, 0});
    const std::vector<Vector3> points = Placed();
    ASSERT_FALSE(points.empty());
    for (const Vector3& p : points)
        EXPECT_NEAR(p.y, 0.0f, 1e-3f) << "a point of the second finger's path";
    EXPECT_NEAR(points.back().x, 1.5f, 0.26f);
    finger(T::PointerUp, 0, {1.5f, 0});
    EXPECT_EQ(linesCreated, 1);

    // The other order: the first finger lifts while the second is held and moving; no second stroke.
    finger(T::PointerDown, 0, {-3, -3});
    finger(T::PointerDown, 1, {-3, 3});
    finger(T::PointerMove, 0, {-1, -3});
    finger(T::PointerUp, 0, {-1, -3});
    EXPECT_EQ(linesCreated, 2);
    finger(T::PointerMove, 1, {0, 3});
    finger(T::PointerMove, 1, {3, 3});
    finger(T::PointerUp, 1, {3, 3});
    Frame(3);
    EXPECT_EQ(linesCreated, 2) << "the second finger drew once the first had lifted";
    EXPECT_EQ(draw->DrawCount, 1);
}

TEST_F(DrawTest, RefusedAreasAndCollidersStopTheStroke)
{
    Build(3);
    // A refused rectangle from x = -1 to 1 and a no-draw collider around x = 3.
    GameObject* refused = GameObject::Create("NoDrawBox", &stage->transform());
    refused->AddComponent<MeshRenderer>()->SetPrimitive(PrimitiveType::Cube);
    refused->transform().SetLocalScale({2, 2, 1});
    refused->AddComponent<AreaNonDraw>();
    GameObject* rock = GameObject::Create("Rock", &stage->transform());
    rock->SetLayer(kNoDrawLayer);
    rock->transform().SetPosition({3, 4, 0});
    rock->AddComponent<SphereCollider>()->SetRadius(0.5f);
    Go();

    // Across the refused rectangle: placing stops before x = -1 and does not resume behind it.
    Stroke({-3, 0}, {3, 0}, 6, false);
    for (const Vector3& p : Placed())
        EXPECT_LE(p.x, -1.0f) << p.x;
    EXPECT_NEAR(Placed().back().x, -1.0f - 0.25f, 0.26f);
    Release();

    // Starting inside the refused area: the first accepted sample becomes the start point.
    Stroke({0, 0.5f}, {-2.5f, 0.5f}, 1, false);
    ASSERT_FALSE(Placed().empty());
    EXPECT_LE(Placed().front().x, -1.0f); // the edge itself is outside: the tests are strict
    EXPECT_GT(Placed().front().x, -1.3f);
    Release();

    // Up to the collider: no point closer than the overlap radius plus its own radius.
    Stroke({1.5f, 4}, {4.5f, 4}, 3, false);
    for (const Vector3& p : Placed())
        EXPECT_LT(p.x, 3.0f - 0.5f) << p.x;
    Release();
}

TEST_F(DrawTest, AStrokeTouchingALineMergesIntoItsBody)
{
    Build(2);
    GameObject* shelf = GameObject::Create("Shelf", &stage->transform());
    shelf->transform().SetPosition({0, -1, 0});
    shelf->AddComponent<BoxCollider>()->SetSize({8, 0.5f, 4});
    Go();
    Stroke({-2, 0}, {2, 0}, 4);
    Rigidbody* first = LastLineBody();
    ASSERT_NE(first, nullptr);
    Seconds(1.0f); // it settles on the shelf

    // The second stroke starts on the first line and goes up.
    const Vector3 on = first->transform().position();
    Stroke({on.x, on.y}, {on.x, on.y + 2}, 4, false);
    EXPECT_TRUE(first->isKinematic()) << "the touched line holds still while the stroke goes on";
    const size_t entries = draw->CurDrawPointsList().size();
    Release();
    EXPECT_EQ(LastLineBody(), first);
    EXPECT_FALSE(first->isKinematic());
    EXPECT_FLOAT_EQ(first->mass(), static_cast<float>(entries));
    // The second stroke's start point gave up its own body.
    EXPECT_EQ(draw->PullFirstDrawPoints()[1]->GetComponent<Rigidbody>(), nullptr);
}

// A stroke that merged and ended before its second point gives the earlier line back as it was.
TEST_F(DrawTest, AMergedStrokeWithoutASecondPointLeavesTheLineDynamic)
{
    Build(2);
    Go();
    Stroke({-2, 5}, {2, 5}, 4);
    Rigidbody* first = LastLineBody();
    ASSERT_FALSE(first->isKinematic());
    const Vector3 on = first->transform().position();
    AddRock({on.x + 0.45f, on.y + 0.3f}, 0.3f);
    Press({on.x, on.y});
    MoveTo({on.x + 0.3f, on.y}); // the start point on the falling line; the next sample is refused
    ASSERT_TRUE(draw->CurDrawPointsList().empty());
    ASSERT_TRUE(first->isKinematic());
    Release();
    EXPECT_FALSE(first->isKinematic());
    const float y = first->position().y;
    Seconds(0.3f);
    EXPECT_LT(first->position().y, y - 0.1f) << "the line is never left frozen in mid-air";
    EXPECT_EQ(draw->DrawCount, 1);
}

// Clear destroys what strokes placed; the points made in advance stay for the next strokes.
TEST_F(DrawTest, ClearDestroysOnlyPlacedPoints)
{
    Build(2);
    Go();
    const size_t pooled = draw->PullDrawPoints().size() + draw->PullFirstDrawPoints().size();
    ASSERT_EQ(draw->DrawParent->childCount(), static_cast<int>(pooled));
    Stroke({-2, 3}, {-1, 3}, 2, false);
    const size_t used = draw->CurDrawPointsList().size();
    Release();
    draw->Clear();
    Frame();
    int alive = 0;
    for (const auto& p : draw->PullDrawPoints())
        alive += p ? 1 : 0;
    EXPECT_EQ(alive, static_cast<int>(draw->PullDrawPoints().size() - used));
    EXPECT_TRUE(draw->PullFirstDrawPoints()[1]);
    // The next stroke still draws from the pool.
    Stroke({1, 3}, {2, 3}, 2, false);
    EXPECT_EQ(draw->CurDrawPointsList().size(), used);
}

// A button hidden while held never sends its release: the pointer's own release clears the state.
TEST_F(DrawTest, ARawReleaseEndsAHeldButton)
{
    Build(1);
    Go();
    BaseButton::EventDown.Raise(); // a button held, then hidden: it never raises its Up
    Stroke({-1, 0}, {1, 0}, 2, false);
    EXPECT_EQ(draw->LastDrawPoint(), nullptr) << "no drawing while a button is held";
    Release();
    Stroke({-1, 0}, {1, 0}, 2);
    EXPECT_EQ(linesCreated, 1);
}

TEST_F(DrawTest, LevelSettingsOverrideOnlyWithPositiveValues)
{
    struct Case
    {
        int countDrawLines;
        float radiusFactor;
        int drawCount;
        float radius;
    };
    // The start template is 0.25 wide; the editor values are 1 line and a factor of 0.35.
    const Case cases[] = {{0, 0.0f, 1, 0.25f * 0.35f}, {-2, -1.0f, 1, 0.25f * 0.35f}, {3, 0.8f, 3, 0.25f * 0.8f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.countDrawLines);
        TearDown();
        SetUp();
        Build(1);
        LevelSettings& settings = AddUnderStage<LevelSettings>("Settings");
        settings.CountDrawLines = c.countDrawLines;
        settings.RadiusDrawOverlapFactor = c.radiusFactor;
        Go();
        EXPECT_EQ(draw->DrawCount, c.drawCount);
        EXPECT_NEAR(draw->RadiusOverlap(), c.radius, 1e-5f);
    }
}

TEST_F(DrawTest, PointsPastThePoolAreMadeOnDemandAndJoinTheLine)
{
    Build(1);
    draw->CountDrawPoints = 4;
    Go();
    ASSERT_EQ(draw->PullDrawPoints().size(), 4u);
    Stroke({-3, 2}, {0, 2}, 6, false);
    ASSERT_GT(draw->CurDrawPointsList().size(), 4u);
    Release();
    Rigidbody* body = LastLineBody();
    ASSERT_NE(body, nullptr);
    for (const auto& p : draw->CurDrawPointsList())
    {
        EXPECT_EQ(p->GetComponentInParent<Rigidbody>(), body);
        EXPECT_TRUE(p->GetComponent<Collider>()->enabled());
    }
}

TEST_F(DrawTest, TheSelectedPenGivesThePointsItsTemplates)
{
    ReadRecordsAgain();
    PurchaserDataLoader::Load(PurchaseId::RedDraw).HasSelected = true;
    Build(1);
    Go();
    ReadRecordsAgain();
    ASSERT_FALSE(draw->PullDrawPoints().empty());
    const Color red = draw->PullDrawPoints().front()->GetComponent<MeshRenderer>()->color;
    EXPECT_NEAR(red.r, 0xC8 / 255.0f, 0.01f);
    EXPECT_NEAR(red.g, 0x32 / 255.0f, 0.01f);
    EXPECT_FLOAT_EQ(draw->MinInterval(), 0.25f) << "the pen keeps the base point's size";
}

// Bad level values: a pool of two billion points aborted the start, a tiny spacing hung the first stroke.
// Each is one clear error and the editor default, and drawing still works.
TEST_F(DrawTest, ImpossibleDrawValuesAreRefusedAtTheStart)
{
    platform::LogCapture log(platform::LogLevel::Error);
    Build();
    draw->CountDrawPoints = 2'000'000'000;
    draw->CountFirstDrawPoints = -4;
    draw->IntervalFactor = 1e-9f;
    Go();
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 3u);
    EXPECT_TRUE(log.Contains("CountDrawPoints"));
    EXPECT_EQ(draw->CountDrawPoints, 200);
    EXPECT_EQ(draw->CountFirstDrawPoints, 5);
    EXPECT_FLOAT_EQ(draw->IntervalFactor, 1.0f);
    Stroke({-2, 3}, {2, 3}, 8, false);
    EXPECT_GT(draw->CurDrawPointsList().size(), 3u);
    EXPECT_LT(draw->CurDrawPointsList().size(), 60u);
    Release();
    EXPECT_EQ(linesCreated, 1);
}

} // namespace
} // namespace gameplay_test
