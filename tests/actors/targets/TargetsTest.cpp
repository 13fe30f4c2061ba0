// Targets and keys: taken by the ragdoll (signal, effect, sound, gone), knocked off by anything else and
// fallen below the line (fail at the first check that finds it there), and the key taken once.
#include "../support/ActorsFixture.h"
#include "../support/PropFlowFake.h"

#include "actors/balls/BallItems.h"
#include "actors/base/Removers.h"
#include "actors/ragdolls/Pendulums.h"
#include "actors/ragdolls/Ragdolls.h"
#include "actors/targets/Targets.h"

#include <platform/render/Camera.h>
#include <platform/render/ParticleSystem.h>

using namespace actors_test;

namespace
{

// Each test gets a fake level flow, recorded sounds and a list of the targets signalled as taken,
// and reads its outcome from them. Some tests let physics bring the bodies together; others call
// the collision or trigger handler directly, so that the moment of the hit is exact.
class Targets : public ActorsFixture
{
protected:
    void SetUp() override
    {
        ActorsFixture::SetUp();
        flow = GameObject::Create("Level")->AddComponent<PropFlowFake>();
        sounds = &InstallSounds();
        _taken = TargetMarker::EventGeted().Subscribe([this](Transform* aTarget) { taken.push_back(aTarget); });
    }
    void TearDown() override
    {
        // The event is static and outlives the fixture, while its handler captures this. Left
        // subscribed, it would push into a destroyed list at the next signal.
        TargetMarker::EventGeted().Unsubscribe(_taken);
        ActorsFixture::TearDown();
    }

    // A limb of a ragdoll (or, without the PartRagdoll, any dynamic body) falling from aFrom.
    GameObject* Faller(const Vector3& aFrom, bool aRagdoll)
    {
        GameObject* go = GameObject::Create(aRagdoll ? "Limb" : "Line");
        go->transform().SetPosition(aFrom);
        go->transform().SetLocalScale(Vector3(0.4f));
        go->AddComponent<SphereCollider>();
        go->AddComponent<Rigidbody>()->SetMass(2.0f);
        if (aRagdoll)
            go->AddComponent<PartRagdoll>();
        return go;
    }

    PropFlowFake* flow = nullptr;
    RecordingSounds* sounds = nullptr;
    std::vector<Transform*> taken;

private:
    EventSubscription _taken = 0;
};

TEST_F(Targets, CoinTakenByTheRagdollSignalsPlaysAndGoes)
{
    // Ref reads null once the object is destroyed, so the coin can be asked for after the run; a
    // plain pointer would dangle.
    Ref<GameObject> coin(Spawn("templates/actors/targets/TargetCoin", Vector3(0.0f, 0.0f, 0.0f)));
    Run(0.04f);
    Faller(Vector3(0.0f, 1.2f, 0.0f), true);
    Run(0.5f);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(sounds->played, std::vector<std::string>{"TakeTarget_1"});
    EXPECT_EQ(coin.Get(), nullptr);
    EXPECT_EQ(flow->fails, 0);
    // The effect was left behind, playing where the coin was.
    auto* sparkle = GameObject::Find("Sparkle");
    ASSERT_NE(sparkle, nullptr);
    EXPECT_TRUE(sparkle->GetComponent<ParticleSystem>()->isPlaying());
}

TEST_F(Targets, CoinTouchedAfterTheFailIsNotTakenButTurnsDynamic)
{
    GameObject* coin = Spawn("templates/actors/targets/TargetCoin", Vector3(0.0f, 0.0f, 0.0f));
    Run(0.04f);
    flow->failActive = true;
    coin->GetComponent<TargetCoin>()->SetTouch();
    EXPECT_TRUE(taken.empty());
    EXPECT_TRUE(sounds->played.empty());
    EXPECT_FALSE(coin->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_TRUE(coin->activeSelf());
}

// Timeline from the hit: at 0.44 s the coin is already under the line, but no fail is counted; by
// 0.54 s the check at 0.5 s has counted one and the coin is gone. Being below the line is not
// enough until a check comes round.
TEST_F(Targets, CoinKnockedOffByALineFailsAtTheFirstCheckBelowTheLine)
{
    GameObject* spawned = Spawn("templates/actors/targets/TargetCoin", Vector3(0.0f, kDefaultDownY + 1.5f, 0.0f));
    Ref<GameObject> coin(spawned);
    Run(0.04f);
    // A line lands on it; the coin is then dropped off below the line by hand.
    coin->GetComponent<TargetCoin>()->OnCollisionEnter(ContactFrom(*Faller(Vector3(5, 0, 0), false), 10.0f));
    EXPECT_TRUE(coin->GetComponent<TargetCoin>()->HasNoRagdollTouched());
    // Moved by hand from 1.5 above the line to 1 below it, so the result does not depend on how
    // long a real fall takes.
    coin->transform().SetPosition(Vector3(0.0f, kDefaultDownY - 1.0f, 0.0f));
    Run(0.44f);
    EXPECT_EQ(flow->fails, 0) << "the first check comes 0.5 s after the hit";
    Run(0.1f);
    EXPECT_EQ(flow->fails, 1);
    EXPECT_EQ(coin.Get(), nullptr);
    EXPECT_TRUE(taken.empty());
}

TEST_F(Targets, PendulumAxisTakesACoinEnteringItsTrigger)
{
    GameObject* coin = Spawn("templates/actors/targets/TargetCoin", Vector3(0.0f, 0.0f, 0.0f));
    GameObject* axis = GameObject::Create("Axis");
    // Three units from the coin, so physics raises no trigger contact of its own and the single
    // signal comes from the direct call below.
    axis->transform().SetPosition(Vector3(3.0f, 0.0f, 0.0f));
    auto* trigger = axis->AddComponent<SphereCollider>();
    trigger->SetIsTrigger(true);
    axis->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* reporter = axis->AddComponent<RendulumAxis>();
    Run(0.04f);
    reporter->OnTriggerEnter(*coin->GetComponent<Collider>());
    EXPECT_EQ(taken.size(), 1u);
}

// Builds its targets in code from a collider, a kinematic body and a Glow child instead of
// spawning a template, so one helper serves both TargetUp and Traget.
class FallingTargets : public Targets
{
protected:
    template <class T> T* Target(const Vector3& aAt, GameObject** aOut = nullptr)
    {
        GameObject* go = GameObject::Create("Target");
        go->transform().SetPosition(aAt);
        go->AddComponent<BoxCollider>();
        auto* body = go->AddComponent<Rigidbody>();
        body->SetIsKinematic(true);
        // Starts with constraints set, so that finding None after the touch of a Traget shows they
        // were cleared.
        body->SetConstraints(static_cast<RigidbodyConstraints>(56));
        GameObject::Create("Glow", &go->transform());
        if (aOut)
            *aOut = go;
        // Added last, so the collider, body and child are already there for whatever the component
        // looks up as it starts.
        return go->AddComponent<T>();
    }
};

TEST_F(FallingTargets, TouchedTargetUpFlashesShowsStarsAndFallsWithItsForce)
{
    GameObject* go = nullptr;
    auto* target = Target<TargetUp>(Vector3(0.0f), &go);
    target->FallForce = Vector3(0.0f, -30.0f, 0.0f);
    target->CriticYDist = 0.5f;
    Run(0.04f);
    Faller(Vector3(0.0f, 1.0f, 0.0f), true);
    Run(0.3f);
    ASSERT_TRUE(target->HasTouched());
    EXPECT_FALSE(go->GetComponent<Rigidbody>()->isKinematic());
    ASSERT_EQ(flow->flashes.size(), 1u);
    EXPECT_EQ(flow->flashes[0].r, 1.0f);
    ASSERT_EQ(flow->stars.size(), 1u);
    EXPECT_NEAR(flow->stars[0].y, 2.0f, 0.3f);
    EXPECT_FALSE(go->transform().Find("Glow")->gameObject().activeSelf());
    EXPECT_TRUE(taken.empty()) << "TargetUp raises no signal";
    // Touched, it may leave the screen without failing the level.
    Run(3.0f);
    EXPECT_EQ(flow->fails, 0);
}

TEST_F(FallingTargets, UntouchedTargetGoneOffScreenFailsOnlyAtTheTwoSecondCheck)
{
    struct Case
    {
        bool traget;
    };
    for (const Case c : {Case{false}, Case{true}})
    {
        // Only the count is reset. The fake keeps failActive true after the first case, so the
        // Traget case begins with a fail already active and must still report its own.
        flow->fails = 0;
        GameObject* go = nullptr;
        if (c.traget)
            Target<Traget>(Vector3(0.0f), &go);
        else
            Target<TargetUp>(Vector3(0.0f), &go);
        Run(0.04f);
        go->transform().SetPosition(Vector3(0.0f, kDefaultDownY - 2.0f, 0.0f));
        Run(1.9f);
        EXPECT_EQ(flow->fails, 0) << c.traget;
        Run(0.1f);
        EXPECT_EQ(flow->fails, 1) << c.traget;
        Run(0.5f);
        EXPECT_EQ(flow->fails, 1) << "once";
    }
}

// Two different limbs hit one after the other, and the second must not signal again. Both start
// well away from the target, so the contacts are those passed in by hand. Unlike a touched
// TargetUp, the body stays kinematic and no flash is shown.
TEST_F(FallingTargets, TragetTouchedSignalsAndChangesLayerKeepingItsKinematicState)
{
    GameObject* go = nullptr;
    auto* target = Target<Traget>(Vector3(0.0f), &go);
    Run(0.04f);
    target->OnCollisionEnter(ContactFrom(*Faller(Vector3(5, 0, 0), true), 5.0f));
    target->OnCollisionEnter(ContactFrom(*Faller(Vector3(8, 0, 0), true), 5.0f));
    EXPECT_EQ(taken.size(), 1u);
    EXPECT_EQ(go->layer(), Traget::kTakenLayer);
    EXPECT_TRUE(go->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_EQ(go->GetComponent<Rigidbody>()->constraints(), RigidbodyConstraints::None);
    EXPECT_TRUE(flow->flashes.empty());
}

TEST_F(Targets, KeyEnteredByTwoRagdollPartsIsTakenOnceAndFliesAway)
{
    GameObject* key = GameObject::Create("Key");
    Ref<GameObject> keyRef(key);
    key->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* trigger = key->AddComponent<SphereCollider>();
    trigger->SetIsTrigger(true);
    auto* gold = key->AddComponent<GoldKey>();
    gold->Trigger = trigger;
    int got = 0;
    gold->EventGetKey.Subscribe([&got](GoldKey*) { ++got; });
    gold->Deactivate();
    EXPECT_FALSE(trigger->enabled()) << "the trigger waits for Activate";
    gold->Activate();
    Run(0.04f);
    GameObject* stranger = Faller(Vector3(3, 0, 0), false);
    gold->OnTriggerEnter(*stranger->GetComponent<Collider>());
    EXPECT_EQ(got, 0);
    gold->OnTriggerEnter(*Faller(Vector3(5, 0, 0), true)->GetComponent<Collider>());
    // A direct call gets past a disabled collider, so the key itself has to refuse the second
    // take.
    gold->OnTriggerEnter(*Faller(Vector3(7, 0, 0), true)->GetComponent<Collider>());
    EXPECT_EQ(got, 1);
    EXPECT_TRUE(gold->HasTaked());
    EXPECT_FALSE(trigger->enabled());
    Run(1.4f);
    EXPECT_EQ(keyRef.Get(), nullptr) << "flown towards the camera, shrunk and gone";
}

TEST_F(Targets, LevelCoinHidesByDefaultAndTheFirstBubbleKnocksItTowardsTheCamera)
{
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    // The coins are left at z = 0, so towards this camera means a negative z velocity.
    cam->transform().SetPosition(Vector3(0.0f, 0.0f, -10.0f));
    cam->AddComponent<Camera>();
    auto makeCoin = [](bool aHide) {
        GameObject* go = GameObject::Create("LevelCoin");
        go->AddComponent<SphereCollider>()->SetIsTrigger(true);
        auto* body = go->AddComponent<Rigidbody>();
        body->SetIsKinematic(true);
        body->SetMass(0.3f);
        auto* coin = go->AddComponent<LevelCoin>();
        // Set after the component is added but before the first frame runs, so the coin has to act
        // on it later than at the moment of adding.
        coin->Hide = aHide;
        return coin;
    };
    LevelCoin* hidden = makeCoin(true);
    LevelCoin* shown = makeCoin(false);
    Ref<GameObject> shownObject(&shown->gameObject());
    Run(0.04f);
    EXPECT_FALSE(hidden->gameObject().activeSelf());
    EXPECT_TRUE(shown->gameObject().activeSelf());

    GameObject* stranger = Faller(Vector3(3, 0, 0), false);
    shown->OnTriggerEnter(*stranger->GetComponent<Collider>());
    EXPECT_FALSE(shown->IsKnocked()) << "only a bubble knocks it";
    GameObject* bubble = Faller(Vector3(5, 0, 0), false);
    bubble->AddComponent<BubbleItem>();
    shown->OnTriggerEnter(*bubble->GetComponent<Collider>());
    shown->OnTriggerEnter(*bubble->GetComponent<Collider>());
    ASSERT_TRUE(shown->IsKnocked());
    auto* body = shown->GetComponent<Rigidbody>();
    EXPECT_FALSE(body->isKinematic());
    Run(0.04f);
    EXPECT_LT(body->velocity().z, -2.0f) << "towards the camera";
    // Counted from the knock, the coin is still there at 1.84 s and gone by 2.14 s, one reading on
    // either side of the 2 s limit.
    Run(1.8f);
    EXPECT_NE(shownObject.Get(), nullptr);
    Run(0.3f);
    EXPECT_EQ(shownObject.Get(), nullptr) << "gone 2 s after the knock";
}

} // namespace
