// The area shapes: strict rectangle and circle tests on the renderer's world bounds, z ignored; a
// controller without areas allows everywhere (and shows its backdrops) or refuses nothing.
#include "../support/LevelFixture.h"

#include "gameplay/draw/AreaDrawControllers.h"
#include "gameplay/draw/DrawAreas.h"

#include <platform/render/SpriteRenderer.h>

namespace gameplay_test
{
namespace
{

class DrawAreasTest : public LevelFixture
{
};

TEST_F(DrawAreasTest, RectanglesAndCirclesAreStrictAndIgnoreZ)
{
    // A 4 x 2 sprite centred on (1, 1) at z = 3.
    GameObject* go = GameObject::Create("Area", &stage->transform());
    go->transform().SetPosition({1, 1, 3});
    go->AddComponent<SpriteRenderer>()->size = {4, 2};
    auto* area = go->AddComponent<AreaDraw>();
    BuildStage();
    struct Case
    {
        bool circle;
        Vector2 point;
        bool inside;
    };
    const Case cases[] = {
        {false, {1, 1}, true},     {false, {2.9f, 1.9f}, true}, {false, {3, 1}, false},
        {false, {1, 2}, false},    {false, {-1.1f, 1}, false},  {true, {1, 2.9f}, true},
        {true, {2.4f, 2.4f}, true}, {true, {3, 1}, false},      {true, {2.5f, 2.5f}, false},
    };
    for (const Case& c : cases)
    {
        area->Circle = c.circle;
        EXPECT_EQ(area->Contains(c.point), c.inside) << (c.circle ? "circle " : "rect ") << c.point.x << "," << c.point.y;
    }
}

TEST_F(DrawAreasTest, WithoutAreasDrawingIsAllowedEverywhereAndTheBackdropsShow)
{
    GameObject* backdrop = GameObject::Create("Backdrop", &stage->transform());
    backdrop->SetActive(false);
    auto& allowed = AddUnderStage<AreaDrawController>("Allowed");
    allowed.FullScreenNoteback = backdrop;
    auto& refused = AddUnderStage<AreaNonDrawController>("Refused");
    BuildStage();
    Frame();
    EXPECT_TRUE(allowed.GetInsideAreaDraw({100, -100}));
    EXPECT_FALSE(refused.GetInsideNonDrawArea({0, 0}));
    EXPECT_TRUE(backdrop->activeSelf());
}

} // namespace
} // namespace gameplay_test
