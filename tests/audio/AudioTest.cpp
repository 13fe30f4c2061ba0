/*
 * Runs clip loading, playback, volume and pitch limits, the mixer and component registration
 * against two audio backends, Device and Silent. The fixture writes a half-second tone into a
 * temporary content root, initializes Audio and installs it on an Engine; tests then move playback
 * forward by running engine frames of a fixed length. Content root and mixer volume are reached
 * through static calls, so teardown sets them back for the next test. The last test stands apart:
 * it needs no backend and loads the game's own clips from the source tree.
 */
#include "TempDir.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioComponents.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace platform;

namespace
{

// A mono 22050 Hz 16-bit WAV of aSeconds of a tone, written by hand so the test needs no assets.
void WriteWav(const std::filesystem::path& aPath, double aSeconds)
{
    const int rate = 22050;
    const auto frames = static_cast<std::uint32_t>(aSeconds * rate);
    std::ofstream out(aPath, std::ios::binary);
    // Both helpers write the value's bytes as they lie in memory, so the little-endian fields of a
    // WAV come out right on a little-endian host.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 36 header bytes plus two per frame. Half a
    // second is 11025 frames, so the data takes 22050 bytes and this field holds 22086.
    u32(36 + frames * 2);
    out.write("WAVEfmt ", 8);
    // The fmt chunk is 16 bytes: PCM format, one channel, sample rate, bytes per second, bytes per
    // frame, bits per sample.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(frames * 2);
    for (std::uint32_t i = 0; i < frames; ++i)
    {
        // The detour through int16 matters: converting a negative double straight to an unsigned
        // type is undefined. The step of 0.1 radians per sample gives a tone of about 351 Hz.
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.1))));
    }
}

class AudioTest : public ::testing::TestWithParam<AudioBackend>
{
protected:
    void SetUp() override
    {
        // The device case uses SDL's dummy driver: a real mixer with no sound hardware.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The folder has to exist first, because ofstream creates files but no directories.
        std::filesystem::create_directories(_root / "audio");
        WriteWav(_root / "audio" / "Pop.wav", 0.5);
        AudioClip::SetContentRoot(_root);
        Audio::Initialize(GetParam());
        Audio::Install(_engine);
    }
    void TearDown() override
    {
        // MixerVolumeInDecibels leaves the shared mixer at -80 dB, so full gain is set again here.
        AudioMixer::Main().SetFloat("Volume", 0.0f);
        Audio::Shutdown();
        AudioClip::SetContentRoot("content");
    }

    // Turns playOnAwake off so that playback starts when the test calls Play. The reference is
    // good only while the game object lives.
    AudioSource& MakeSource(std::string_view aName)
    {
        GameObject* go = GameObject::Create(aName);
        auto* source = go->AddComponent<AudioSource>();
        source->playOnAwake = false;
        return *source;
    }

    Engine _engine;
    TempDir _temp;
    // Must stay below _temp: members are initialized in declaration order, and this one reads the
    // path of the finished TempDir.
    std::filesystem::path _root = _temp.Path();
};

} // namespace

TEST_P(AudioTest, ClipsLoadByNameAndConvert)
{
    auto clip = AudioClip::Load("Pop");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "Pop");
    EXPECT_NEAR(clip->length(), 0.5f, 0.01f);
    // The file is written at 22050 Hz, so loading has converted it, while the length in seconds is
    // unchanged.
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_EQ(AudioClip::Load("Pop"), clip) << "cached";

    LogCapture log;
    EXPECT_FALSE(AudioClip::Load("Missing"));
    EXPECT_TRUE(log.Contains("Missing.wav", LogLevel::Error));
    EXPECT_FALSE(AudioClip::Load("../../etc/passwd"));
    EXPECT_TRUE(log.Contains("refused clip name", LogLevel::Error));
}

// Frames of 0.02 s make the arithmetic exact enough to check: time() counts clip seconds, so 10
// frames at pitch 2 give 0.4, and the tolerance of 0.05 covers one frame's 0.04.
TEST_P(AudioTest, PlaybackFollowsTheClockAndPitch)
{
    AudioSource& source = MakeSource("Pop");
    source.SetClipName("Pop");
    source.SetPitch(2.0f);
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    _engine.RunFrames(10, 0.02f); // 0.2 s of the 0.25 s a pitch of 2 gives
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.4f, 0.05f);
    // 15 frames make 0.3 s, past the 0.25 s end.
    _engine.RunFrames(5, 0.02f);
    EXPECT_FALSE(source.isPlaying());

    source.loop = true;
    source.Play();
    // One second is four passes of the 0.25 s playback, so only looping can keep it going.
    _engine.RunFrames(50, 0.02f);
    EXPECT_TRUE(source.isPlaying());
    source.Stop();
    EXPECT_FALSE(source.isPlaying());

    // A one-shot keeps the source playing for its length without touching the main clip.
    source.loop = false;
    source.SetPitch(1.0f);
    source.PlayOneShot(AudioClip::Load("Pop"), 0.5f);
    EXPECT_TRUE(source.isPlaying());
    // 0.6 s outlasts the 0.5 s one-shot at pitch 1.
    _engine.RunFrames(30, 0.02f);
    EXPECT_FALSE(source.isPlaying());
}

TEST_P(AudioTest, APitchSetWhilePlayingKeepsThatPlaybacksLength)
{
    AudioSource& source = MakeSource("InkRefill");
    source.SetClipName("Pop"); // 0.5 s
    source.SetPitch(2.0f);
    source.Play(); // ends after 0.25 s
    // 0.1 s at pitch 2 is 0.2 s of the clip, the position expected below even after the pitch has
    // changed.
    _engine.RunFrames(5, 0.02f);
    source.SetPitch(0.5f); // would stretch it to 1 s if it applied now
    EXPECT_NEAR(source.time(), 0.2f, 0.03f);
    _engine.RunFrames(10, 0.02f); // 0.3 s in all
    EXPECT_FALSE(source.isPlaying());
    source.Play(); // the new pitch from here on: 1 s
    // 0.8 s is still inside the 1 s playback; the 15 frames after it bring the total to 1.1 s.
    _engine.RunFrames(40, 0.02f);
    EXPECT_TRUE(source.isPlaying());
    _engine.RunFrames(15, 0.02f);
    EXPECT_FALSE(source.isPlaying());
}

TEST_P(AudioTest, VolumeAndPitchStayInRange)
{
    AudioSource& source = MakeSource("Pop");
    struct Case
    {
        float in, volume, pitch;
    };
    // The same input goes to both setters, and 1.5 tells their ranges apart: volume stops at 1,
    // pitch takes it. NaN gives 1 for both.
    const Case cases[] = {
        {-1.0f, 0.0f, AudioSource::kMinPitch}, {0.5f, 0.5f, 0.5f}, {1.5f, 1.0f, 1.5f},
        {50.0f, 1.0f, AudioSource::kMaxPitch}, {NAN, 1.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        source.SetVolume(c.in);
        source.SetPitch(c.in);
        EXPECT_EQ(source.volume(), c.volume) << c.in;
        EXPECT_EQ(source.pitch(), c.pitch) << c.in;
    }
}

TEST_P(AudioTest, MixerVolumeInDecibels)
{
    AudioMixer& mixer = AudioMixer::Main();
    float value = 1.0f;
    // Gain follows 10^(dB/20), so -6 dB gives 0.501. By that formula -80 dB would still be 0.0001,
    // but the lowest level has to be exactly 0. Lower values are held at -80, as the -200 case
    // shows.
    EXPECT_TRUE(mixer.SetFloat("Volume", -80.0f));
    EXPECT_TRUE(mixer.GetFloat("Volume", value));
    EXPECT_EQ(value, -80.0f);
    EXPECT_EQ(mixer.MasterGain(), 0.0f) << "sound off is silence";
    EXPECT_TRUE(mixer.SetFloat("Volume", 0.0f));
    EXPECT_FLOAT_EQ(mixer.MasterGain(), 1.0f);
    EXPECT_TRUE(mixer.SetFloat("Volume", -6.0f));
    EXPECT_NEAR(mixer.MasterGain(), 0.501f, 0.001f);
    EXPECT_TRUE(mixer.SetFloat("Volume", -200.0f));
    EXPECT_TRUE(mixer.GetFloat("Volume", value));
    EXPECT_EQ(value, -80.0f);
    LogCapture log;
    // An unknown parameter name makes both calls return false and leaves a warning naming it.
    EXPECT_FALSE(mixer.SetFloat("Music", 0.0f));
    EXPECT_FALSE(mixer.GetFloat("Music", value));
    EXPECT_TRUE(log.Contains("Music", LogLevel::Warning));
}

TEST_P(AudioTest, DisablingOrDestroyingStops)
{
    AudioSource& source = MakeSource("Loop");
    source.SetClipName("Pop");
    source.loop = true;
    source.Play();
    source.SetEnabled(false);
    EXPECT_FALSE(source.isPlaying());
    source.SetEnabled(true);
    source.Play();
    // Destroys the object in the middle of a loop; source must not be used afterwards. The frame
    // that follows checks that the engine can run on without it.
    Object::DestroyImmediate(&source.gameObject());
    _engine.RunFrame(0.02f);
}

TEST_P(AudioTest, PlayOnAwakeAndRegisteredFields)
{
    ComponentRegistry registry;
    RegisterAudioComponents(registry);
    ASSERT_NE(registry.Find("AudioSource"), nullptr);
    std::vector<std::string> names;
    for (const FieldInfo& f : registry.Fields("AudioSource"))
    {
        names.push_back(f.name);
    }
    // Comparing whole vectors pins the order of the fields as well as their names.
    EXPECT_EQ(names, (std::vector<std::string>{"clip", "volume", "pitch", "loop", "playOnAwake", "mute"}));

    GameObject* go = GameObject::Create("Music");
    // Inactive before the component is added, so the clip can be set before waking. playOnAwake
    // keeps its default here, and activation starts the sound.
    go->SetActive(false);
    auto* source = go->AddComponent<AudioSource>();
    source->SetClipName("Pop");
    EXPECT_FALSE(source->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
}

TEST_P(AudioTest, ManyPitchesStayBounded)
{
    AudioSource& source = MakeSource("Pop");
    source.SetClipName("Pop");
    for (int i = 0; i < 200; ++i)
    {
        // Pitches run from 1.00 to 2.99 in steps of 0.01, so each Play asks for one not used
        // before.
        source.SetPitch(1.0f + static_cast<float>(i) / 100.0f);
        source.Play();
    }
    EXPECT_TRUE(source.isPlaying());
}

// The clips committed under content/audio (made by tools/audio/make_clips.py) load under the names
// the game plays them by, short sounds short and the music long enough to loop.
TEST(GameClips, CommittedClipsLoadByTheirNames)
{
    AudioClip::SetContentRoot(std::filesystem::path(GAME_SOURCE_DIR) / "content");
    struct Case
    {
        const char* name;
        float minSeconds, maxSeconds;
    };
    const Case cases[] = {
        {"Pop", 0.02f, 0.3f},        {"DrawingMove", 0.1f, 1.0f}, {"Click", 0.01f, 0.3f},
        {"ButtonTap", 0.01f, 0.3f},  {"Win", 0.2f, 2.0f},         {"Fail", 0.2f, 2.0f},
        {"GameMusic", 4.0f, 30.0f},
    };
    for (const Case& c : cases)
    {
        auto clip = AudioClip::Load(c.name);
        ASSERT_TRUE(clip) << c.name;
        EXPECT_GE(clip->length(), c.minSeconds) << c.name;
        EXPECT_LE(clip->length(), c.maxSeconds) << c.name;
        // Not silent: some sample reaches a tenth of full scale.
        int peak = 0;
        for (std::int16_t v : clip->Data())
        {
            // Works on int because -32768 has no positive counterpart in 16 bits.
            peak = std::max(peak, std::abs(static_cast<int>(v)));
        }
        EXPECT_GT(peak, 3276) << c.name;
    }
    AudioClip::SetContentRoot("content");
}

// The lambda's text becomes part of the test name, which must be unique. A third backend would
// need a name of its own, since anything but Device is called Silent.
INSTANTIATE_TEST_SUITE_P(Backends, AudioTest, ::testing::Values(AudioBackend::Device, AudioBackend::Silent),
                         [](const auto& aInfo) { return aInfo.param == AudioBackend::Device ? "Device" : "Silent"; });
