// The shortcuts that tween other modules' objects: audio source volume and pitch, rigid body position.
#include "platform/tween/TweenModule.h"
#include "platform/tween/TweenShortcuts.h"

#include <platform/audio/Audio.h>
#include <platform/audio/AudioSource.h>
#include <platform/core/Engine.h>
#include <platform/core/GameObject.h>

#include <gtest/gtest.h>

using namespace platform;

namespace
{

// The silent audio backend is started before its engine hooks are installed. TearDown runs before
// the fixture's members are destroyed, so Audio shuts down while _engine still exists.
class TweenAudioTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Audio::Initialize(AudioBackend::Silent);
        Audio::Install(_engine);
        AddTweenModule(_engine);
    }
    void TearDown() override { Audio::Shutdown(); }
    Engine _engine;
};

TEST_F(TweenAudioTest, VolumeAndPitchFadesEndAndGoneSourcesStop)
{
    GameObject* go = GameObject::Create("Music");
    auto* source = go->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->SetVolume(1.0f);
    // A music fade under a paused game: independent of the time scale.
    DoVolume(*source, 0.0f, 0.5f).SetEase(Ease::Linear).SetUpdate(true);
    DoPitch(*source, 2.0f, 0.5f).SetEase(Ease::Linear);
    _engine.SetTimeScale(0.0f);
    // 13 frames of 0.02 s are 0.26 s of the 0.5 s fade, so the volume is 1 - 0.52 = 0.48. The
    // pitch tween follows scaled time and has not moved.
    _engine.RunFrames(13, 0.02f);
    EXPECT_NEAR(source->volume(), 0.48f, 1e-3f);
    EXPECT_FLOAT_EQ(source->pitch(), 1.0f);
    _engine.RunFrames(13, 0.02f);
    EXPECT_EQ(source->volume(), 0.0f);
    _engine.SetTimeScale(1.0f);
    _engine.RunFrames(30, 0.02f);
    EXPECT_FLOAT_EQ(source->pitch(), 2.0f);

    int completes = 0;
    Tween fade = DoVolume(*source, 1.0f, 0.5f).OnComplete([&] { ++completes; });
    // The fade has run for 0.1 s here. The 0.6 s after the destroy would finish it, so a count of
    // 0 shows that losing the source ends it without OnComplete.
    _engine.RunFrames(5, 0.02f);
    Object::Destroy(source);
    _engine.RunFrames(30, 0.02f);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_EQ(completes, 0);
}

} // namespace
