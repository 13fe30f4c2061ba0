// The shooting levels: the catapult's swing and release, the core's flight and fall, the location row
// (advancing on the eggs' end or the core's fall, the 6 s end of a shot that settles nothing, never past
// its last location), the faces and voices of a location, and the income per kill.
#include "../support/LevelFixture.h"

#include "actors/ActorsComponents.h"
#include "actors/eggs/Egg.h"
#include "actors/shooting/Catapult.h"
#include "actors/shooting/Cores.h"
#include "gameplay/camera/LevelCamera.h"
#include "gameplay/locations/Location.h"
#include "gameplay/shooting/BallLevelEdges.h"
#include "gameplay/shooting/LocationsController.h"
#include "gameplay/shooting/ShootController.h"
#include "gameplay/tutorial/ShootingTutorials.h"

#include "shell/save/SaveBox.h"

#include <platform/core/Log.h>
#include <platform/data/Instantiate.h>
#include <platform/tween/TweenModule.h>

#include <vector>

namespace gameplay_test
{
namespace
{

// Past the fixture's ground: a core let go here falls below the camera's down line.
constexpr float kShootX = 30.0f;
// Builds a shooting level by hand, a row of locations stacked 16 units apart with one catapult
// that moves up them, and drives it by shots, egg deaths and elapsed time. A shot goes through
// ShootController to the core on the catapult; the core's fall or the death of the location's eggs
// makes LocationsController advance, which brings the camera and the catapult to the next
// location, where a new core appears. The tests read the result from the row's index, the current
// core and the win edge. Build has to run before anything that shoots, and the current core must
// be asked for again after each advance.
constexpr float kStorey = 16.0f;

// The pointers and lists are filled by Build, and the objects belong to the scene. locations[k]
// and eggs[k] describe the same location, so the two lists must grow and be cleared together.
class ShootingTest : public LevelFixture
{
protected:
    ShootController* shoot = nullptr;
    LocationsController* row = nullptr;
    Catapult* catapult = nullptr;
    CoresGenerator* cores = nullptr;
    BallLevelWinController* win = nullptr;
    BallLevelsIncomeController* income = nullptr;
    LevelCamera* levelCamera = nullptr;
    std::vector<Location*> locations;
    std::vector<std::vector<Egg*>> eggs;
    int shots = 0;

    void SetUp() override
    {
        LevelFixture::SetUp();
        // The actors' components are registered before Build loads the egg and core templates that
        // are made of them.
        RegisterActorsComponents(*ComponentRegistry::Current());
        AddTweenModule(engine());
    }

    // aEggs[k] eggs in location k; aLedge puts a static ledge under the core's start (a shot at once rests).
    void Build(const std::vector<int>& aEggs, bool aLedge = false)
    {
        levelCamera = camera->gameObject().AddComponent<LevelCamera>();
        GameObject* down = GameObject::Create("DownScreen", &camera->transform());
        // The line hangs under the camera, 9 units below its centre, so it rises with the camera
        // and each location gets its own limit for a fallen core.
        down->transform().SetLocalPosition({0, -9, 10});
        levelCamera->DownScreenPositionLine = &down->transform();

        GameObject* level = GameObject::Create("Level", &stage->transform());
        win = level->AddComponent<BallLevelWinController>();
        level->AddComponent<BallLevelFailController>();
        income = level->AddComponent<BallLevelsIncomeController>();

        GameObject* shooting = GameObject::Create("Shooting", &stage->transform());
        shoot = shooting->AddComponent<ShootController>();
        cores = shooting->AddComponent<CoresGenerator>();
        // Two entries from the same template that differ only in colour, so the generator has more
        // than one core to hand out.
        for (const Color colour : {Color::red(), Color::green()})
        {
            CoreItem item;
            item.corePrefab = library().LoadTemplate("templates/actors/shooting/CoreMetall");
            item.coreMaterial = colour;
            cores->ListCores.push_back(item);
        }

        GameObject* frame = GameObject::Create("Catapult", &stage->transform());
        catapult = frame->AddComponent<Catapult>();
        GameObject* axis = GameObject::Create("Axis", &frame->transform());
        // Kinematic, so the swinging core cannot drag its own axis away.
        axis->AddComponent<Rigidbody>()->SetIsKinematic(true);
        GameObject* cable = GameObject::Create("Cable", &frame->transform());
        cable->AddComponent<Cable>()->Lenght = 2.6f;
        catapult->Axis = &axis->transform();
        catapult->Rope = cable;

        GameObject* root = GameObject::Create("Locations", &stage->transform());
        GameObject* seq = GameObject::Create("Sequencer", &root->transform());
        row = GameObject::Create("LocationsController", &seq->transform())->AddComponent<LocationsController>();
        for (std::size_t k = 0; k < aEggs.size(); ++k)
        {
            const float y0 = kStorey * static_cast<float>(k);
            // Stands between the locations as a sibling, so an index taken from the sibling order
            // without looking for a Location would come out wrong.
            GameObject::Create("Art", &root->transform()); // not a location
            GameObject* place = GameObject::Create("Location " + std::to_string(k + 1), &root->transform());
            locations.push_back(place->AddComponent<Location>());
            GameObject* marker = GameObject::Create("Catapult Place", &place->transform());
            marker->transform().SetPosition({kShootX, y0 + 4.6f, 0});
            marker->AddComponent<CatapultLocated>();
            GameObject::Create("Camera Position", &place->transform())->AddComponent<CameraPosition>()->transform().SetPosition({0, y0, 0});
            // Added even for a location with no eggs, which keeps eggs[k] in step with
            // locations[k].
            eggs.emplace_back();
            for (int e = 0; e < aEggs[k]; ++e)
            {
                GameObject* egg = Instantiate(library().LoadTemplate("templates/actors/eggs/Egg"), &place->transform());
                // Eggs stand in a line from x -20, two units apart (-20, -18 and so on), some 50
                // units from the catapult. Being kinematic as well, they stay alive until a test
                // calls KillEggs.
                egg->transform().SetPosition({-20.0f + 2.0f * static_cast<float>(e), y0 + 1.0f, 0});
                egg->GetComponent<Rigidbody>()->SetIsKinematic(true);
                eggs.back().push_back(egg->GetComponent<Egg>());
            }
            if (aLedge)
            {
                GameObject* ledge = GameObject::Create("Ledge", &place->transform());
                // Centred one cable length to the side of the catapult place: it spans x 31.1 to
                // 34.1 with its top at y0 + 3.25, so a core let go at the start of its swing is
                // caught instead of falling to the down line.
                ledge->transform().SetPosition({kShootX + 2.6f, y0 + 3.0f, 0});
                ledge->AddComponent<BoxCollider>()->SetSize({3, 0.5f, 2});
            }
        }
        BuildStage();
        // Subscribed once the stage is built and before the row is activated, so the count covers
        // every shot a test makes.
        shoot->EventShoot.Subscribe([this] { ++shots; });
        row->Activate();
        Frame();
    }

    // Asks the controller each time instead of keeping a pointer, as the core is replaced at each
    // location. Null while the old core is on its way to the new catapult.
    BaseCore* Core() const { return shoot->CurrentCore(); }
    // Ends the eggs directly, without a hit, and gives the row two frames to notice. That is well
    // short of the one-second wait, so the index can still be checked before the advance.
    void KillEggs(int aLocation)
    {
        for (Egg* egg : eggs[static_cast<std::size_t>(aLocation)])
            egg->SetDie();
        Frame(2);
    }
    // Shot at the start of the swing, the core falls past the ground and below the line within 2 s.
    void ShootAndFall()
    {
        // A failed assertion leaves only this helper; the calling test carries on with its next
        // line.
        ASSERT_TRUE(shoot->TryShoot());
        Seconds(2.0f);
    }
};

TEST_F(ShootingTest, OnlyASwingingCatapultShootsAndTheFreedCoreFliesOnItsMomentum)
{
    Build({1, 1});
    ASSERT_EQ(catapult->CatapultMode, Catapult::СatapultMode::swing);
    Seconds(0.5f); // half way down its swing
    BaseCore* core = Core();
    ASSERT_NE(core, nullptr);
    EXPECT_FALSE(core->IsFlying());
    // Read before the shot, as the direction of the swing is what the later flight is compared
    // with.
    const Vector3 before = core->Rigidbody()->velocity();
    EXPECT_GT(Magnitude(before), 1.0f) << "the core swings on its hinge";
    EXPECT_TRUE(shoot->TryShoot());
    // No frame passes between the two calls, so the refusal cannot come from the core having moved
    // on.
    EXPECT_FALSE(shoot->TryShoot()) << "a tap right after the shot does nothing";
    EXPECT_EQ(shots, 1);
    EXPECT_TRUE(core->IsFlying());
    EXPECT_FALSE(core->HasJoint());
    const Vector3 at = core->transform().position();
    Frame(6);
    const Vector3 moved = core->transform().position() - at;
    // The product is positive only when both have the same sign. Only x is compared, since gravity
    // changes the vertical part during the six frames.
    EXPECT_GT(moved.x * before.x, 0.0f) << "it flies on in the direction it swung";
}

TEST_F(ShootingTest, ACoreOutOfTheScreenAdvancesTheLocationAndTheNextCoreCannotBeShotInFlight)
{
    Build({1, 1});
    BaseCore* first = Core();
    ASSERT_TRUE(shoot->TryShoot());
    // Stops on the very frame the row advances, so the checks below still see the moment between
    // the two cores; a fixed wait of 2 s could run past it. The 180 frames only keep a failing
    // test from looping for ever.
    for (int i = 0; i < 180 && row->IndCurLocation == 0; ++i)
        Frame();
    EXPECT_EQ(row->IndCurLocation, 1) << "the fallen core moved the row on";
    EXPECT_EQ(row->CurLocation(), locations[1]);
    EXPECT_EQ(shoot->CurrentCore(), nullptr) << "the old core flies over to the new catapult first";
    EXPECT_FALSE(shoot->TryShoot()) << "Space during the 0.25 s move does nothing";
    // Longer than the 0.25 s move, so the old core has arrived and the new one hangs ready.
    Seconds(0.6f);
    ASSERT_NE(Core(), nullptr);
    EXPECT_NE(Core(), first);
    EXPECT_FALSE(first->IsAlive()) << "the old core was removed when it arrived";
    EXPECT_NEAR(camera->transform().position().y, kStorey, 0.01f) << "the camera rose to the next location";
    EXPECT_NEAR(catapult->transform().position().y, kStorey + 4.6f, 0.01f);
    EXPECT_TRUE(shoot->TryShoot());
}

TEST_F(ShootingTest, AShotThatSettlesNothingEndsTheLevelSixSecondsLater)
{
    Build({1, 1}, true);
    ASSERT_TRUE(shoot->TryShoot()); // at the start of the swing: it drops onto the ledge and stays there
    // The two waits close in on the 6 s limit from both sides: nothing at 5.8 s, ended by 6.2 s.
    // Both eggs are alive and the core rests on the ledge, so no other end can come first.
    Seconds(5.8f);
    EXPECT_FALSE(win->IsActive());
    EXPECT_EQ(row->IndCurLocation, 0);
    Seconds(0.4f);
    EXPECT_TRUE(win->IsActive()) << "6 s after an unresolved shot the win edge ends the level";
}

TEST_F(ShootingTest, TheEggsEndAdvancesOneSecondLaterOrAtOnceWhenTheCoreFalls)
{
    Build({2, 1, 1});
    KillEggs(0);
    EXPECT_EQ(row->IndCurLocation, 0);
    EXPECT_TRUE(row->HasAllCharactersDied());
    EXPECT_FALSE(shoot->IsActive()) << "the shooting stops with the location's eggs";
    Seconds(1.1f);
    EXPECT_EQ(row->IndCurLocation, 1) << "1 s after the last egg";
    // Together with the 0.1 s left over from the wait above this makes about 0.4 s since the
    // advance, enough for the 0.25 s move to end and a core to be ready.
    Seconds(0.3f);
    // The second location: its eggs die, then the shot core falls within the second: one advance only.
    ASSERT_TRUE(shoot->TryShoot());
    // The shot has to come before this: the shooting stops with the location's eggs, and TryShoot
    // would then have nothing to release.
    KillEggs(1);
    Seconds(2.0f);
    EXPECT_EQ(row->IndCurLocation, 2) << "the fall advanced at once and the pending advance was cancelled";
    Seconds(1.0f);
    EXPECT_EQ(row->IndCurLocation, 2);
}

TEST_F(ShootingTest, TheRowNeverRunsPastItsLastLocationAndSkipsLocationsThatAreGone)
{
    Build({1, 1, 1});
    // Removes the Location component only; its object stays among the siblings. It is done before
    // the fall, so the row finds the gap while advancing and goes from 0 straight to 2.
    // locations[1] must not be used after this.
    Object::DestroyImmediate(locations[1]);
    ShootAndFall();
    EXPECT_EQ(row->IndCurLocation, 2) << "the location whose component is gone is skipped";
    // Lets the move to the last location finish before its eggs die.
    Seconds(0.3f);
    KillEggs(2);
    EXPECT_TRUE(win->IsActive()) << "the last location's eggs end the level";
    // A late fall or a stray advance on the last location keeps the row where it is.
    row->OnCoreLocationDownReached();
    row->NextLocation();
    EXPECT_EQ(row->IndCurLocation, 2);
    // The index keeps its last value after the end of the level, while the current location reads
    // as null.
    EXPECT_EQ(row->CurLocation(), nullptr);
}

TEST_F(ShootingTest, AnIncomeIsCountedPerKillWithOrWithoutAPopup)
{
    struct Case
    {
        float start, step, factor;
        std::vector<int> totals;
    };
    // The totals are running sums. They fit a kill worth (last income + step) * factor after a
    // first one worth the start: with 20, 20 and 1.5 the kills give 20, (20 + 20) * 1.5 = 60 and
    // (60 + 20) * 1.5 = 120, so 20, 80, 200. With zeros nothing is ever added.
    for (const Case& c : {Case{20, 20, 1, {20, 60, 120}}, Case{20, 20, 1.5f, {20, 80, 200}}, Case{0, 0, 1, {0, 0, 0}}})
    {
        SCOPED_TRACE(c.factor);
        GameObject* host = GameObject::Create("Income");
        BallLevelsIncomeController* counter = host->AddComponent<BallLevelsIncomeController>();
        counter->StartIncome = c.start;
        counter->StepIncome = c.step;
        counter->FactorIncome = c.factor;
        counter->Activate();
        for (int total : c.totals)
        {
            counter->ShowPopup({0, 0, 0});
            EXPECT_EQ(counter->TotalCoinsIncome(), total) << "no popup: counted all the same";
        }
        // Removed at once, so the next case's counter begins from nothing and is the only one made
        // here.
        Object::DestroyImmediate(host);
    }
}

TEST_F(ShootingTest, TheSharedFaceIndexStaysInsideEachEggsFaces)
{
    struct Case
    {
        int faceId, count, face;
    };
    // The shared index wraps around each egg's own number of faces: 5 of 4 gives 1 and 7 of 3
    // gives 1. A count of 0 must give 0 and not divide by it.
    for (const Case c : {Case{0, 4, 0}, Case{5, 4, 1}, Case{7, 3, 1}, Case{3, 0, 0}, Case{2, 1, 0}})
        EXPECT_EQ(Location::FaceFor(c.faceId, c.count), c.face) << c.faceId << " of " << c.count;
}

TEST_F(ShootingTest, ALocationWithoutAVoiceRangeStaysSilent)
{
    // Made before the level, so lines logged while it is built are caught too. It keeps what it
    // has caught, which is why the check for silence has to come before the one for voices.
    LogCapture log;
    Build({1, 1});
    Seconds(3.0f);
    EXPECT_FALSE(log.Contains("PlayNextVoice")) << "a PauseVoice of (0, 0) means no voices, not one every frame";
    // Set on the second location while the row is still on the first, so the range is in place
    // when the fall brings the row there.
    locations[1]->PauseVoice = {0.5f, 0.5f};
    ShootAndFall();
    Seconds(1.0f);
    EXPECT_TRUE(log.Contains("PlayNextVoice")) << "a range plays voices";
}

TEST_F(ShootingTest, AShootingTutorialShowsItsHintAfterItsDelayAndEndsOnTheShotItWasWaitingFor)
{
    struct Case
    {
        int levelIndex;
        bool shows;
    };
    for (const Case c : {Case{0, true}, Case{5, false}})
    {
        SCOPED_TRACE(c.levelIndex);
        // The framework has already set the fixture up once, so each round takes down the earlier
        // level before it makes its own. The lists are cleared by hand because Build only appends:
        // otherwise eggs[0] and locations[0] would still point into the level that is gone.
        TearDown();
        locations.clear();
        eggs.clear();
        shots = 0;
        SetUp();
        // Written before Build, so the tutorial finds the level index when the stage starts. The
        // index counts from 0: 5 is level 6, the first without tutorials.
        SaveBoxLoader::Update([&](SaveBox& aBox) { aBox.levelIndex = c.levelIndex; });
        GameObject* tutorial = GameObject::Create("Tutorial", &stage->transform());
        TutorialClickShoot* click = tutorial->AddComponent<TutorialClickShoot>();
        GameObject* hint = GameObject::Create("Hand", &tutorial->transform());
        // Kept outside the tutorial's own objects, so it can still be checked after the tutorial
        // has removed itself.
        GameObject* next = GameObject::Create("Next");
        next->SetActive(false);
        click->ActiveOnEnd = {Ref<GameObject>(), Ref<GameObject>(next)}; // an empty entry is skipped
        Build({1, 1});
        if (!c.shows)
        {
            EXPECT_FALSE(tutorial->activeSelf()) << "from level 6 on the tutorials stay off";
            continue;
        }
        EXPECT_FALSE(hint->activeSelf()) << "the hint waits for its delay";
        // The shot comes too early to count for the tutorial, but it is a real one: its core falls
        // and takes the row to the second location.
        ASSERT_TRUE(shoot->TryShoot()); // before the 0.2 s delay: not seen
        Seconds(0.3f);
        EXPECT_TRUE(hint->activeSelf());
        EXPECT_FALSE(next->activeSelf());
        // With the 0.3 s above this is 2.8 s since the first shot, time for the fall and for the
        // move to the next catapult.
        Seconds(2.5f); // the next location's core is ready
        ASSERT_TRUE(shoot->TryShoot());
        Frame();
        EXPECT_TRUE(next->activeSelf()) << "the next member of the chain starts";
        EXPECT_FALSE(click->IsAlive()) << "the ended tutorial removed itself";
    }
}

} // namespace
} // namespace gameplay_test
