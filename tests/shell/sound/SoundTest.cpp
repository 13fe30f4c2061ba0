// Sounds and music by name: the suffix of the remote configuration, duplicates, missing names, music that
// keeps playing.
#include "tests/shell/support/ShellFixture.h"

#include "shell/sound/MusicController.h"
#include "shell/sound/SoundController.h"
#include "shell/sound/SoundManager.h"

#include <platform/audio/Audio.h>
#include <platform/audio/AudioClip.h>

namespace shelltest
{
namespace
{

using platform::AudioSource;
using platform::GameObject;

// Builds a silent audio setup with one manager and two player objects. A test adds its sources
// first and calls Initialize itself, because sources added later are not found.
class SoundTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        platform::Audio::Initialize(platform::AudioBackend::Silent);
        platform::Audio::Install(*engine);
        clip = platform::AudioClip::FromSamples("tone", std::vector<std::int16_t>(44100 * 2 * 2, 100));
        boot = GameObject::Create("Boot");
        manager = boot->AddComponent<SoundManager>();
        soundsObject = GameObject::Create("Sounds");
        sounds = soundsObject->AddComponent<SoundController>();
        musicObject = GameObject::Create("Music");
        music = musicObject->AddComponent<MusicController>();
        manager->ISoundControllerObject = soundsObject;
        manager->IMusicControllerObject = musicObject;
    }
    void TearDown() override
    {
        // Undone in the reverse of SetUp: the base class first, audio last.
        ShellTest::TearDown();
        platform::Audio::Shutdown();
    }

    AudioSource* Source(GameObject* aParent, const std::string& aName)
    {
        GameObject* object = GameObject::Create(aName);
        object->transform().SetParent(&aParent->transform(), false);
        auto* source = object->AddComponent<AudioSource>();
        // Off, so that a source is heard playing only through a Play call; looping keeps a started
        // one from ending by itself during a test.
        source->playOnAwake = false;
        source->loop = true;
        source->SetClip(clip);
        return source;
    }

    std::shared_ptr<platform::AudioClip> clip;
    GameObject* boot = nullptr;
    GameObject* soundsObject = nullptr;
    GameObject* musicObject = nullptr;
    SoundManager* manager = nullptr;
    SoundController* sounds = nullptr;
    MusicController* music = nullptr;
};

TEST_F(SoundTest, PlayersAreEmptyUntilTheManagerIsInitialised)
{
    EXPECT_EQ(SoundManager::GetSoundController(), nullptr);
    EXPECT_EQ(SoundManager::GetMusicController(), nullptr);
    manager->Initialize();
    EXPECT_EQ(SoundManager::GetSoundController(), sounds);
    EXPECT_EQ(SoundManager::GetMusicController(), music);
}

TEST_F(SoundTest, TheConfiguredSuffixPicksTheSoundSetAndFallsBackToThePlainName)
{
    AudioSource* click = Source(soundsObject, "Click");
    AudioSource* clickFan = Source(soundsObject, "Click_fan");
    AudioSource* pop = Source(soundsObject, "Pop");
    manager->Initialize();

    EXPECT_EQ(sounds->GetSound("Click"), click);
    // Changed after Initialize, and the very next lookup follows it: the suffix is read at lookup
    // time, not fixed when the sources are gathered.
    config().PrefSound = "_fan";
    EXPECT_EQ(sounds->GetSound("Click"), clickFan);
    EXPECT_EQ(sounds->GetSound("Pop"), pop) << "only the plain name exists";

    sounds->Play("Pop");
    EXPECT_TRUE(pop->isPlaying());
    sounds->Play("Click");
    EXPECT_TRUE(clickFan->isPlaying());
    EXPECT_FALSE(click->isPlaying());
    sounds->StopAll();
    EXPECT_FALSE(pop->isPlaying());
    EXPECT_FALSE(clickFan->isPlaying());
}

TEST_F(SoundTest, AMissingNameLogsAndPlaysNothing)
{
    Source(soundsObject, "Click");
    manager->Initialize();
    config().PrefSound = "_x";
    platform::LogCapture log(platform::LogLevel::Error);
    EXPECT_EQ(sounds->GetSound("Boom"), nullptr);
    sounds->Play("Boom");
    EXPECT_TRUE(log.Contains("AudioPlayer No Sound Boom   pref=_x"));
    // One error from GetSound and one from Play. A lookup that finds neither Boom_x nor Boom logs
    // once, not once per name.
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 2u);
}

TEST_F(SoundTest, TwoSoundsOfOneNamePlayTheFirstWithOneWarning)
{
    AudioSource* first = Source(soundsObject, "Glass");
    AudioSource* second = Source(soundsObject, "Glass");
    manager->Initialize();
    // The capture begins after Initialize, so the single warning comes from the two Play calls
    // together. The source added first wins.
    platform::LogCapture log(platform::LogLevel::Warning);
    sounds->Play("Glass");
    sounds->Play("Glass");
    EXPECT_TRUE(first->isPlaying());
    EXPECT_FALSE(second->isPlaying());
    EXPECT_EQ(log.Count(platform::LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains("Glass"));
}

TEST_F(SoundTest, SourcesAddedOrDestroyedAfterInitialiseAreNotFound)
{
    AudioSource* gone = Source(soundsObject, "Gone");
    manager->Initialize();
    Source(soundsObject, "Late");
    // Destroyed after the sources were gathered, so GetSound and StopAll must both cope with a
    // source that is gone. Late is the opposite case: a live child that was never gathered.
    platform::Object::DestroyImmediate(&gone->gameObject());
    platform::LogCapture log(platform::LogLevel::Error);
    EXPECT_EQ(sounds->GetSound("Late"), nullptr);
    EXPECT_EQ(sounds->GetSound("Gone"), nullptr);
    sounds->StopAll();
}

TEST_F(SoundTest, MusicAlreadyPlayingIsNotRestartedAndAnotherPieceStopsIt)
{
    AudioSource* game = Source(musicObject, "GameMusic");
    AudioSource* menu = Source(musicObject, "MenuMusic");
    config().PlayMusic = 0.6f;
    manager->Initialize();

    music->Play("GameMusic");
    ASSERT_TRUE(game->isPlaying());
    EXPECT_FLOAT_EQ(game->volume(), 0.6f);
    // Ten frames of 0.05 s give about 0.5 s of playback, and the 0.3 s bound leaves some slack. A
    // restart by the second Play would drop time() back towards zero, below played.
    engine->RunFrames(10, 0.05f);
    const float played = game->time();
    EXPECT_GT(played, 0.3f);
    music->Play("GameMusic");
    EXPECT_GE(game->time(), played) << "restarted";

    music->Play("MenuMusic");
    EXPECT_TRUE(menu->isPlaying());
    EXPECT_FALSE(game->isPlaying());

    platform::LogCapture log(platform::LogLevel::Error);
    // An unknown name must not stop the current piece, so the menu music plays on.
    music->Play("Nope");
    EXPECT_TRUE(log.Contains("MusicController No Sound Nope"));
    EXPECT_TRUE(menu->isPlaying());
}

TEST_F(SoundTest, TheManagerClearsItselfOnlyWhenItIsCurrent)
{
    GameObject* other = GameObject::Create("Other");
    // The new manager takes over as current as soon as its component is added, although the
    // fixture's own on boot came first.
    SoundManager* second = other->AddComponent<SoundManager>();
    EXPECT_EQ(SoundManager::Current(), second);
    // Destroying the older manager must leave the newer in place; clearing the static without a
    // check would give null here. The fixture's boot and manager pointers are dead from this line
    // on.
    platform::Object::DestroyImmediate(boot);
    EXPECT_EQ(SoundManager::Current(), second);
    platform::Object::DestroyImmediate(other);
    EXPECT_EQ(SoundManager::Current(), nullptr);
}

} // namespace
} // namespace shelltest
