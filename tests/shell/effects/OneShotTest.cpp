// Pooled one-shot sounds and effects: clip order and random picks, pitch, lifetimes counted in game time
// (nothing ends at time scale 0), the first table entry, a replay that only moves, and a missing clip.
#include "tests/shell/support/ShellFixture.h"

#include "shell/effects/InstantSystems.h"
#include "shell/effects/OneShotSets.h"
#include "shell/registry/Gameplay.h"

#include <framework/A.h>
#include <framework/ZilPool.h>
#include <platform/audio/AudioClip.h>
#include <platform/audio/AudioComponents.h>
#include <platform/core/Time.h>
#include <platform/render/RenderComponents.h>

using namespace shelltest;

namespace
{

// Plays pooled sounds and effects built from small templates and follows each instance out of its
// pool and back. SetUp writes the templates, opens them as content and gives every one a pool of
// two, so a count of 1 means one instance is in use and 2 means all are home. Frame advances the
// platform engine and then ZilEngine, and that is how lifetimes run down. WarningConsole stands in
// as the framework's console and keeps the warnings for the tests to count.
class WarningConsole : public ZilLogConsole
{
public:
    std::vector<std::string> warnings;
    void Write(Kind aKind, std::string_view aLine, ZilLogContext) override
    {
        if (aKind == Kind::Warning)
            warnings.emplace_back(aLine);
    }
    // Asserts and pauses are swallowed, so a framework complaint does not halt the test run.
    void Assert(std::string_view, ZilLogContext) override {}
    void Pause() override {}
};

class OneShotTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The framework is handed a pointer to a member of this fixture, so TearDown must detach
        // it before the fixture is destroyed.
        A::SetConsole(&console);
        // The templates name AudioSource and ParticleSystem as text, so these types are registered
        // before any template is loaded.
        platform::RegisterAudioComponents(registry);
        platform::RegisterRenderComponents(registry);
        platform::AudioClip::SetContentRoot(std::filesystem::path(GAME_SOURCE_DIR) / "content");
        // Pools are static and may still hold entries from an earlier test.
        ZilPool::Clear();
        // Clips: Pop, Click, Win (all real clips of the content); "Nope" loads nothing.
        Write("templates/Sound3.json", R"({"name": "Sound3", "components": [
            {"type": "ZilPoolable"}, {"type": "ZilEntity"}, {"type": "AudioSource", "fields": {"pitch": 1}},
            {"type": "InstantSound", "fields": {"playRandom": false, "startSoundIndex": 1,
                                                "sounds": ["Pop", "Click", "Win"]}}]})");
        // The start index 5 lies outside the three clips on purpose.
        Write("templates/Sound5.json", R"({"name": "Sound5", "components": [
            {"type": "ZilPoolable"}, {"type": "ZilEntity"}, {"type": "AudioSource"},
            {"type": "InstantSound", "fields": {"playRandom": false, "startSoundIndex": 5,
                                                "sounds": ["Pop", "Click", "Win"]}}]})");
        Write("templates/SoundBroken.json", R"({"name": "SoundBroken", "components": [
            {"type": "ZilPoolable"}, {"type": "ZilEntity"}, {"type": "AudioSource"},
            {"type": "InstantSound", "fields": {"playRandom": false, "sounds": [""]}}]})");
        Write("templates/SoundEmpty.json", R"({"name": "SoundEmpty", "components": [
            {"type": "ZilPoolable"}, {"type": "ZilEntity"}, {"type": "AudioSource"},
            {"type": "InstantSound", "fields": {"sounds": []}}]})");
        Write("templates/Spark.json", R"({"name": "Spark", "components": [
            {"type": "ZilPoolable"}, {"type": "ZilEntity"},
            {"type": "ParticleSystem", "fields": {"playOnAwake": false}}, {"type": "InstantEffect"}]})");
        Write("templates/Smoke.json", R"({"name": "Smoke", "components": [
            {"type": "ZilPoolable"}, {"type": "ZilEntity"}, {"type": "ParticleSystem"}, {"type": "InstantEffect"}]})");
        OpenContent({});
        for (const char* name : {"templates/Sound3", "templates/Sound5", "templates/SoundBroken", "templates/SoundEmpty", "templates/Spark", "templates/Smoke"})
        {
            ZilPoolPreset::Item item;
            item.templateRef = library->LoadTemplate(name);
            item.initialSize = 2;
            ZilPool::Add(item);
        }
        gameplay = root.Add<Gameplay>(2);
    }
    void TearDown() override
    {
        // The engine goes before the pools are emptied, and the console is detached only after
        // both, so it can still take any line they write.
        engine.reset();
        ZilPool::Clear();
        A::SetConsole(nullptr);
        ShellTest::TearDown();
    }
    platform::TemplateRef Template(const char* aPath) { return library->LoadTemplate(aPath); }
    // Counts the instances at rest in the pool, not those in use.
    int InPool(const char* aName) { return ZilPool::GetContainer(aName)->Count(); }
    // Hides the base fixture's Frame, which a test here must not use by mistake: without Execute
    // the framework's own systems would not run.
    void Frame(float aDelta = 0.02f)
    {
        engine->RunFrame(aDelta);
        ZilEngine::Execute();
    }

    WarningConsole console;
    Gameplay* gameplay = nullptr;
};

} // namespace

TEST_F(OneShotTest, InOrderModeTheClipsFollowFromTheStartIndexAndWrap)
{
    InstantSound* sound = ZilPool::Get<InstantSound>("Sound3");
    ASSERT_NE(sound, nullptr);
    std::vector<int> played;
    for (int i = 0; i < 4; ++i)
    {
        // No frame runs inside the loop, so the stop request is withdrawn by hand and the same
        // instance can play again without passing through the pool.
        sound->Stop();
        sound->SetStopped(false);
        sound->Play(platform::Vector3(1, 2, 3));
        played.push_back(sound->LastPlayedIndex());
    }
    // Starting at 1 with three clips, the order is 1, 2, then round to 0 and 1 again.
    EXPECT_EQ(played, (std::vector<int>{1, 2, 0, 1}));
    EXPECT_EQ(sound->transform().position(), platform::Vector3(1, 2, 3));

    InstantSound* outside = ZilPool::Get<InstantSound>("Sound5");
    ASSERT_NE(outside, nullptr);
    // An index outside the list falls back to 0; it is not wrapped, which would have given 5 % 3 =
    // 2.
    EXPECT_EQ(outside->SoundIndex(), 0);
    outside->Play(platform::Vector3());
    EXPECT_EQ(outside->LastPlayedIndex(), 0);
}

TEST_F(OneShotTest, RandomPicksIncludeBothEndsAndThePitchStaysInItsBand)
{
    InstantSound* sound = ZilPool::Get<InstantSound>("Sound3");
    sound->playRandom = true;
    sound->pitchRandomness = 0.1f;
    int counts[3] = {0, 0, 0};
    // Both start outside the expected band, so the first pitch replaces them.
    float low = 10.0f, high = 0.0f;
    for (int i = 0; i < 4000; ++i)
    {
        sound->Stop();
        sound->SetStopped(false);
        sound->Play(platform::Vector3());
        ++counts[sound->LastPlayedIndex()];
        const float pitch = sound->gameObject().GetComponent<platform::AudioSource>()->pitch();
        low = std::min(low, pitch);
        high = std::max(high, pitch);
    }
    // The middle clip half of the time, each end a quarter.
    EXPECT_NEAR(counts[1] / 4000.0, 0.5, 0.05);
    // A uniform draw from 0 to 2 rounded to the nearest index gives these shares: 0 to 0.5 picks
    // the first clip, 0.5 to 1.5 the second, 1.5 to 2 the third. With 4000 plays the random spread
    // is below 0.01, so a tolerance of 0.05 does not fail by chance.
    EXPECT_NEAR(counts[0] / 4000.0, 0.25, 0.05);
    EXPECT_NEAR(counts[2] / 4000.0, 0.25, 0.05);
    // The band is 1 plus or minus 0.1, with a little room for float rounding. Each play must start
    // from the base pitch 1; changing the previous pitch again would wander out of the band over
    // 4000 plays.
    EXPECT_GE(low, 0.9f - 1e-5f);
    EXPECT_LE(high, 1.1f + 1e-5f);
    // These two limits show that the band is really used on both sides, which a constant pitch of
    // 1 would fail.
    EXPECT_LT(low, 0.95f);
    EXPECT_GT(high, 1.05f);
}

TEST_F(OneShotTest, ASoundLivesForItsClipInGameTimeAndNothingEndsAtTimeScaleZero)
{
    platform::GameObject* setObject = platform::GameObject::Create("Sounds");
    SoundSet* set = setObject->AddComponent<SoundSet>();
    set->sounds = {SoundItem{Template("templates/Sound3"), SoundId::Pickup}};
    // An id without an entry gives null and takes nothing from the pool, as the count of 1 after
    // the next play confirms.
    EXPECT_EQ(set->Play(SoundId::Jump, platform::Vector3()), nullptr);
    InstantSound* sound = set->Play(SoundId::Pickup, platform::Vector3());
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(InPool("Sound3"), 1);
    ASSERT_TRUE(sound->IsPlaying());
    // Read before any frame has run, while the full length is still left.
    const float length = sound->Duration();

    platform::Time::SetTimeScale(0.0f);
    // 200 frames of 0.02 are 4 seconds of unscaled time, none of which may count against the
    // sound.
    for (int i = 0; i < 200; ++i)
        Frame();
    EXPECT_TRUE(sound->IsPlaying());
    EXPECT_EQ(InPool("Sound3"), 1);

    platform::Time::SetTimeScale(1.0f);
    // Rounded down, so the end is bracketed. A clip of 0.33 seconds gives 16: after 15 frames
    // (0.30) it still plays, and two more (0.34) take it past the end.
    const int frames = static_cast<int>(length / 0.02f);
    for (int i = 0; i < frames - 1; ++i)
        Frame();
    EXPECT_TRUE(sound->IsPlaying());
    Frame();
    Frame();
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_EQ(InPool("Sound3"), 2);
}

// A missing clip and an empty clip list alike: one warning per play and the instance back in its pool,
// so the pool is never drained.
TEST_F(OneShotTest, ASoundWithoutAClipWarnsAndGoesBackAtOnce)
{
    for (const char* name : {"SoundBroken", "SoundEmpty"})
    {
        SCOPED_TRACE(name);
        console.warnings.clear();
        platform::GameObject* setObject = platform::GameObject::Create(std::string("Sounds") + name);
        SoundSet* set = setObject->AddComponent<SoundSet>();
        set->sounds = {SoundItem{Template((std::string("templates/") + name).c_str()), SoundId::Drop}};
        // Five plays against a pool of two: an instance that failed to return would show up within
        // the loop. No frame runs here, so the return has to happen inside Play itself.
        for (int i = 0; i < 5; ++i)
        {
            InstantSound* sound = set->Play(SoundId::Drop, platform::Vector3());
            // The pointer is still returned, although the instance is already back in its pool.
            ASSERT_NE(sound, nullptr) << "the pool was drained at play " << i;
            EXPECT_FALSE(sound->IsPlaying());
            EXPECT_EQ(InPool(name), 2);
        }
        ASSERT_EQ(console.warnings.size(), 5u);
        EXPECT_NE(console.warnings[0].find(std::string("`") + name), std::string::npos);
    }
}

TEST_F(OneShotTest, EffectsUseTheFirstEntryAndAReplayOnlyMoves)
{
    platform::GameObject* setObject = platform::GameObject::Create("Effects");
    setObject->transform().SetPosition(platform::Vector3(4, 0, 0));
    EffectSet* set = setObject->AddComponent<EffectSet>();
    // Both entries share one id. The first in the list wins, so Smoke's pool stays at 2.
    set->effects = {EffectItem{Template("templates/Spark"), EffectId::Explosion},
                    EffectItem{Template("templates/Smoke"), EffectId::Explosion}};
    EXPECT_FALSE(set->Play(EffectId::Kill, platform::Vector3()));
    // With no position given, the effect appears where the set's own object stands, at x = 4.
    set->Play(EffectId::Explosion);
    EXPECT_EQ(InPool("Spark"), 1);
    EXPECT_EQ(InPool("Smoke"), 2);

    // Four pooled instances have both components, yet only the one in use is listed. The list is
    // live: the same pointer shows 0 at the end of the test.
    auto nodes = ZilEngine::GetNodes<ZilNode<InstantEffect, ZilPoolable>>();
    ASSERT_EQ(nodes->Count(), 1);
    InstantEffect* effect = (*nodes)[0]->Component1;
    EXPECT_EQ(effect->transform().position(), platform::Vector3(4, 0, 0));
    // One frame uses up some of the lifetime, so a replay that restarted the effect would show as
    // a longer time left.
    Frame();
    const float left = effect->Duration();
    effect->Play(platform::Vector3(0, 7, 0));
    EXPECT_EQ(effect->transform().position(), platform::Vector3(0, 7, 0));
    EXPECT_FLOAT_EQ(effect->Duration(), left);

    // A Stop from outside returns it on the next frame.
    effect->Stop();
    Frame();
    EXPECT_EQ(InPool("Spark"), 2);
    EXPECT_EQ(nodes->Count(), 0);
}
