// The two stand-ins that live on objects: the video player and the mesh splitter, run in a headless engine.

#include "SdkFixture.h"

#include <platform/core/Behaviour.h>
#include <platform/core/Engine.h>
#include <platform/core/Log.h>
#include <platform/data/ComponentRegistry.h>
#include <platform/data/FieldVisitor.h>
#include <platform/sdk/MeshSplitter.h>
#include <platform/sdk/VideoPlayer.h>

#include <glm/gtc/quaternion.hpp>

using namespace platform;

namespace
{

// Runs VideoPlayer and MeshSplitter in an Engine in steps of 0.1 seconds and checks on which frame
// their answers arrive. Play and the Shatter message only ask for something; the start or the
// split comes in a later RunFrame, so the tests look at the state before and after it. Pieces
// travel from the splitter through PostSplit to PieceTaker, which copies them into the fixture's
// Received. The scripts set on a component decide the frame of the answer and whether it succeeds.
constexpr float kFrame = 0.1f;

// What the broken object was told; kept outside it, since it is gone right after.
struct Received
{
    // Counts each PostSplit, also one without a piece list, since it goes up before the argument
    // is looked at.
    int calls = 0;
    std::vector<Ref<GameObject>> pieces;
};

// Stands for the glass: takes the pieces and copies with its object.
class PieceTaker : public Behaviour
{
public:
    // Static, so that a PieceTaker made by copying reports to the same place without being wired
    // up. SetUp points it at the fixture before a test creates any object.
    static inline Received* sink = nullptr;
    int strength = 0;

    void Awake() override
    {
        RegisterMessage("PostSplit",
                        [](const MessageArg& aArg)
                        {
                            ++sink->calls;
                            if (const auto* pieces = std::get_if<std::vector<Ref<GameObject>>>(&aArg))
                                sink->pieces = *pieces;
                        });
    }
    // Makes strength visible as a named field. The shatter test sets it to 7 and expects to find 7
    // on the copies.
    void VisitFields(FieldVisitor& aVisitor) override { aVisitor.Field("strength", strength); }
};

class SdkComponentsTest : public SdkTest
{
protected:
    void SetUp() override
    {
        SdkTest::SetUp();
        RegisterSdkComponents(_registry);
        // The splitter's pieces are expected to carry this component too, so its type has to be
        // known by name like the SDK's own.
        _registry.Register<PieceTaker>("PieceTaker");
        ComponentRegistry::SetCurrent(&_registry);
        _engine = std::make_unique<Engine>();
        PieceTaker::sink = &_received;
    }
    void TearDown() override
    {
        _engine.reset();
        ComponentRegistry::SetCurrent(nullptr);
        SdkTest::TearDown();
    }

    // The length is given by hand, since no real clip is opened. The object belongs to the
    // engine's world, so the returned pointer must not be deleted.
    VideoPlayer* MakePlayer(float aLength)
    {
        auto* player = GameObject::Create("VideoFrame_1")->AddComponent<VideoPlayer>();
        player->clip = "promo_first";
        player->length = aLength;
        return player;
    }

    ComponentRegistry _registry;
    std::unique_ptr<Engine> _engine;
    Received _received;
};

// Ten frames of 0.1 s play a clip of 1 s, and the frame that starts the clip already counts
// towards its time.
TEST_F(SdkComponentsTest, VideoStartsOnALaterFramePlaysItsLengthInRealTimeAndReportsTheEnd)
{
    VideoPlayer* player = MakePlayer(1.0f);
    int starts = 0;
    int ends = 0;
    player->started.Subscribe([&](VideoPlayer&) { ++starts; });
    player->loopPointReached.Subscribe([&](VideoPlayer&) { ++ends; });

    _engine->SetTimeScale(0.0f); // a modal popup is open; the clip still plays
    player->Play();
    EXPECT_FALSE(player->isPlaying()) << "never starts inside the call";
    EXPECT_EQ(starts, 0);
    _engine->RunFrame(kFrame);
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(player->isPlaying());
    _engine->RunFrames(8, kFrame); // 0.9 s played
    EXPECT_EQ(ends, 0);
    // Nine steps of 0.1 leave a small rounding error, so the time is compared with a tolerance.
    EXPECT_NEAR(player->time(), 0.9, 1e-4);
    _engine->RunFrame(kFrame);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(player->isPlaying());
    // Reaching the end also sets the time back to zero, the same as before the first play.
    EXPECT_EQ(player->time(), 0.0);
    _engine->RunFrames(20, kFrame);
    EXPECT_EQ(ends, 1) << "a clip that does not loop ends once";

    player->isLooping = true;
    player->Play();
    _engine->RunFrames(26, kFrame); // started on the first, 2.5 s played
    // One end from the first run plus two from this one: 26 frames pass the 1 s and 2 s marks but
    // not 3 s.
    EXPECT_EQ(ends, 3);
    EXPECT_TRUE(player->isPlaying());
}

TEST_F(SdkComponentsTest, VideoScriptsDecideWhenAndWhetherPlaybackStarts)
{
    struct Case
    {
        const char* name;
        SdkScript script;
        int startFrame; // -1: never starts
        bool error;
    };
    // Later(4) means the fourth frame after Play. A failing script gives an error and no start,
    // whether it answers at once or late.
    const Case cases[] = {
        {"now", SdkScript::Now(), 1, false},
        {"later", SdkScript::Later(4), 4, false},
        {"never", SdkScript::Never(), -1, false},
        {"failure", SdkScript::Now(false), -1, true},
        {"late failure", SdkScript::Later(3, false), -1, true},
    };
    for (const Case& c : cases)
    {
        // Ten seconds outlast the six frames run below, so a clip that did start is still playing
        // when it is checked.
        VideoPlayer* player = MakePlayer(10.0f);
        player->SetScript("Play", c.script);
        int startedOn = -1;
        std::string error;
        // Declared outside the loop and captured by reference, so the handler notes the number of
        // the frame being run. A start inside Play itself would be noted as 0.
        int frame = 0;
        player->started.Subscribe([&](VideoPlayer&) { startedOn = frame; });
        player->errorReceived.Subscribe([&](VideoPlayer&, const std::string& aText) { error = aText; });
        player->Play();
        for (frame = 1; frame <= 6; ++frame)
            _engine->RunFrame(kFrame);
        EXPECT_EQ(startedOn, c.startFrame) << c.name;
        EXPECT_EQ(player->isPlaying(), c.startFrame > 0) << c.name;
        EXPECT_EQ(!error.empty(), c.error) << c.name;
        // The handlers refer to this pass's local variables, so the player has to be gone before
        // they leave scope. The extra frame lets the removal go through.
        Object::Destroy(&player->gameObject());
        _engine->RunFrame(kFrame);
    }
}

TEST_F(SdkComponentsTest, VideoStopAndDeactivationEndPlaybackAndDropAPendingStart)
{
    VideoPlayer* player = MakePlayer(2.0f);
    int starts = 0;
    int ends = 0;
    player->started.Subscribe([&](VideoPlayer&) { ++starts; });
    player->loopPointReached.Subscribe([&](VideoPlayer&) { ++ends; });

    player->Play();
    player->Stop();
    _engine->RunFrames(3, kFrame);
    EXPECT_EQ(starts, 0) << "a stop before the start frame drops the start";

    // The first Play would answer on frame 2 and the second on frame 1. Three frames cover both,
    // so a single start shows that Stop dropped the first answer.
    player->SetScript("Play", SdkScript::Later(2));
    player->Play();
    player->Stop();
    player->SetScript("Play", SdkScript::Now());
    player->Play(); // the stale answer of the first Play must not start this one early or twice
    _engine->RunFrames(3, kFrame);
    EXPECT_EQ(starts, 1);

    // With the three frames before, the clip has played at most 0.8 s of its 2 s, so deactivation
    // hits it midway.
    _engine->RunFrames(5, kFrame);
    player->gameObject().SetActive(false);
    EXPECT_FALSE(player->isPlaying());
    player->gameObject().SetActive(true);
    // Four seconds, twice the length of the clip: had playback resumed on activation, its end
    // would have shown up here.
    _engine->RunFrames(40, kFrame);
    EXPECT_EQ(ends, 0) << "deactivation stopped the clip";

    // Muting holds across plays; sounds-off plays muted.
    player->SetDirectAudioMute(0, true);
    player->Play();
    _engine->RunFrame(kFrame);
    EXPECT_TRUE(player->GetDirectAudioMute(0));
    // Muting is kept per track: track 0 is muted and track 1 is not.
    EXPECT_FALSE(player->GetDirectAudioMute(1));
    player->SetDirectAudioMute(0, false);
    EXPECT_FALSE(player->GetDirectAudioMute(0));

    // Play was called four times, counting the two that were stopped before they started.
    // Deactivating the object ended playback without a logged Stop, so only the two direct calls
    // count.
    EXPECT_EQ(player->CountCalls("Play"), 4u);
    EXPECT_EQ(player->CountCalls("Stop"), 2u);
    ASSERT_NE(player->LastCall("SetDirectAudioMute"), nullptr);
    EXPECT_EQ(player->LastCall("SetDirectAudioMute")->Arg("mute"), "false");
    EXPECT_EQ(player->LastCall("Play")->Arg("clip"), "promo_first");
}

struct Box
{
    Vector3 low;
    Vector3 high;
};

// The piece's box in the broken object's local space.
Box PieceBox(const Transform& aOriginal, const GameObject& aPiece, const Box& aMesh)
{
    // Goes from the piece's local space to the world and from there into the original's local
    // space. Two opposite corners are enough because the pieces share the original's rotation, so
    // the box stays aligned with the axes.
    const Vector3 a = aOriginal.InverseTransformPoint(aPiece.transform().TransformPoint(aMesh.low));
    const Vector3 b = aOriginal.InverseTransformPoint(aPiece.transform().TransformPoint(aMesh.high));
    return {glm::min(a, b), glm::max(a, b)};
}

// The glass is moved, turned by 30 degrees, scaled, placed under a parent and given an off-centre
// mesh, so that a conversion left out anywhere would shift the cuts.
TEST_F(SdkComponentsTest, ShatterReplacesTheBoxWithCopiesThatTileItAtThePoint)
{
    GameObject* parent = GameObject::Create("Stage");
    parent->transform().SetPosition({1.0f, 2.0f, 3.0f});
    GameObject* glass = GameObject::Create("Glass", &parent->transform());
    glass->transform().SetLocalPosition({0.5f, 1.0f, 0.0f});
    glass->transform().SetLocalRotation(glm::angleAxis(glm::radians(30.0f), glm::normalize(Vector3(0, 0, 1))));
    glass->transform().SetLocalScale({4.0f, 2.0f, 0.1f}); // a pane: the cuts go across x and y
    auto* splitter = glass->AddComponent<MeshSplitter>();
    splitter->size = {1.0f, 1.0f, 1.0f};
    splitter->center = {0.0f, 0.1f, 0.0f}; // the mesh sits off the origin
    // In local space the box runs from -0.5 to 0.5 in x and z, but from -0.4 to 0.6 in y because
    // of the centre. The face checks below use these numbers.
    const Box shape{splitter->center - splitter->size * 0.5f, splitter->center + splitter->size * 0.5f};
    auto* taker = glass->AddComponent<PieceTaker>();
    taker->strength = 7;
    // Only there to be copied: each piece must end up with one child as well.
    GameObject* child = GameObject::Create("Crack", &glass->transform());
    (void)child;

    const Vector3 localHit{0.25f, -0.1f, 0.0f};
    const Vector3 hit = glass->transform().TransformPoint(localHit);
    EXPECT_EQ(glass->SendMessage("Shatter", hit), 1);
    EXPECT_EQ(_received.calls, 0) << "never splits inside the message";
    // Accepted and logged, but it neither splits again nor moves the cut, which stays at the first
    // hit.
    EXPECT_EQ(glass->SendMessage("Shatter", hit + Vector3(0.1f)), 1); // a second hit before the split

    // Keep the original's pose: the pieces are checked in its local space after it is gone.
    GameObject* reference = GameObject::Create("Reference", &parent->transform());
    reference->transform().SetLocalPosition(glass->transform().localPosition());
    reference->transform().SetLocalRotation(glass->transform().localRotation());
    reference->transform().SetLocalScale(glass->transform().localScale());
    const Ref<GameObject> glassRef(glass);

    _engine->RunFrame(kFrame);
    EXPECT_FALSE(glassRef.IsAlive()) << "the broken object is removed";
    ASSERT_EQ(_received.calls, 1);
    // One cut across x and one across y give 2 * 2 pieces. The thin z side stays whole.
    ASSERT_EQ(_received.pieces.size(), 4u);

    float volume = 0.0f;
    const float cutX = localHit.x;
    const float cutY = localHit.y;
    for (std::size_t i = 0; i < _received.pieces.size(); ++i)
    {
        GameObject* piece = _received.pieces[i].Get();
        ASSERT_NE(piece, nullptr);
        // Pieces are siblings of the broken glass, not its children, so they stay when it is
        // removed.
        EXPECT_EQ(piece->transform().parent(), &parent->transform());
        auto* pieceSplitter = piece->GetComponent<MeshSplitter>();
        auto* pieceTaker = piece->GetComponent<PieceTaker>();
        ASSERT_NE(pieceSplitter, nullptr) << "a piece can break again";
        ASSERT_NE(pieceTaker, nullptr);
        EXPECT_EQ(pieceTaker->strength, 7) << "editor fields travel with the copy";
        EXPECT_EQ(piece->transform().childCount(), 1u);

        const Box box = PieceBox(reference->transform(), *piece, shape);
        const Vector3 extent = box.high - box.low;
        // Measured in the original's local space, where the whole is 1. Cuts at x = 0.25 and y =
        // -0.1 give widths 0.75 and 0.25 and heights 0.3 and 0.7, so the volumes are 0.225 + 0.525
        // + 0.075 + 0.175.
        volume += extent.x * extent.y * extent.z;
        // Each piece spans from a face of the box to the cut, on both cut axes, and the whole depth.
        EXPECT_TRUE(std::abs(box.low.x + 0.5f) < 1e-4f || std::abs(box.low.x - cutX) < 1e-4f) << i;
        EXPECT_TRUE(std::abs(box.high.x - 0.5f) < 1e-4f || std::abs(box.high.x - cutX) < 1e-4f) << i;
        EXPECT_TRUE(std::abs(box.low.y + 0.4f) < 1e-4f || std::abs(box.low.y - cutY) < 1e-4f) << i;
        EXPECT_TRUE(std::abs(box.high.y - 0.6f) < 1e-4f || std::abs(box.high.y - cutY) < 1e-4f) << i;
        EXPECT_NEAR(box.low.z, -0.5f, 1e-4f);
        EXPECT_NEAR(box.high.z, 0.5f, 1e-4f);
    }
    EXPECT_NEAR(volume, 1.0f, 1e-4f) << "the pieces fill the box exactly";
    const Box first = PieceBox(reference->transform(), *_received.pieces[0], shape);
    const Box last = PieceBox(reference->transform(), *_received.pieces[3], shape);
    // The first piece starts at the face x = -0.5, the last at the cut x = 0.25.
    EXPECT_LT(first.low.x, last.low.x) << "pieces come in order of x, then y";

    std::vector<SdkCall> shatters;
    for (const SdkCall& call : SdkCallLog::All())
        if (call.sdk == "meshSplitter")
            shatters.push_back(call);
    // Both messages are in the log although only one split took place: the log records requests,
    // not results.
    ASSERT_EQ(shatters.size(), 2u);
    EXPECT_EQ(shatters[0].call, "Shatter");
    EXPECT_EQ(shatters[0].Arg("object"), "Stage/Glass");
}

TEST_F(SdkComponentsTest, ShatterNearAnEdgeLeavesNoSliverAndBadMessagesAreRefused)
{
    GameObject* glass = GameObject::Create("Glass");
    glass->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    auto* splitter = glass->AddComponent<MeshSplitter>();
    // A single cut gives two pieces. All sides are equally long here, and the tie goes to x.
    splitter->cuts = 1;
    splitter->minPieceFraction = 0.2f;
    glass->AddComponent<PieceTaker>();

    {
        LogCapture log;
        // A number instead of a point, then a point that is not a number: each logs one error. The
        // frame afterwards shows that neither left a split waiting.
        glass->SendMessage("Shatter", 5);
        glass->SendMessage("Shatter", Vector3(std::nanf(""), 0.0f, 0.0f));
        EXPECT_EQ(log.Count(LogLevel::Error), 2u);
        _engine->RunFrame(kFrame);
        EXPECT_EQ(_received.calls, 0);
    }

    splitter->SetScript("Shatter", SdkScript::Later(3));
    // The hit is 0.999 of the way along the side. With a least fraction of 0.2 the cut moves back
    // to 0.8, which leaves pieces of 0.8 and 0.2.
    glass->SendMessage("Shatter", Vector3(0.499f, 0.0f, 0.0f)); // at the very edge, on the first longest side
    _engine->RunFrames(2, kFrame);
    EXPECT_EQ(_received.calls, 0);
    _engine->RunFrame(kFrame);
    ASSERT_EQ(_received.pieces.size(), 2u);
    // A piece is a copy shrunk by its scale. As the glass has scale 1, the x scale is the piece's
    // share of the width.
    const float widths[2] = {_received.pieces[0]->transform().localScale().x,
                             _received.pieces[1]->transform().localScale().x};
    EXPECT_NEAR(widths[0], 0.8f, 1e-5f);
    EXPECT_NEAR(widths[1], 0.2f, 1e-5f) << "the cut keeps its distance from the face";
}

} // namespace
