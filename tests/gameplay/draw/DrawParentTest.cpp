// Line containers: each launched line gets its own, the last line and then its container are cleared, and a
// location's lines at once.
#include "../support/LevelFixture.h"

#include "gameplay/draw/DrawParentController.h"

namespace gameplay_test
{
namespace
{

class DrawParentTest : public LevelFixture
{
protected:
    DrawController* draw = nullptr;
    DrawParentController* parents = nullptr;
    GameObject* location = nullptr;

    void Go()
    {
        draw = &AddDraw(3);
        parents = &AddUnderStage<DrawParentController>("DrawParents");
        location = GameObject::Create("Location 1", &stage->transform());
        BuildStage();
        draw->Activate();
        parents->Activate();
        parents->SetCurrentLocation(&location->transform());
        parents->CreateNewDrawParent(); // the first location became ready
        Frame();
    }
};

TEST_F(DrawParentTest, TheLastLineAndThenItsContainerAreCleared)
{
    Go();
    parents->ClearLastDraw(); // nothing launched yet: only the log line
    EXPECT_EQ(parents->DrawParentCount(), 1u);

    Transform* first = parents->DrawParentAt(0);
    Stroke({-2, 3}, {0, 3}, 4);
    ASSERT_EQ(parents->DrawParentCount(), 2u);
    EXPECT_EQ(draw->DrawParent.Get(), parents->DrawParentAt(1)) << "the next line goes to the new container";
    ASSERT_EQ(first->childCount(), 1); // the line's start point holds all its points
    const int points = first->GetChild(0)->childCount() + 1;
    EXPECT_GT(points, 5);

    Ref<Transform> line = first->GetChild(0);
    parents->ClearLastDraw();
    Frame(3);
    EXPECT_FALSE(line) << "the launched line is gone";
    ASSERT_EQ(parents->DrawParentCount(), 1u) << "and its container after it";
    EXPECT_EQ(parents->DrawParentAt(0), draw->DrawParent.Get()) << "the waiting container stays";
    EXPECT_EQ(parents->DrawParentAt(0)->childCount(), 0);
    // The next line still gets drawn into it.
    Stroke({1, 3}, {3, 3}, 4);
    EXPECT_EQ(parents->DrawParentCount(), 2u);
    EXPECT_EQ(parents->DrawParentAt(0)->childCount(), 1);
}

TEST_F(DrawParentTest, ClearDrawEmptiesTheLocationsContainersAtOnce)
{
    Go();
    Stroke({-2, 3}, {0, 3}, 4);
    Stroke({1, 3}, {3, 3}, 4);
    GameObject* other = GameObject::Create("Location 2", &stage->transform());
    parents->ClearDraw(&other->transform(), "test");
    Frame();
    EXPECT_EQ(parents->DrawParentAt(0)->childCount(), 1) << "another location's lines stay";
    parents->ClearDraw(&location->transform(), "test");
    Frame();
    for (size_t i = 0; i < parents->DrawParentCount(); ++i)
        EXPECT_EQ(parents->DrawParentAt(i)->childCount(), 0);
    EXPECT_EQ(parents->DrawParentCount(), 3u) << "the containers stay, empty";
}

} // namespace
} // namespace gameplay_test
