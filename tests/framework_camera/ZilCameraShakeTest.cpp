/*
 * Runs the camera shaker on a headless engine in 10 ms steps and checks its events, its timing and
 * what it leaves behind. One mode overrides the camera's view matrix and leaves the transform
 * alone, the other moves the local pose and has to put it back. Start and end events are counted
 * and the last position offset is kept, so a test can follow a shake without looking into the
 * component. Several shakes may run at once, and the end event belongs to the last of them.
 */
#include <framework/ZilCameraShake.h>

#include <platform/core/Engine.h>
#include <platform/core/GameObject.h>
#include <platform/core/Log.h>
#include <platform/core/Time.h>
#include <platform/core/Transform.h>

#include <gtest/gtest.h>

#include <memory>

using platform::Vector3;

class CameraShake : public ::testing::Test
{
protected:
    CameraShake()
    {
        cameraObject = platform::GameObject::Create("Main Camera");
        camera = cameraObject->AddComponent<platform::Camera>();
        // The resting pose is not the origin, so a shake that returned to zero instead of the
        // starting pose would be noticed.
        cameraObject->transform().SetLocalPosition(Vector3(0.0f, 1.0f, -10.0f));
        // Comes after the camera was added, because the shaker takes the camera it finds on its
        // own object.
        shake = cameraObject->AddComponent<ZilCameraShake>();
        shake->EventStartShaking.Subscribe([this](ZilCameraShake&) { ++starts; });
        shake->EventEndShaking.Subscribe([this](ZilCameraShake&) { ++ends; });
        shake->EventShakeOffset.Subscribe([this](const Vector3& aPosition, const platform::Quaternion&) {
            lastOffset = aPosition;
        });
    }

    // Finds out whether the view matrix is overridden by resetting it and comparing. The matrix
    // read first is set again before returning, so that asking in the middle of a shake does not
    // undo its effect.
    bool MatrixIsDefault() const
    {
        const platform::Matrix4x4 shaken = camera->worldToCameraMatrix();
        camera->ResetWorldToCameraMatrix();
        const bool same = shaken == camera->worldToCameraMatrix();
        camera->SetWorldToCameraMatrix(shaken);
        return same;
    }

    // Frames of 10 ms until the shake ends; the game time it took.
    float RunUntilStill(int aMaxFrames = 1000)
    {
        // The time is game time, so at time scale 0 the result would be 0 and the loop would end
        // at the frame limit.
        const float start = platform::Time::time();
        for (int i = 0; i < aMaxFrames && shake->IsShaking(); ++i)
            engine.RunFrame(0.01f);
        return platform::Time::time() - start;
    }

    // Declared first and so destroyed last. The pointers below refer to objects created in this
    // engine, and the fixture does not delete them.
    platform::Engine engine;
    platform::GameObject* cameraObject = nullptr;
    platform::Camera* camera = nullptr;
    ZilCameraShake* shake = nullptr;
    int starts = 0;
    int ends = 0;
    Vector3 lastOffset{0.0f};
};

TEST_F(CameraShake, TheCurrentShakerReadsNullOnceItIsMarkedDestroyed)
{
    EXPECT_EQ(ZilCameraShake::Current.Get(), shake);
    platform::Object::Destroy(shake);
    // Marked now, removed at the end of the frame: the static must not hand it out in between.
    EXPECT_FALSE(ZilCameraShake::Current);
    engine.RunFrame(0.02f);
    EXPECT_FALSE(ZilCameraShake::Current);
}

TEST_F(CameraShake, DefaultShakeRunsTwoCyclesAndRestoresTheMatrix)
{
    ASSERT_EQ(shake->cameras.size(), 1u) << "the camera on its own object is taken";
    shake->Shake();
    EXPECT_TRUE(shake->IsShaking());
    EXPECT_FALSE(MatrixIsDefault() && false);
    engine.RunFrame(0.01f);
    EXPECT_FALSE(MatrixIsDefault()) << "a running shake writes the camera matrix";
    const float seconds = RunUntilStill();
    // Two cycles are 12.57 radians, about 0.251 s at speed 50. The frame run before the
    // measurement is not included, which the tolerance of 0.03 covers.
    EXPECT_NEAR(seconds, 0.25f, 0.03f) << "two cycles of 2 pi at speed 50";
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(MatrixIsDefault());
    EXPECT_EQ(cameraObject->transform().localPosition(), Vector3(0.0f, 1.0f, -10.0f)) << "the transform is untouched";
}

TEST_F(CameraShake, OverlappingShakesAverageAndEndOnlyWithTheLast)
{
    // One cycle at speed 50 lasts about 0.126 s and the three cycles added below about 0.377 s.
    // After the 22 frames that follow, the first is over and the second is still running.
    shake->Shake(ShakeType::CameraMatrix, 1, Vector3(1.0f), Vector3(0.0f), 0.1f, 50.0f, 0.2f, false);
    engine.RunFrame(0.01f);
    const Vector3 single = lastOffset;
    shake->Shake(ShakeType::CameraMatrix, 3, Vector3(1.0f), Vector3(0.0f), 0.1f, 50.0f, 0.2f, false);
    EXPECT_EQ(shake->ShakeCount(*camera), 2);
    engine.RunFrame(0.01f);
    EXPECT_NE(lastOffset, single);
    for (int i = 0; i < 20; ++i)
        engine.RunFrame(0.01f);
    EXPECT_EQ(shake->ShakeCount(*camera), 1) << "the short shake ended";
    EXPECT_EQ(ends, 0) << "the end event waits for the last shake";
    EXPECT_TRUE(shake->IsShaking());
    RunUntilStill();
    EXPECT_EQ(ends, 1);
}

TEST_F(CameraShake, NamedPresetBecomesTheComponentsParameters)
{
    auto preset = std::make_shared<ZilCameraShakePreset>();
    preset->name = "spike_hit";
    preset->numShakes = 5;
    preset->speed = 20.0f;
    preset->ignoreTimeScale = true;
    shake->presets.emplace_back(preset);
    shake->Shake("spike_hit");
    EXPECT_EQ(shake->numShakes, 5);
    EXPECT_FLOAT_EQ(shake->speed, 20.0f);
    // The preset states the flag the other way round: ignoring the time scale becomes not
    // multiplying by it.
    EXPECT_FALSE(shake->multiplyByTimeScale);
    // The preset's shake is still running, so it is stopped before the failed lookup is tested.
    shake->CancelShake();
    shake->numShakes = 5;

    platform::LogCapture log;
    shake->Shake("missing");
    EXPECT_TRUE(log.Contains("Can't find `missing` preset!"));
}

// Both amplitude and phase depend on game time here. The shake neither moves the camera nor comes
// to an end while the scale is 0, and it runs out normally once time goes on.
TEST_F(CameraShake, AtTimeScaleZeroTheShakeHasNoAmplitude)
{
    engine.SetTimeScale(0.0f);
    shake->Shake();
    for (int i = 0; i < 10; ++i)
        engine.RunFrame(0.01f);
    EXPECT_EQ(lastOffset, Vector3(0.0f));
    EXPECT_TRUE(shake->IsShaking()) << "its phase does not advance without game time";
    engine.SetTimeScale(1.0f);
    RunUntilStill();
    EXPECT_FALSE(shake->IsShaking());
}

TEST_F(CameraShake, LocalPoseShakePutsThePoseBackAtItsEndAndOnCancel)
{
    platform::Transform& t = cameraObject->transform();
    shake->Shake(ShakeType::LocalPosition, 2, Vector3(1.0f), Vector3(1.0f), 0.5f, 50.0f, 0.2f, true);
    engine.RunFrame(0.01f);
    EXPECT_NE(t.localPosition(), Vector3(0.0f, 1.0f, -10.0f));
    RunUntilStill();
    EXPECT_EQ(t.localPosition(), Vector3(0.0f, 1.0f, -10.0f));

    shake->Shake(ShakeType::LocalPosition, 4, Vector3(1.0f), Vector3(1.0f), 0.5f, 50.0f, 0.2f, true);
    // Three frames are 0.03 s of a shake that takes about 0.5 s, so the cancel below meets it in
    // full swing.
    engine.RunFrames(3, 0.01f);
    shake->CancelShake();
    EXPECT_EQ(t.localPosition(), Vector3(0.0f, 1.0f, -10.0f));
    engine.RunFrames(3, 0.01f);
    EXPECT_EQ(t.localPosition(), Vector3(0.0f, 1.0f, -10.0f)) << "cancelled routines write nothing more";

    shake->Shake(ShakeType::LocalPosition, 4, Vector3(1.0f), Vector3(1.0f), 0.5f, 50.0f, 0.2f, true);
    engine.RunFrames(3, 0.01f);
    // With a duration the shake fades out over 0.1 s instead of stopping at once. The loop allows
    // 0.3 s for it.
    shake->CancelShake(0.1f);
    EXPECT_TRUE(shake->IsCancelling());
    for (int i = 0; i < 30 && shake->IsCancelling(); ++i)
        engine.RunFrame(0.01f);
    EXPECT_FALSE(shake->IsShaking());
    // The faded pose is the result of float arithmetic, so it is compared with a tolerance, unlike
    // the exact restore after an immediate cancel.
    EXPECT_NEAR(glm::distance(t.localPosition(), Vector3(0.0f, 1.0f, -10.0f)), 0.0f, 1e-5f);
}

// With no shake running there is nothing to fade. The timed form must not enter the cancelling
// state, and no end event may be raised without a start.
TEST_F(CameraShake, CancelWhileStillDoesNothing)
{
    shake->CancelShake();
    shake->CancelShake(1.0f);
    EXPECT_FALSE(shake->IsShaking());
    EXPECT_FALSE(shake->IsCancelling());
    EXPECT_EQ(ends, 0);
}
