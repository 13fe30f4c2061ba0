// The egg controllers turn deaths into the level's outcome through IEggLevelFlow, give faces (the shared
// index wrapping per egg) and run the idle voices; the good egg breaks at 10 N and dies once.
#include "../support/ActorsFixture.h"

#include "actors/eggs/Egg.h"
#include "actors/eggs/EggController.h"
#include "actors/eggs/EggFace.h"
#include "actors/eggs/EggGood.h"
#include "actors/eggs/EggGoodController.h"
#include "actors/eggs/EggSmashSystem.h"
#include "actors/eggs/IEggLevelFlow.h"
#include "actors/eggs/IHatProvider.h"
#include "actors/movers/ShakeTransform.h"

#include <platform/render/Camera.h>
#include <platform/render/Sprite.h>
#include <platform/render/SpriteRenderer.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace actors_test;

namespace
{

class RecordingFlow : public Behaviour, public IEggLevelFlow
{
public:
    std::vector<std::string> calls;
    bool failActive = false;
    void StartTestLevelFail() override { calls.push_back("fail test"); }
    void StartTestLevelWin() override { calls.push_back("win test"); }
    bool IsLevelFailActive() const override { return failActive; }
    void StopLevelForWin() override { calls.push_back("stop"); }
    void ActivateLevelWin() override { calls.push_back("win"); }
    void FailByGoodEgg() override { calls.push_back("fail"); }
};

class EggControllers : public ActorsFixture
{
protected:
    void SetUp() override
    {
        ActorsFixture::SetUp();
        EggController::FaceID = 0;
        AddGround();
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>();
        _shaker = cam->AddComponent<ShakeTransform>();
        _flow = GameObject::Create("Flow")->AddComponent<RecordingFlow>();
        GameObject* controllers = GameObject::Create("Controllers");
        _eggs = controllers->AddComponent<EggController>();
        _good = controllers->AddComponent<EggGoodController>();
    }

    Egg& AddEgg(float aX)
    {
        return *Spawn("templates/actors/eggs/Egg", {aX, 0.5f, 0})->GetComponent<Egg>();
    }
    EggGood& AddGoodEgg(float aX)
    {
        return *Spawn("templates/actors/eggs/EggGood", {aX, 0.5f, 0})->GetComponent<EggGood>();
    }
    void StartLevel()
    {
        _engine->RunFrame(kFrame);
        _eggs->Activate();
        _good->Activate();
        Run(1.6f); // past the eggs' pause before contacts count
    }
    void Break(Egg& aEgg)
    {
        aEgg.GetComponentInChildren<EggSmashSystem>()->Smash();
        Run(0.1f);
    }

    ShakeTransform* _shaker = nullptr;
    RecordingFlow* _flow = nullptr;
    EggController* _eggs = nullptr;
    EggGoodController* _good = nullptr;
};

TEST_F(EggControllers, TwoTargetsNoGoodEggs)
{
    Egg& a = AddEgg(-2);
    Egg& b = AddEgg(2);
    StartLevel();
    Break(a);
    EXPECT_EQ(_flow->calls, (std::vector<std::string>{"fail test"}));
    EXPECT_TRUE(_shaker->IsShaking());
    Run(1.5f);
    Break(b);
    EXPECT_EQ(_flow->calls, (std::vector<std::string>{"fail test", "stop"}));
    EXPECT_FALSE(_eggs->HasPendingVoice()) << "the idle voices end with the last egg";
    Run(0.8f);
    EXPECT_EQ(_flow->calls.size(), 2u);
    Run(0.3f);
    EXPECT_EQ(_flow->calls, (std::vector<std::string>{"fail test", "stop", "win"})) << "the win 1 s after";
}

TEST_F(EggControllers, LastTargetWithAGoodEggLeavesTheWinToTheSettleTest)
{
    Egg& target = AddEgg(-2);
    AddGoodEgg(2);
    StartLevel();
    Break(target);
    Run(1.5f);
    EXPECT_EQ(_flow->calls, (std::vector<std::string>{"win test"}));
}

TEST_F(EggControllers, AGoodEggDyingFirstFailsOnceAndTheLastTargetThenDecidesNothing)
{
    Egg& target = AddEgg(-2);
    EggGood& good = AddGoodEgg(2);
    EggGood& second = AddGoodEgg(4);
    StartLevel();
    // 10 N is the good egg's threshold: squared 100.
    Ref<EggGood> goodRef(&good);
    good.OnCollisionEnter(ContactFrom(target.gameObject(), 10.01f));
    Run(0.1f);
    EXPECT_FALSE(goodRef.IsAlive());
    EXPECT_EQ(_flow->calls, (std::vector<std::string>{"fail"}));
    EXPECT_TRUE(_good->HasDied());
    second.GetComponentInChildren<EggSmashSystem>()->Smash();
    Run(0.1f);
    Break(target);
    Run(1.5f);
    EXPECT_EQ(_flow->calls, (std::vector<std::string>{"fail"}));
}

TEST_F(EggControllers, AGoodEggBelowItsThresholdLives)
{
    AddEgg(-2);
    EggGood& good = AddGoodEgg(2);
    StartLevel();
    good.OnCollisionEnter(ContactFrom(GameObject::Find("Ground") ? *GameObject::Find("Ground") : good.gameObject(), 9.9f));
    Run(0.2f);
    EXPECT_FALSE(good.HasDied());
}

TEST_F(EggControllers, AGoodEggDiesOnceWhenItBreaksAndFalls)
{
    AddEgg(-2);
    EggGood& good = AddGoodEgg(2);
    int deaths = 0;
    EggGood::EVENT_DIE.Subscribe(_flow, [&](EggGood*) { ++deaths; });
    StartLevel();
    good.GetComponentInChildren<EggSmashSystem>()->Smash();
    good.SetDie();
    good.SetDie();
    Run(0.2f);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(_flow->calls, (std::vector<std::string>{"fail"}));
}

TEST_F(EggControllers, FacesFollowTheSharedIndexAndWrapPerEgg)
{
    Egg& a = AddEgg(-2);
    Egg& b = AddEgg(0);
    Egg& c = AddEgg(2);
    // The second egg has only two faces: index 1 of its own list, and the next index 2 wraps to 0.
    b.Faces.resize(2);
    EggController::FaceID = 1;
    _engine->RunFrame(kFrame);
    _eggs->Activate();
    auto shown = [](Egg& aEgg) {
        for (size_t i = 0; i < aEgg.Faces.size(); ++i)
            if (aEgg.EggAnimator() == static_cast<IEggAnimator*>(aEgg.Faces[i].Get()))
                return static_cast<int>(i);
        return -1;
    };
    EXPECT_EQ(shown(a), 1);
    EXPECT_EQ(shown(b), 0);
    EXPECT_EQ(shown(c), 0);
    EXPECT_EQ(EggController::FaceID, 1) << "three eggs of three faces from 1: 1, 2, 0, next 1";
}

TEST_F(EggControllers, IdleVoicesStartAfterFiveSecondsAndStopWithTheFailEdge)
{
    AddEgg(0);
    _engine->RunFrame(kFrame);
    _eggs->Activate();
    EXPECT_FLOAT_EQ(_eggs->StartPauseVoice().x, 5.0f);
    EXPECT_FLOAT_EQ(_eggs->StartPauseVoice().y, 5.0f);
    Run(4.9f);
    EXPECT_TRUE(_eggs->HasPendingVoice());
    _flow->failActive = true;
    Run(0.3f);
    EXPECT_FALSE(_eggs->HasPendingVoice()) << "no new voice once the fail edge runs";
}

TEST_F(EggControllers, LaughsAtTheEnd)
{
    RecordingSounds& sounds = InstallSounds();
    Egg& a = AddEgg(-2);
    Egg& b = AddEgg(0);
    AddGoodEgg(2);
    StartLevel();
    Break(b);
    sounds.played.clear();
    _eggs->PlayLiveEggsLaugh();
    ASSERT_EQ(sounds.played.size(), 1u) << "only the living egg laughs";
    EXPECT_EQ(sounds.played[0].rfind("Smeh_", 0), 0u);
    const int n = std::stoi(sounds.played[0].substr(5));
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 8);
    EXPECT_TRUE(a.Faces[0]->MouthAnimator->IsInState("Laugh_1") || a.Faces[1]->MouthAnimator->IsInState("Laugh_1") ||
                a.Faces[2]->MouthAnimator->IsInState("Laugh_1"));

    sounds.played.clear();
    _good->PlayEggLaunch();
    ASSERT_EQ(sounds.played.size(), 1u);
    EXPECT_EQ(sounds.played[0].rfind("Smeh_", 0), 0u) << "one of the good egg's laughs";
}

} // namespace

namespace
{

// Good eggs standing on the ground beside a swinging target egg and one that only rights itself never
// break by themselves: a level at rest stays at rest (no crack from the swing, no fall).
TEST_F(EggControllers, EggsAtRestLiveForThirtySeconds)
{
    Ref<Egg> swinging(&AddEgg(-4));
    Ref<Egg> tilted(&AddEgg(-2));
    tilted->SwingOnStart = false;
    Ref<EggGood> a(&AddGoodEgg(2));
    Ref<EggGood> b(&AddGoodEgg(4));
    StartLevel();
    for (int i = 0; i < 1500; ++i)
    {
        _engine->RunFrame(kFrame);
        if (!a || !b || !swinging || !tilted)
        {
            ADD_FAILURE() << "an egg broke at rest after " << i * kFrame << " s: " << a.IsAlive() << b.IsAlive()
                          << swinging.IsAlive() << tilted.IsAlive();
            break;
        }
    }
    EXPECT_TRUE(_flow->calls.empty());
    if (swinging)
    {
        EXPECT_FALSE(swinging->GetComponentInChildren<EggSmashSystem>()->HasCrack()) << "the swing cracks nothing";
    }
}

// A swinging egg nobody touches stays where it stands: the swing must not roll its round tip along the
// ground (it once drifted about 0.4 units in 40 s, the two eggs of a level moving apart toward the edges).
TEST_F(EggControllers, SwingingEggsAtRestStayInPlaceForFortySeconds)
{
    Ref<Egg> left(&AddEgg(-2.6f));
    Ref<Egg> right(&AddEgg(2.6f));
    StartLevel();
    float worst = 0.0f;
    for (int i = 0; i < 2000 && left && right; ++i)
    {
        _engine->RunFrame(kFrame);
        worst = std::max({worst, std::fabs(left->transform().position().x + 2.6f),
                          std::fabs(right->transform().position().x - 2.6f)});
    }
    ASSERT_TRUE(left && right) << "an egg broke at rest";
    EXPECT_TRUE(left->EggStartAction()->GetHasStarted() && right->EggStartAction()->GetHasStarted());
    EXPECT_LT(worst, 0.05f) << "largest sideways drift over 40 s";
}

} // namespace



namespace
{

class TwoHats : public Component, public IHatProvider
{
public:
    int handed = 0;
    std::shared_ptr<Sprite> GetNextHat() override
    {
        return handed++ < 2 ? std::make_shared<Sprite>() : nullptr;
    }
};

// The wardrobe hands a hat to each egg in turn; when it runs out (or there is none) the egg stays bare.
TEST_F(EggControllers, HatsComeFromTheProviderOnTheControllersObject)
{
    Egg& a = AddEgg(-2);
    Egg& b = AddEgg(0);
    Egg& c = AddEgg(2);
    _eggs->gameObject().AddComponent<TwoHats>();
    _engine->RunFrame(kFrame);
    _eggs->Activate();
    EXPECT_TRUE(a.HatSprite->enabled());
    EXPECT_TRUE(b.HatSprite->enabled());
    EXPECT_FALSE(c.HatSprite->enabled());
}

// Each idle voice: a random egg cries and plays one of the voices as its idle sound, then the next one is
// 6 to 11 s away.
TEST_F(EggControllers, IdleVoicesAreTheDyhSoundsOnALivingEgg)
{
    RecordingSounds& sounds = InstallSounds();
    AddEgg(0);
    _engine->RunFrame(kFrame);
    _eggs->Activate();
    sounds.looked.clear();
    Run(5.1f);
    ASSERT_EQ(sounds.looked.size(), 1u);
    EXPECT_EQ(sounds.looked[0].rfind("Dyh_", 0), 0u);
    Run(5.8f);
    EXPECT_EQ(sounds.looked.size(), 1u) << "not before 6 s";
    Run(5.2f);
    EXPECT_EQ(sounds.looked.size(), 2u) << "within 11 s";
}

} // namespace
