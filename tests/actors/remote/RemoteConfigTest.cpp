// The egg rules the remote configuration changes: the fragments' wait (MaxFrailty) and the idle voices'
// timings and cry speed (PrefSound), with the kit marked ready on a data service the test owns.
#include "KitStatics.h"
#include "../support/ActorsFixture.h"
#include "tests/support/FakeDataService.h"

#include "actors/eggs/Egg.h"
#include "actors/eggs/EggController.h"
#include "actors/eggs/EggFace.h"
#include "actors/eggs/EggSmashSystem.h"

#include <platform/anim/Animator.h>
#include <publisher_kit/Flintbox.h>
#include <publisher_kit/KitServices.h>

using namespace actors_test;

namespace
{

// Hands the publisher kit a fake data service, so that a test can set remote values before it
// spawns an egg and then watch the egg's timing and animator. The kit's facade is static, so it is
// reset before and after each test; otherwise one test's service could still be there for the
// next.
class RemoteConfig : public ActorsFixture
{
protected:
    void SetUp() override
    {
        ActorsFixture::SetUp();
        ResetKitFacade();
        _data = std::make_shared<FakeDataService>();
        Flintbox::Services services;
        services.data = _data;
        Flintbox::MarkInitialized(services);
        AddGround();
        EggController::FaceID = 0;
    }
    void TearDown() override
    {
        ResetKitFacade();
        ActorsFixture::TearDown();
    }
    // A reference into the same service object the kit was given, so an edit here needs no further
    // hand-over.
    FlintboxConfig& config() { return _data->config; }

    std::shared_ptr<FakeDataService> _data;
};

TEST_F(RemoteConfig, AnyMaxFrailtyButOneWaitsTheSmashDelay)
{
    config().MaxFrailty = 0;
    Egg& egg = *Spawn("templates/actors/eggs/Egg", {0, 0.5f, 0})->GetComponent<Egg>();
    egg.Init();
    auto& smash = *egg.GetComponentInChildren<EggSmashSystem>();
    int launched = 0;
    smash.EventFragmentLaunched().Subscribe([&] { ++launched; });
    smash.Smash();
    Run(0.06f);
    EXPECT_EQ(launched, 0) << "not yet: the smash delay is 0.1 s";
    // Three frames have passed, 0.06 s; five more bring it to 0.16 s, beyond the delay.
    Run(0.1f);
    EXPECT_EQ(launched, 1);
}

TEST_F(RemoteConfig, TheFanSoundSetSlowsTheCriesAndTakesItsVoiceTimings)
{
    config().PrefSound = "_fan";
    Egg& egg = *Spawn("templates/actors/eggs/Egg", {0, 0.5f, 0})->GetComponent<Egg>();
    auto* controller = GameObject::Create("Controllers")->AddComponent<EggController>();
    PauseSoundItem other;
    other.PrefSound = "_other";
    other.StartPauseVoice = {1, 1};
    PauseSoundItem fan;
    fan.PrefSound = "_fan";
    fan.StartPauseVoice = {2, 2};
    fan.PauseVoice = {3, 4};
    // The wanted entry is second, so taking the first one regardless of its name would give 1
    // instead of 2.
    controller->PauseVoiceList = {other, fan};
    _engine->RunFrame(kFrame);
    controller->Activate();
    EXPECT_FLOAT_EQ(controller->StartPauseVoice().x, 2.0f);
    EXPECT_FLOAT_EQ(controller->PauseVoice().y, 4.0f);
    // Both start values are 2, so the first voice is due at 2 s, and 105 frames end just past it.
    Run(2.1f);
    Animator* mouth = egg.Faces[0]->MouthAnimator.Get();
    EXPECT_TRUE(mouth->IsInState("Voice_1"));
    EXPECT_FLOAT_EQ(mouth->speed(), 0.3f);
}

} // namespace
