// Bees from their templates: the release deals the target eggs in turn, a swarm reaches and breaks an egg,
// lasting contacts rebound, the recall, deaths and a level reload with bees alive; no target, no dealing.
#include "../support/ActorsFixture.h"

#include "actors/eggs/Egg.h"
#include "actors/eggs/EggController.h"
#include "actors/hazards/Bee.h"
#include "actors/hazards/BeeController.h"
#include "actors/hazards/Beehive.h"

#include <platform/anim/Animator.h>

#include <platform/core/Log.h>
#include <platform/render/Camera.h>

using namespace actors_test;

namespace
{

// A level root carries both controllers, and the helpers parent hives and eggs under it, so
// destroying the root takes them along. Tests place hives and eggs first and call Release last.
class Bees : public ActorsFixture
{
protected:
    void SetUp() override
    {
        ActorsFixture::SetUp();
        // The face counter is static, so a value left by an earlier test would carry over into
        // this one.
        EggController::FaceID = 0;
        AddGround();
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<Camera>()->orthographic = true;
        _level = GameObject::Create("Level");
        _eggs = _level->AddComponent<EggController>();
        _bees = _level->AddComponent<BeeController>();
    }

    Beehive& AddHive(const Vector3& aAt, int aCount)
    {
        Beehive* hive = Spawn("templates/actors/hazards/Beehive", aAt)->GetComponent<Beehive>();
        // The count has to be set before the release, because activating the hive is what creates
        // its bees.
        hive->BeeCount = aCount;
        hive->transform().SetParent(&_level->transform());
        return *hive;
    }
    Egg& AddEgg(const Vector3& aAt)
    {
        Egg* egg = Spawn("templates/actors/eggs/Egg", aAt)->GetComponent<Egg>();
        egg->transform().SetParent(&_level->transform());
        return *egg;
    }
    void Release()
    {
        _engine->RunFrame(kFrame);
        // Eggs are activated before bees, since the bees' release deals those eggs out as targets.
        _eggs->Activate();
        _bees->Activate();
    }

    GameObject* _level = nullptr;
    EggController* _eggs = nullptr;
    BeeController* _bees = nullptr;
};

// Ten bees over three eggs split 4, 3, 3. The deal restarts at the first egg for each hive: were
// it carried on from the left hive, the right hive's first bee would get egg 10 % 3 = 1, the
// second one.
TEST_F(Bees, TheReleaseDealsTheTargetEggsInTurnToEveryHivesBees)
{
    Beehive& left = AddHive({-3, 5, 0}, 10);
    Beehive& right = AddHive({3, 5, 0}, 10);
    Egg* eggs[] = {&AddEgg({-2, 0.5f, 0}), &AddEgg({0, 0.5f, 0}), &AddEgg({2, 0.5f, 0})};
    Release();

    EXPECT_EQ(_bees->ListAllBees().size(), 20u);
    EXPECT_FALSE(_bees->HasGoHome());
    for (Beehive* hive : {&left, &right})
    {
        ASSERT_EQ(hive->BeeList().size(), 10u);
        std::vector<Vector3> spots;
        for (size_t i = 0; i < 10; ++i)
        {
            Bee* bee = hive->BeeList()[i].Get();
            EXPECT_TRUE(bee->IsActive());
            EXPECT_EQ(bee->transform().parent(), &hive->transform());
            // Bees 1, 4, 7, 10 at the first egg, 2, 5, 8 at the second, 3, 6, 9 at the third.
            EXPECT_EQ(bee->Target(), &eggs[i % 3]->transform()) << "bee " << i + 1;
            spots.push_back(bee->transform().position());
        }
        // Evenly along the row from its start, the end excluded (the row is 2.4 long: every 0.24).
        const Vector3 start = hive->StartPosition->position();
        // The tolerance is a quarter of the 0.24 spacing, so a bee one slot off fails. The last
        // bee belongs at 2.16; a row that included its end would put it at 2.4.
        EXPECT_NEAR(spots[0].x - start.x, 0.0f, 0.06f);
        EXPECT_NEAR(spots[9].x - start.x, 9 * 0.24f, 0.06f);
    }
    // Once only: a second spawn adds nothing.
    left.Activate();
    EXPECT_EQ(left.BeeList().size(), 10u);
}

TEST_F(Bees, WithNoTargetEggTheBeesAreNotDealtAnythingAndNothingBreaks)
{
    Beehive& hive = AddHive({0, 3, 0}, 6);
    Release();
    EXPECT_EQ(hive.BeeList().size(), 6u);
    for (const Ref<Bee>& bee : hive.BeeList())
    {
        EXPECT_FALSE(bee->IsActive());
        EXPECT_EQ(bee->Target(), nullptr);
    }
    Run(0.5f);
    // An empty list passed straight to the hive must also leave the bees inactive: there is no egg
    // to take in turn, and wrapping an index over zero eggs would divide by zero.
    hive.GoToTargets({});
    EXPECT_FALSE(hive.BeeList()[0]->IsActive());
}

TEST_F(Bees, ASwarmReachesAnEggAndBreaksItThenFliesHomeTenSecondsAfterTheRelease)
{
    Beehive& hive = AddHive({-3.5f, 3.0f, 0}, 8);
    Egg& egg = AddEgg({3.0f, 0.5f, 0});
    egg.SmashImpuls = 150.0f; // the bee levels' fragile target egg: a bee's bump breaks it
    int deaths = 0;
    Egg::EVENT_DIE.Subscribe(_level, [&deaths](Egg*) { ++deaths; });
    Release();

    float waited = 0.0f;
    // Polls in 0.1 s steps and gives up at about 9 s, which keeps the remaining wait up to the 10
    // s recall positive.
    while (deaths == 0 && waited < 9.0f)
    {
        Run(0.1f);
        waited += 0.1f;
    }
    EXPECT_EQ(deaths, 1) << "the bees broke the egg";
    EXPECT_GT(waited, 1.5f) << "not before the egg's own pause";

    // Brackets the recall whenever the egg broke: after a break at 4.0 s this runs 5.8 s to reach
    // 9.8 s, and the next 0.3 s ends at 10.1 s.
    Run(10.0f - waited - 0.2f);
    EXPECT_FALSE(_bees->HasGoHome());
    Run(0.3f);
    EXPECT_TRUE(_bees->HasGoHome());
    for (const Ref<Bee>& bee : hive.BeeList())
    {
        EXPECT_EQ(bee->Target(), hive.PreHome.Get());
        EXPECT_EQ(bee->Mode(), Bee::FlyMode::Prehome);
        EXPECT_FLOAT_EQ(bee->GetComponent<Rigidbody>()->drag(), Bee::kPrehomeDrag);
    }
    // The pre-home trigger sends them on home.
    Bee& bee = *hive.BeeList()[0].Get();
    // Saved before home mode starts, because entering it scales the bee's own rebound value.
    const float rebound = bee.ImpulsCollision;
    // The trigger handler is called directly, so the test does not depend on when the bee would
    // fly into it.
    hive.PreHome->GetComponent<BeePreHome>()->OnTriggerEnter(*bee.GetComponent<Collider>());
    EXPECT_EQ(bee.Mode(), Bee::FlyMode::Home);
    EXPECT_EQ(bee.Target(), hive.Home.Get());
    EXPECT_FLOAT_EQ(bee.GetComponent<Rigidbody>()->drag(), bee.HomeDrag);
    EXPECT_FLOAT_EQ(bee.ImpulsCollision, rebound * Bee::kHomeReboundFactor);
    EXPECT_EQ(bee.gameObject().tag(), "Untagged");
    // A second trigger must change nothing; entering again would leave the rebound multiplied by
    // the factor squared.
    hive.PreHome->GetComponent<BeePreHome>()->OnTriggerEnter(*bee.GetComponent<Collider>());
    EXPECT_FLOAT_EQ(bee.ImpulsCollision, rebound * Bee::kHomeReboundFactor) << "home mode is entered once";
}

TEST_F(Bees, ALastingContactRedrawsTheReboundAndPushesAwayFromTheContact)
{
    Beehive& hive = AddHive({0, 3, 0}, 1);
    AddEgg({3, 0.5f, 0});
    Release();
    Bee& bee = *hive.BeeList()[0].Get();
    ContactPoint point;
    point.point = bee.transform().position() + Vector3(0.3f, 0.0f, 0.0f);
    // The collision only views this array, so it must outlive the calls, and moving the point
    // below changes what the second call sees without rebuilding the contact.
    ContactPoint points[] = {point};
    Collision contact;
    contact.contacts = points;
    bee.OnCollisionStay(contact);
    // The pause is drawn from the range DelayAfterCollision.x to .y, so only its bounds can be
    // checked. The point lies 0.3 to the right, which makes the unit direction away from it -1 on
    // x.
    EXPECT_GE(bee.ReboundCounter(), bee.DelayAfterCollision.x);
    EXPECT_LE(bee.ReboundCounter(), bee.DelayAfterCollision.y);
    EXPECT_NEAR(bee.DirAwayCollision().x, -1.0f, 1e-4f);

    // A contact point on the bee itself leaves no direction.
    points[0].point = bee.transform().position();
    bee.OnCollisionStay(contact);
    // Normalising a zero vector would give NaN, which compares unequal to 0, so this also proves
    // that the bee handles the zero length separately.
    EXPECT_EQ(glm::length(bee.DirAwayCollision()), 0.0f);
}

TEST_F(Bees, ADeadBeeFallsAndTheLastDeathOfEveryHiveEndsTheListening)
{
    Beehive& first = AddHive({-3, 4, 0}, 2);
    Beehive& second = AddHive({3, 4, 0}, 1);
    AddEgg({0, 0.5f, 0});
    Release();
    ASSERT_TRUE(_bees->ListensToHives());
    std::vector<Beehive*> emptied;
    Beehive::EventAllBeesDied.Subscribe(_level, [&emptied](Beehive* aHive) { emptied.push_back(aHive); });

    // The pointer is kept because a dying bee leaves its hive's list; afterwards index 0 is the
    // surviving bee.
    Bee* bee = first.BeeList()[0].Get();
    const float y = bee->transform().position().y;
    // Sends the death by method name, while the later deaths call the method directly; both have
    // to work.
    bee->gameObject().SendMessage("HotDie");
    EXPECT_FALSE(bee->IsActive());
    EXPECT_EQ(bee->gameObject().layer(), _library->LayerByName("shell"));
    EXPECT_TRUE(bee->GetComponent<Animator>()->IsInState("HotDie"));
    EXPECT_EQ(first.BeeList().size(), 1u);
    EXPECT_TRUE(emptied.empty());
    Run(0.5f);
    // Free fall at 9.81 would cover about 1.2 in half a second, so 0.5 leaves room for drag.
    EXPECT_LT(bee->transform().position().y, y - 0.5f) << "it falls";

    first.BeeList()[0]->HotDie();
    EXPECT_EQ(emptied, std::vector<Beehive*>{&first});
    // Listening ends level by level: a hive lets go of its bees once it is empty, but the
    // controller keeps listening until the last hive has emptied too.
    EXPECT_FALSE(first.ListensToBees());
    EXPECT_TRUE(_bees->ListensToHives());
    second.BeeList()[0]->HotDie();
    EXPECT_FALSE(_bees->ListensToHives());
}

TEST_F(Bees, ALevelUnloadedWithBeesAliveLeavesNobodyListening)
{
    AddHive({0, 4, 0}, 3);
    AddEgg({0, 0.5f, 0});
    Release();
    // The count is of listeners, not bees: one hive listens for all three of its bees, and one
    // controller for the hive.
    ASSERT_EQ(Bee::EventDie.Count(), 1u);
    ASSERT_EQ(Beehive::EventAllBeesDied.Count(), 1u);
    // Bees carried out of the level (or dying on the way out) must not reach the hive or controller.
    GameObject* stray = Spawn("templates/actors/hazards/Bee", {5, 5, 0});
    // The stray bee is not parented to the level, so it survives this. The destruction completes
    // during the next frame, hence the frame before the counts are read.
    Object::Destroy(_level);
    _engine->RunFrame(kFrame);
    EXPECT_EQ(Bee::EventDie.Count(), 0u);
    EXPECT_EQ(Beehive::EventAllBeesDied.Count(), 0u);
    // The event is static and outlives the level, so a subscription left behind would call into a
    // destroyed hive here.
    stray->GetComponent<Bee>()->HotDie();

    // The next level's hive hears its own bees.
    _level = GameObject::Create("Next Level");
    // The fixture's pointers must be replaced before the helpers run again, since they work
    // through these members and the old components are gone.
    _eggs = _level->AddComponent<EggController>();
    _bees = _level->AddComponent<BeeController>();
    Beehive& hive = AddHive({0, 4, 0}, 1);
    AddEgg({0, 0.5f, 0});
    Release();
    hive.BeeList()[0]->HotDie();
    EXPECT_FALSE(_bees->ListensToHives());
}

} // namespace
