/*
 * Checks a camera's arithmetic without a drawing surface: world, viewport and screen points,
 * picking rays, a replaced view matrix and the choice of the main camera. The fixture fixes the
 * screen size first, because the expected pixel values and the aspect ratio come from it, and
 * gives each test its own engine. Cameras come from one helper that tags them as main camera
 * candidates. Round trips only show that two conversions undo each other, so a separate test pins
 * absolute values worked out by hand.
 */
#include "platform/core/Engine.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

using namespace platform;

namespace
{

// Compares axis by axis with non-fatal checks, so one failure still reports the other two axes.
void ExpectNear(const Vector3& aActual, const Vector3& aExpected, float aTolerance, const std::string& aWhat)
{
    EXPECT_NEAR(aActual.x, aExpected.x, aTolerance) << aWhat;
    EXPECT_NEAR(aActual.y, aExpected.y, aTolerance) << aWhat;
    EXPECT_NEAR(aActual.z, aExpected.z, aTolerance) << aWhat;
}

class CameraTest : public ::testing::Test
{
protected:
    // The screen size is static state that outlives a test. At 1080 x 1920 the centre is (540,
    // 960) and the aspect 0.5625, which the tests below rely on.
    void SetUp() override { Screen::SetSize(1080, 1920); }
    void TearDown() override { Screen::SetSize(540, 960); }

    // The returned reference points into the game object and dangles once that object is
    // destroyed.
    Camera& MakeCamera(const Vector3& aPosition, bool aOrthographic)
    {
        GameObject* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->transform().SetPosition(aPosition);
        Camera* camera = go->AddComponent<Camera>();
        camera->orthographic = aOrthographic;
        return *camera;
    }

    // GoogleTest builds a new fixture for each test, so the engine exists before SetUp and no test
    // inherits another's cameras.
    Engine _engine;
};

} // namespace

TEST_F(CameraTest, ScreenAndWorldRoundTrip)
{
    struct Case
    {
        const char* name;
        bool orthographic;
        Rect rect;
        Vector3 rotation; // euler degrees
    };
    const Case cases[] = {
        {"perspective", false, {0, 0, 1, 1}, {0, 0, 0}},
        {"orthographic", true, {0, 0, 1, 1}, {0, 0, 0}},
        {"perspective, half viewport", false, {0.5f, 0.25f, 0.5f, 0.5f}, {0, 0, 0}},
        {"perspective, tilted", false, {0, 0, 1, 1}, {20, -30, 5}},
        {"orthographic, tilted", true, {0, 0, 1, 1}, {-10, 15, 0}},
    };
    for (const Case& c : cases)
    {
        Camera& camera = MakeCamera({0, 1, -10}, c.orthographic);
        camera.rect = c.rect;
        camera.transform().SetEulerAngles(c.rotation);
        // The z of a screen or viewport point carries its depth, without which the way back to the
        // world would be ambiguous.
        for (const Vector3& world : {Vector3(0, 0, 0), Vector3(2.5f, -1.0f, 3.0f), Vector3(-4.0f, 6.0f, -2.0f)})
        {
            const Vector3 screen = camera.WorldToScreenPoint(world);
            ExpectNear(camera.ScreenToWorldPoint(screen), world, 1e-3f, std::string(c.name) + " world");
            const Vector3 viewport = camera.WorldToViewportPoint(world);
            ExpectNear(camera.ViewportToWorldPoint(viewport), world, 1e-3f, std::string(c.name) + " viewport");
            ExpectNear(camera.ViewportToScreenPoint(viewport), screen, 1e-2f, std::string(c.name) + " screen");
        }
        // Removed at once, so that tagged cameras do not pile up from case to case.
        Object::DestroyImmediate(&camera.gameObject());
    }
}

TEST_F(CameraTest, KnownProjections)
{
    Camera& camera = MakeCamera({0, 0, -10}, false);
    // The point the camera looks at is the screen's centre at its distance.
    ExpectNear(camera.WorldToScreenPoint({0, 0, 0}), {540, 960, 10}, 1e-3f, "centre");
    // A 60 degree vertical field: at distance 10 the top edge is 10 * tan(30) above the axis.
    const float top = 10.0f * std::tan(glm::radians(30.0f));
    ExpectNear(camera.WorldToViewportPoint({0, top, 0}), {0.5f, 1.0f, 10.0f}, 1e-4f, "top edge");
    // Screen to world at the camera's depth lands on z = 0, as the drawing code expects.
    const Vector3 p = camera.ScreenToWorldPoint({0, 0, 10});
    // The lower left corner at depth 10: y is -5.77, and x is -5.77 * 0.5625 = -3.25.
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
    EXPECT_NEAR(p.y, -top, 1e-3f);
    EXPECT_NEAR(p.x, -top * camera.aspect(), 1e-3f);
    EXPECT_NEAR(camera.aspect(), 1080.0f / 1920.0f, 1e-6f);

    Camera& ortho = MakeCamera({3, 2, -10}, true);
    ortho.orthographicSize = 4.0f;
    // The orthographic size is half the height: the top right corner is at y = 2 + 4 = 6 and x = 3
    // + 4 * 0.5625 = 5.25, and depth 10 from z = -10 gives z = 0.
    ExpectNear(ortho.ScreenToWorldPoint({1080, 1920, 10}), {3 + 4 * 1080.0f / 1920.0f, 6, 0}, 1e-4f, "ortho corner");
}

TEST_F(CameraTest, RayFromScreenPointPassesThroughTheWorldPoint)
{
    for (bool orthographic : {false, true})
    {
        Camera& camera = MakeCamera({1, 2, -8}, orthographic);
        camera.transform().SetEulerAngles({10, 5, 0});
        const Vector3 target(1.5f, -0.5f, 4.0f);
        const Ray ray = camera.ScreenPointToRay(camera.WorldToScreenPoint(target));
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        // Origin on the near plane, in front of the camera.
        EXPECT_NEAR(camera.WorldToViewportPoint(ray.origin).z, camera.nearClipPlane, 1e-3f);
        // With a unit direction, t is the distance along the ray to the point nearest the target.
        // That point equals the target only if the ray really passes through it.
        const float t = glm::dot(target - ray.origin, ray.direction);
        ExpectNear(ray.GetPoint(t), target, 1e-3f, orthographic ? "ortho ray" : "perspective ray");
        Object::DestroyImmediate(&camera.gameObject());
    }
}

TEST_F(CameraTest, OverriddenViewMatrixUntilReset)
{
    Camera& camera = MakeCamera({0, 0, -10}, false);
    const Matrix4x4 original = camera.worldToCameraMatrix();
    // The camera shake form: an offset pose with z flipped, times the transform's world-to-local.
    const Matrix4x4 shaken = glm::scale(glm::translate(Matrix4x4(1.0f), Vector3(0.5f, 0, 0)), Vector3(1, 1, -1)) *
                             camera.transform().worldToLocalMatrix();
    camera.SetWorldToCameraMatrix(shaken);
    EXPECT_TRUE(camera.HasCustomWorldToCameraMatrix());
    const Vector3 moved = camera.WorldToScreenPoint({0, 0, 0});
    // Half a unit at depth 10, where half the width is 3.25 units, is about 83 pixels to the
    // right; the check asks for just over one.
    EXPECT_GT(moved.x, 540.0f + 1.0f);
    // Moving the transform does not change an overridden matrix.
    camera.transform().SetPosition({5, 5, -10});
    EXPECT_EQ(camera.worldToCameraMatrix(), shaken);
    // Put back before the reset, since the matrix then follows the transform again and is compared
    // exactly with the first one.
    camera.transform().SetPosition({0, 0, -10});
    camera.ResetWorldToCameraMatrix();
    EXPECT_FALSE(camera.HasCustomWorldToCameraMatrix());
    EXPECT_EQ(camera.worldToCameraMatrix(), original);
    ExpectNear(camera.WorldToScreenPoint({0, 0, 0}), {540, 960, 10}, 1e-3f, "after reset");
}

TEST_F(CameraTest, MainCameraIsTheFirstEnabledTaggedOne)
{
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject* other = GameObject::Create("Other");
    Camera* untagged = other->AddComponent<Camera>();
    untagged->depth = 5;
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& first = MakeCamera({0, 0, -10}, false);
    Camera& second = MakeCamera({0, 0, -10}, false);
    second.depth = -1;
    // The second camera has the lower depth, yet the first stays main: depth does not decide this
    // choice.
    EXPECT_EQ(Camera::main(), &first);
    first.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &second);
    first.gameObject().SetActive(true);
    first.SetEnabled(true);
    // Enabling the first camera again does not give it its place back; it now queues behind the
    // second.
    EXPECT_EQ(Camera::main(), &second);
    const auto all = Camera::allCameras();
    ASSERT_EQ(all.size(), 3u);
    // This list, unlike the main camera, is ordered by depth: -1 comes first and 5 last.
    EXPECT_EQ(all.front(), &second);
    EXPECT_EQ(all.back(), untagged);
    Object::DestroyImmediate(&second.gameObject());
    EXPECT_EQ(Camera::main(), &first);
}
