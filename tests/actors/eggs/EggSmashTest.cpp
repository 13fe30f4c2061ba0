// The target egg from its template: the smash rule around its threshold, the waits, the markers, the
// drawn-line exemption, the fall below the screen, and the start moves of free, tilted and hanging eggs.
#include "../support/ActorsFixture.h"

#include "actors/eggs/Egg.h"
#include "actors/eggs/EggFace.h"
#include "actors/eggs/EggRotationControl.h"
#include "actors/eggs/EggSmashSystem.h"
#include "actors/movers/SideToSideSwinging.h"

#include <platform/physics/Joint.h>
#include <platform/render/ParticleSystem.h>
#include <platform/render/Sprite.h>
#include <platform/render/SpriteRenderer.h>

#include <cmath>

using namespace actors_test;

namespace
{

class EggSmash : public ActorsFixture
{
protected:
    void SetUp() override
    {
        ActorsFixture::SetUp();
        AddGround();
        _deaths = 0;
        Egg::EVENT_DIE.Subscribe(_engine->CreateGameObject("Listener"), [this](Egg*) { ++_deaths; });
    }

    Egg& MakeEgg(const Vector3& aPosition = {0, 0.5f, 0}, const Vector3& aEuler = Vector3(0.0f))
    {
        GameObject* go = Spawn("templates/actors/eggs/Egg", aPosition, aEuler);
        Egg* egg = go ? go->GetComponent<Egg>() : nullptr;
        EXPECT_NE(egg, nullptr);
        return *egg;
    }

    GameObject& MakeHitter(std::string_view aName = "Hitter")
    {
        GameObject* go = GameObject::Create(aName);
        go->transform().SetPosition({3, 0.5f, 0});
        go->AddComponent<BoxCollider>();
        go->AddComponent<Rigidbody>();
        return *go;
    }

    static EggSmashSystem& Smash(Egg& aEgg) { return *aEgg.GetComponentInChildren<EggSmashSystem>(); }

    int _deaths = 0;
};

// 100000 is the squared mean force: sqrt(100000) ~ 316.23 N.
constexpr float kBelow = 316.0f;
constexpr float kAbove = 316.5f;

TEST_F(EggSmash, ContactsInTheFirstPauseAreIgnoredAndCountLater)
{
    Egg& egg = MakeEgg();
    egg.Init();
    GameObject& hitter = MakeHitter();
    Run(1.0f);
    egg.OnCollisionEnter(ContactFrom(hitter, kAbove));
    EXPECT_FALSE(Smash(egg).HasCrack());
    EXPECT_FALSE(Smash(egg).HasSmash());

    Run(0.6f);
    EXPECT_TRUE(Smash(egg).AllowSmashDetect());
    egg.OnCollisionEnter(ContactFrom(hitter, kBelow));
    EXPECT_TRUE(Smash(egg).HasCrack());
    EXPECT_FALSE(Smash(egg).HasSmash());
}

TEST_F(EggSmash, JustBelowTheThresholdCracksAndStopsTheSwingJustAboveBreaks)
{
    Egg& egg = MakeEgg();
    egg.Init();
    auto* swing = egg.GetComponentInChildren<SideToSideSwinging>();
    ASSERT_NE(swing, nullptr);
    EXPECT_TRUE(swing->GetHasStarted());
    GameObject* crack = egg.transform().Find("Visual/Crack") ? &egg.transform().Find("Visual/Crack")->gameObject()
                                                              : nullptr;
    ASSERT_NE(crack, nullptr);
    EXPECT_FALSE(crack->activeSelf());
    Run(1.6f);

    GameObject& hitter = MakeHitter();
    egg.OnCollisionEnter(ContactFrom(hitter, kBelow));
    EXPECT_TRUE(crack->activeSelf());
    EXPECT_FALSE(swing->GetHasStarted());
    EXPECT_FALSE(Smash(egg).HasSmash());
    Run(0.2f);
    EXPECT_EQ(_deaths, 0);
    EXPECT_FALSE(egg.HasDied());

    std::vector<Rigidbody*> fragments =
        egg.transform().Find("Fragments")->gameObject().GetComponentsInChildren<Rigidbody>(true);
    ASSERT_FALSE(fragments.empty());
    egg.OnCollisionEnter(ContactFrom(hitter, kAbove));
    EXPECT_TRUE(Smash(egg).HasSmash());
    // Remote default MaxFrailty 1: the fragments fly on the first physics step after the next frame.
    _engine->RunFrame(kFrame);
    _engine->RunFrame(kFrame);
    EXPECT_EQ(_deaths, 1);
    for (Rigidbody* f : fragments)
    {
        EXPECT_TRUE(f->gameObject().activeInHierarchy());
        EXPECT_EQ(f->transform().parent(), nullptr) << "fragments leave the egg";
    }
    Run(0.3f);
    float spread = 0.0f;
    for (Rigidbody* f : fragments)
        spread = std::max(spread, glm::length(f->transform().position() - Vector3(0, 0.5f, 0)));
    EXPECT_GT(spread, 0.5f) << "fragments fly apart";
    EXPECT_EQ(_deaths, 1) << "one death per egg";
}

TEST_F(EggSmash, MarkersForceOrPreventTheBreak)
{
    Egg& egg = MakeEgg();
    egg.Init();
    Run(1.6f);
    GameObject& soft = MakeHitter("Soft");
    soft.AddComponent<MarkerDontSmashEgg>();
    egg.OnCollisionEnter(ContactFrom(soft, 10000.0f));
    EXPECT_FALSE(Smash(egg).HasCrack());

    GameObject& needle = MakeHitter("Needle");
    needle.AddComponent<MarkerNeedSmashEgg>();
    egg.OnCollisionEnter(ContactFrom(needle, 0.1f));
    EXPECT_TRUE(Smash(egg).HasSmash());
}

TEST_F(EggSmash, OnlyCrackFromDrawKeepsTheEggWholeAgainstALineButNotOthers)
{
    Egg& egg = MakeEgg();
    egg.OnlyCrackFromDraw = true;
    egg.Init();
    Run(1.6f);
    GameObject& line = MakeHitter("Line");
    line.AddComponent<FakeDrawPoint>();
    egg.OnCollisionEnter(ContactFrom(line, 5000.0f));
    EXPECT_TRUE(Smash(egg).HasCrack());
    EXPECT_FALSE(Smash(egg).HasSmash());

    // A child collider of a line counts as the line.
    GameObject& child = MakeHitter("Segment");
    child.transform().SetParent(&line.transform());
    Collision fromChild = ContactFrom(line, 5000.0f);
    fromChild.gameObject = &child;
    fromChild.collider = child.GetComponent<Collider>();
    egg.OnCollisionEnter(fromChild);
    EXPECT_FALSE(Smash(egg).HasSmash());

    egg.OnCollisionEnter(ContactFrom(MakeHitter("Rock"), 5000.0f));
    EXPECT_TRUE(Smash(egg).HasSmash());
}

TEST_F(EggSmash, AFallBelowTheScreenKillsOnce)
{
    Egg& egg = MakeEgg({0, -8.5f, 0});
    egg.Init();
    Run(0.1f);
    EXPECT_FALSE(egg.HasDied());
    Ref<Egg> ref(&egg);
    egg.transform().SetPosition({0, -9.2f, 0});
    _engine->RunFrame(kFrame);
    EXPECT_FALSE(ref.IsAlive());
    Run(0.2f);
    EXPECT_EQ(_deaths, 1);
}

TEST_F(EggSmash, StartMovesDependOnTiltAndJoints)
{
    struct Case
    {
        float z;
        bool hanging;
        bool swings;
        bool corrects;
    } cases[] = {{0.3f, false, true, true}, {359.5f, false, false, false}, {0.0f, true, false, true}};
    for (const Case& c : cases)
    {
        Egg& egg = MakeEgg({0, 0.5f, 0}, {0, 0, c.z});
        if (c.hanging)
        {
            GameObject* hook = GameObject::Create("Hook");
            hook->AddComponent<Rigidbody>()->SetIsKinematic(true);
            hook->AddComponent<FixedJoint>()->SetConnectedBody(egg.GetComponent<Rigidbody>());
        }
        egg.Init();
        auto* swing = egg.GetComponentInChildren<SideToSideSwinging>();
        EXPECT_EQ(swing->GetHasStarted(), c.swings) << c.z;
        EXPECT_EQ(egg.CorrectRotation, c.corrects) << c.z;
        Object::DestroyImmediate(&egg.gameObject());
    }
}

TEST_F(EggSmash, FaceIndexWrapsIntoTheEggsOwnFaces)
{
    Egg& egg = MakeEgg();
    ASSERT_EQ(egg.Faces.size(), 3u);
    egg.Init();
    egg.ShowFace(4);
    EXPECT_EQ(egg.EggAnimator(), static_cast<IEggAnimator*>(egg.Faces[1].Get()));
    EXPECT_TRUE(egg.Faces[1]->gameObject().activeSelf());
    EXPECT_FALSE(egg.Faces[0]->gameObject().activeSelf());
    egg.Faces.clear();
    egg.ShowFace(2); // no faces: nothing shown, no crash
}

} // namespace

namespace
{

// Real contacts from the physics world: a heavy crate dropped from 3 m breaks the egg, a light one set down
// gently only cracks it.
class EggDrop : public EggSmash
{
protected:
    Ref<Egg> DropOnEgg(float aMass, float aHeight)
    {
        Egg& egg = MakeEgg({0, 0.5f, 0});
        egg.SwingOnStart = false;
        egg.Init();
        Run(1.6f);
        GameObject* crate = GameObject::Create("Crate");
        crate->transform().SetPosition({0, aHeight + 0.15f, 0});
        crate->transform().SetLocalScale({0.3f, 0.3f, 0.3f});
        crate->AddComponent<BoxCollider>();
        crate->AddComponent<Rigidbody>()->SetMass(aMass);
        Ref<Egg> ref(&egg);
        Run(1.2f);
        return ref;
    }
};

TEST_F(EggDrop, AHeavyCrateFromThreeMetresBreaksTheEgg)
{
    Ref<Egg> egg = DropOnEgg(3.0f, 3.0f);
    EXPECT_FALSE(egg.IsAlive());
    EXPECT_EQ(_deaths, 1);
}

// A crate that lands off the picture's plane pushes the egg back and breaks it there. The egg and its
// fragments stay on the plane, as lines do (nothing drifts behind the ground and falls below the level),
// the fragments come to rest on the ground rather than in or under it, and none is flung by its launch
// spin: no piece moves further in one step than the launch push can carry it.
TEST_F(EggDrop, TheEggAndItsFragmentsStayOnThePlayPlane)
{
    Egg& egg = MakeEgg({0, 0.5f, 0});
    egg.SwingOnStart = false;
    egg.Init();
    Run(1.6f);
    std::vector<Ref<Rigidbody>> pieces;
    for (Rigidbody* body : egg.transform().Find("Fragments")->gameObject().GetComponentsInChildren<Rigidbody>(true))
        if (&body->gameObject() != &egg.gameObject())
            pieces.emplace_back(body);
    ASSERT_EQ(pieces.size(), 8u);
    GameObject* crate = GameObject::Create("Crate");
    crate->transform().SetPosition({0.15f, 3.15f, 0.3f});
    crate->transform().SetLocalScale({0.3f, 0.3f, 0.3f});
    crate->AddComponent<BoxCollider>();
    crate->AddComponent<Rigidbody>()->SetMass(3.0f);
    Ref<Egg> ref(&egg);
    std::vector<Vector3> last(pieces.size());
    std::vector<float> launchZ(pieces.size(), 0.0f);
    float eggZ = 0.0f;
    float farthestStep = 0.0f;
    bool launched = false;
    for (int frame = 0; frame < 200; ++frame)
    {
        _engine->RunFrame(kFrame);
        if (ref.IsAlive())
        {
            eggZ = std::max(eggZ, std::fabs(ref->transform().position().z));
            continue;
        }
        for (std::size_t i = 0; i < pieces.size(); ++i)
        {
            ASSERT_TRUE(pieces[i].IsAlive());
            const Vector3 at = pieces[i]->transform().position();
            if (!launched)
                launchZ[i] = at.z;
            else
                farthestStep = std::max(farthestStep, glm::length(at - last[i]));
            last[i] = at;
        }
        launched = true;
    }
    ASSERT_TRUE(launched) << "the crate did not break the egg";
    EXPECT_LT(eggZ, 1e-3f) << "the egg was pushed off the plane";
    // The push: 350 N/kg for one step from at most 0.4 below the piece, some 7 m/s, 0.14 a step.
    EXPECT_LT(farthestStep, 0.25f);
    for (std::size_t i = 0; i < pieces.size(); ++i)
    {
        SCOPED_TRACE(pieces[i]->gameObject().name());
        const Vector3 at = pieces[i]->transform().position();
        EXPECT_NEAR(at.z, launchZ[i], 1e-3f);
        EXPECT_GT(at.y, 0.0f) << "the piece is in or under the ground";
        const Quaternion q = pieces[i]->transform().rotation();
        EXPECT_LT(std::fabs(q.x) + std::fabs(q.y), 1e-3f) << "the piece turned out of the plane";
    }
}

TEST_F(EggDrop, ALightCrateSetDownGentlyOnlyCracksIt)
{
    Ref<Egg> egg = DropOnEgg(0.02f, 1.06f);
    ASSERT_TRUE(egg.IsAlive());
    EXPECT_TRUE(Smash(*egg).HasCrack());
    EXPECT_FALSE(Smash(*egg).HasSmash());
}

} // namespace

namespace
{

// The face keeps blinking and glancing on its own: the eye clips end with the events that start the
// next wait, so over 15 s the eyes play several times.
TEST_F(EggSmash, TheFaceBlinkLoopKeepsGoing)
{
    Egg& egg = MakeEgg();
    egg.Init();
    egg.ShowFace(0);
    auto* eyes = egg.Faces[0]->GetComponent<Animator>();
    ASSERT_NE(eyes, nullptr);
    int starts = 0;
    bool wasPlaying = false;
    for (int i = 0; i < 750; ++i)
    {
        _engine->RunFrame(kFrame);
        const bool playing = eyes->isPlaying();
        starts += playing && !wasPlaying ? 1 : 0;
        wasPlaying = playing;
    }
    EXPECT_GE(starts, 3);
}

TEST_F(EggSmash, CryLaughAndHat)
{
    Egg& egg = MakeEgg();
    egg.Init();
    egg.ShowFace(0);
    Animator* mouth = egg.Faces[0]->MouthAnimator.Get();
    ASSERT_NE(mouth, nullptr);
    egg.PlayCry(0.3f);
    EXPECT_TRUE(mouth->IsInState("Voice_1"));
    EXPECT_FLOAT_EQ(mouth->speed(), 0.3f);
    egg.PlayLaugh();
    EXPECT_TRUE(mouth->IsInState("Laugh_1"));
    EXPECT_FLOAT_EQ(mouth->speed(), 0.3f) << "the cry's speed stays for later clips";

    SpriteRenderer* hat = egg.HatSprite.Get();
    ASSERT_NE(hat, nullptr);
    EXPECT_FALSE(hat->enabled()) << "bare by default";
    egg.SetHat(std::make_shared<Sprite>());
    EXPECT_TRUE(hat->enabled());
    egg.SetHat(nullptr);
    EXPECT_FALSE(hat->enabled());
}

TEST_F(EggSmash, TheTriggerPathBreaksWithoutWaitingButHonoursTheMarker)
{
    Egg& egg = MakeEgg();
    egg.SmashByTrigger = true;
    egg.Init();
    GameObject& soft = MakeHitter("Soft");
    soft.AddComponent<MarkerDontSmashEgg>();
    egg.OnTriggerEnter(*soft.GetComponent<Collider>());
    EXPECT_FALSE(Smash(egg).HasSmash());
    egg.OnTriggerEnter(*MakeHitter().GetComponent<Collider>());
    EXPECT_TRUE(Smash(egg).HasSmash()) << "no wait for the pause, no crack first";
    EXPECT_FALSE(Smash(egg).HasCrack());
}

} // namespace

namespace
{

// The upright check on its own (the egg's physics left out): beyond 10 degrees, or any negative tilt, the
// target is turned back by the check and the turn; a small positive lean stays; rounding noise just under
// 360 is no tilt.
TEST_F(EggSmash, TheUprightCheckTurnsBackTiltsBeyondTenAndAnyNegativeOne)
{
    struct Case
    {
        float tilt;
        float after;
    } cases[] = {{15.0f, 0.0f}, {-1.0f, 0.0f}, {5.0f, 5.0f}, {-0.001f, -0.001f}};
    for (const Case& c : cases)
    {
        GameObject* go = GameObject::Create("Upright");
        auto* control = go->AddComponent<EggRotationControl>();
        go->transform().SetEulerAngles({0, 0, c.tilt});
        control->Init(go->transform());
        control->StartCorrectYRotation();
        Run(1.5f);
        float z = go->transform().eulerAngles().z;
        z = z > 180.0f ? z - 360.0f : z;
        EXPECT_NEAR(z, c.after, 0.01f) << c.tilt;
        EXPECT_TRUE(control->Active());
        control->Stop();
        EXPECT_FALSE(control->Active());
        Object::DestroyImmediate(go);
    }
}

} // namespace

namespace
{

// At the break the blood leaves the egg (it outlives it) and flows, then freezes 0.6 s later.
TEST_F(EggSmash, TheBloodFlowsAndFreezes)
{
    Egg& egg = MakeEgg();
    egg.Init();
    auto* blood = egg.transform().Find("Blood")->gameObject().GetComponent<ParticleSystem>();
    ASSERT_NE(blood, nullptr);
    Smash(egg).Smash();
    EXPECT_NE(blood->transform().parent(), &egg.transform()) << "moved beside the egg";
    EXPECT_TRUE(blood->isPlaying());
    Run(0.5f);
    EXPECT_FALSE(blood->isPaused());
    Run(0.2f);
    EXPECT_TRUE(blood->isPaused());
}

} // namespace
