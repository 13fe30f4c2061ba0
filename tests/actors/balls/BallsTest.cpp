// Ball levels: the emitter's releases and pool, the basket's single count, the stars and the bar, the car,
// the hazards that pop balls, and the props turned by hand and frozen once the balls flow.
#include "../support/ActorsFixture.h"

#include "actors/balls/BallCar.h"
#include "actors/balls/BallHazards.h"
#include "actors/balls/BallItems.h"
#include "actors/balls/BallsGenerator.h"
#include "actors/balls/StarsController.h"
#include "actors/base/IBallLevelFlow.h"
#include "actors/base/TransformData.h"
#include "actors/props/RotationController.h"
#include "shell/registry/ManagerControllers.h"
#include "shell/timing/PauseStack.h"

#include <framework/ZilPool.h>
#include <platform/core/Time.h>
#include <platform/input/Input.h>
#include <platform/physics/Joint.h>
#include <platform/render/Camera.h>

#include <string>
#include <vector>

using namespace actors_test;

namespace
{

// The level's side, recording what the actors asked of it.
class FakeBallFlow : public Behaviour, public IBallLevelFlow
{
public:
    // Calls are kept in order as short words, so a test can check both what was asked and in which
    // sequence.
    std::vector<std::string> calls;
    void StopLevelForWin() override { calls.emplace_back("stop"); }
    void ActivateLevelWin() override { calls.emplace_back("win"); }
    void ActivateLevelFail() override { calls.emplace_back("fail"); }
    void SetTurning(bool aTurning) override { calls.emplace_back(aTurning ? "turn" : "free"); }
};

class Balls : public ActorsFixture
{
protected:
    void SetUp() override
    {
        ActorsFixture::SetUp();
        // The fixture may already have registered it, so it is added only when missing.
        if (_registry.Find("ZilPoolable") == nullptr)
            _registry.Register<ZilPoolable>("ZilPoolable");
        // The pool and the input state are static and outlive a test; clearing them here and again
        // in TearDown keeps one test's balls and presses out of the next.
        ZilPool::Clear();
        Input::State().Reset();
        Input::Install(*_engine);
        GameObject* cam = GameObject::Create("Main Camera");
        // The tag lets Camera::main() find this camera, which the pointer source below depends on.
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
        camera->orthographic = true;
        // Half the visible height: world y from -8 to 8 is on screen, enough for the positions
        // pressed in these tests.
        camera->orthographicSize = 8.0f;
        // Presses reach the colliders under the pointer, as in the game.
        PhysicsWorld::Of(*_engine).SetPointerSource([](PointerRay& aPointer) {
            // Looked up on each query, not captured, so the ray follows whichever camera is the
            // main one at that moment.
            Camera* main = Camera::main();
            if (!main)
                return false;
            aPointer.pressed = Input::GetMouseButtonDown(0);
            aPointer.held = Input::GetMouseButton(0);
            aPointer.released = Input::GetMouseButtonUp(0);
            aPointer.ray = main->ScreenPointToRay(Input::mousePosition());
            // The ray starts at the near plane, so this length ends it at the far plane.
            aPointer.maxDistance = main->farClipPlane - main->nearClipPlane;
            aPointer.layerMask = Physics::DefaultRaycastLayers;
            return true;
        });
        flow = GameObject::Create("Flow")->AddComponent<FakeBallFlow>();
    }

    void TearDown() override
    {
        // The car tests change the time scale, which is global and would otherwise slow or speed
        // up later tests.
        Time::SetTimeScale(1.0f);
        Input::State().Reset();
        // Pooled balls are let go while the engine still exists; the fixture's own TearDown comes
        // last.
        ZilPool::Clear();
        ActorsFixture::TearDown();
    }

    // An emitter at aPosition with one spawn point, the Bubble template and one colour; not started.
    BallsGenerator& MakeEmitter(int aCount, int aDelay, bool aLoop = false, const Vector3& aPosition = {0, 4, 0})
    {
        GameObject* go = GameObject::Create("Emitter");
        go->transform().SetPosition(aPosition);
        GameObject* point = GameObject::Create("Spawn", &go->transform());
        point->AddComponent<TransformData>();
        auto* emitter = go->AddComponent<BallsGenerator>();
        emitter->ItemsList = {_library->LoadTemplate("templates/actors/balls/Bubble", _engine.get())};
        emitter->MaterialList = {Color(0.2f, 0.6f, 1.0f, 1.0f)};
        // These settings are made before the emitter's first frame, so tests must run at least one
        // frame before they look at the pool or activate it.
        emitter->CountItems = aCount;
        emitter->DelayNew = aDelay;
        emitter->Loop = aLoop;
        // An equal minimum and maximum removes the random scale, which keeps falls and contacts
        // repeatable.
        emitter->RangeScale = {1.0f, 1.0f};
        return *emitter;
    }

    static int ActiveBalls(const BallsGenerator& aEmitter)
    {
        int n = 0;
        // A reference whose ball is gone counts as not active, so the count is of balls really in
        // play.
        for (const Ref<BaseBallItem>& ball : aEmitter.Pool())
            if (ball.Get() && ball->gameObject().activeSelf())
                ++n;
        return n;
    }

    // A basket (the counter's object) with a trigger volume and a basket-surface floor below it.
    struct Basket
    {
        GameObject* root;
        GameObject* floor;
    };
    Basket MakeBasket(const Vector3& aPosition)
    {
        GameObject* root = GameObject::Create("Basket");
        root->transform().SetPosition(aPosition);
        // The trigger covers 0.5 above and below the basket's centre. The floor is solid, one unit
        // lower, so a ball can be caught by entering the volume or by touching the marked surface.
        root->AddComponent<BoxCollider>()->SetIsTrigger(true);
        root->GetComponent<BoxCollider>()->SetSize({3, 1, 2});
        GameObject* floor = GameObject::Create("Floor", &root->transform());
        floor->transform().SetLocalPosition({0, -1, 0});
        floor->AddComponent<BoxCollider>()->SetSize({3, 0.3f, 2});
        floor->AddComponent<BasketMarker>();
        return {root, floor};
    }

    // A loose ball of the Bubble template, already initialised, at aPosition.
    BubbleItem& LooseBall(const Vector3& aPosition)
    {
        GameObject* go = Spawn("templates/actors/balls/Bubble", aPosition);
        auto* ball = go->GetComponent<BubbleItem>();
        // No emitter released this ball, so the test does the initialising itself before any
        // contact is reported.
        ball->Initialize();
        return *ball;
    }

    void PointerAt(InputEvent::Type aType, const Vector2& aWorld)
    {
        // Tests give world positions on the plane z = 0; going through the camera exercises the
        // same path back to a ray as a real pointer.
        const Vector3 s = camera->WorldToScreenPoint({aWorld.x, aWorld.y, 0});
        InputEvent e;
        e.type = aType;
        e.position = {s.x, s.y};
        Input::State().Queue(e);
        // Each call costs one frame, so a loop of twenty moves is also twenty physics steps.
        _engine->RunFrame(kFrame);
    }

    Camera* camera = nullptr;
    FakeBallFlow* flow = nullptr;
};

// ---------------------------------------------------------------- emitter

TEST_F(Balls, TheEmitterReleasesOneBallEveryDelayStepsUntilThePoolIsUsedUp)
{
    // With a delay of 2 the releases fall on steps 2, 4, 6, 8 and 10.
    BallsGenerator& emitter = MakeEmitter(5, 2);
    Run(0.02f);
    ASSERT_EQ(emitter.Pool().size(), 5u);
    EXPECT_EQ(ActiveBalls(emitter), 0) << "the pool is made hidden";
    emitter.Activate();
    std::vector<int> counts;
    // Four steps more than the last release needs, to show that the count stays at five once the
    // pool is empty.
    for (int step = 1; step <= 14; ++step)
    {
        _engine->RunFrame(kFrame);
        counts.push_back(ActiveBalls(emitter));
    }
    EXPECT_EQ(counts, (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 5, 5, 5}));
    EXPECT_TRUE(emitter.IsUsedUp());
}

TEST_F(Balls, WithLoopTheSixthReleaseReusesTheFirstBallWhereverItIs)
{
    BallsGenerator& emitter = MakeEmitter(5, 2, true);
    Run(0.02f);
    emitter.Activate();
    Run(0.2f); // ten steps: five balls out, falling
    // The front of the pool is the ball released first, so it has been falling longest and is the
    // next one a looping emitter takes.
    BaseBallItem* first = emitter.Pool().front().Get();
    const float fallen = first->transform().position().y;
    // Makes sure the ball has clearly left the spawn height of 4; otherwise the later comparison
    // would prove nothing.
    ASSERT_LT(fallen, 3.9f);
    Run(0.04f); // step 12
    EXPECT_FALSE(emitter.IsUsedUp());
    // The sixth release used index 0, so the next in line is 1.
    EXPECT_EQ(emitter.NextItemIndex(), 1);
    EXPECT_GT(first->transform().position().y, fallen) << "the first ball went back to the spawn point";
}

TEST_F(Balls, ADelayOfZeroOrOneReleasesOneBallEveryStepNeverMore)
{
    // Both values must behave alike: after step n exactly n balls are out, starting with the first
    // step.
    for (int delay : {0, 1})
    {
        BallsGenerator& emitter = MakeEmitter(10, delay);
        Run(0.02f);
        emitter.Activate();
        for (int step = 1; step <= 4; ++step)
        {
            _engine->RunFrame(kFrame);
            EXPECT_EQ(ActiveBalls(emitter), step) << "delay " << delay;
        }
        // The emitter object stays in the scene for the second round, so its balls are hidden and
        // it is stopped before another one starts.
        emitter.HideAllBubbles();
        emitter.Deactivate();
    }
}

TEST_F(Balls, AReleasedBallsScaleStaysWithinTheRangeOfTheTemplatesScale)
{
    // A looping pool of four with no delay releases on every step, so forty steps give each ball
    // about ten fresh scales to check.
    BallsGenerator& emitter = MakeEmitter(4, 0, true);
    emitter.RangeScale = {0.8f, 1.2f};
    Run(0.02f);
    // The range multiplies the template's own scale, so the limits are taken from that and not
    // from 1.
    const float base = emitter.ItemsList.front().Root()->transform().localScale().x;
    emitter.Activate();
    for (int step = 0; step < 40; ++step)
    {
        _engine->RunFrame(kFrame);
        for (const Ref<BaseBallItem>& ball : emitter.Pool())
            if (ball->gameObject().activeSelf())
            {
                const float s = ball->transform().localScale().x;
                // The small margin absorbs float rounding at the ends of the range.
                EXPECT_GE(s, 0.8f * base - 1e-5f);
                EXPECT_LE(s, 1.2f * base + 1e-5f);
            }
    }
}

TEST_F(Balls, ASecondStartWhileActiveDoesNothingAndTheHintHearsTheFirst)
{
    BallsGenerator& emitter = MakeEmitter(5, 2);
    int heard = 0;
    int woke = 0;
    emitter.EventActivate().Subscribe([&] { ++heard; });
    emitter.EventWakeuped().Subscribe([&](bool) { ++woke; });
    Run(0.02f);
    EXPECT_FALSE(emitter.GetIsStartAction()) << "the level waits for the tap";
    // The two taps come with no frame between them, so the second must be stopped by the emitter's
    // state alone.
    emitter.OnTapDown();
    emitter.OnTapDown();
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(woke, 1);
    EXPECT_TRUE(emitter.GetIsStartAction());
    EXPECT_GT(emitter.GetVelocity(), 1.0f) << "balls still to come keep the level from settling";
}

TEST_F(Balls, AnEmitterWithoutAColourOrSpawnPointReleasesNothing)
{
    BallsGenerator& emitter = MakeEmitter(3, 1);
    // An empty colour list is enough to hold everything back: with a delay of 1, ten steps would
    // otherwise have emptied the pool of three.
    emitter.MaterialList.clear();
    Run(0.02f);
    emitter.Activate();
    Run(0.2f);
    EXPECT_EQ(ActiveBalls(emitter), 0);
}

TEST_F(Balls, ABallOfAnotherEmitterPassingThroughChangesIntoOneOfItsOwn)
{
    // The emitters stand ten units apart, so no ball reaches the other by itself and the contact
    // below is the only one.
    BallsGenerator& mine = MakeEmitter(3, 2, false, {5, 4, 0});
    mine.gameObject().AddComponent<SphereCollider>()->SetIsTrigger(true);
    BallsGenerator& other = MakeEmitter(3, 1, false, {-5, 4, 0});
    Run(0.02f);
    other.Activate();
    // A delay of 1 releases on the first step, so a single frame is enough to have a foreign ball.
    _engine->RunFrame(kFrame);
    BaseBallItem* foreign = other.Pool().front().Get();
    ASSERT_TRUE(foreign->gameObject().activeSelf());
    mine.OnTriggerEnter(*foreign->GetComponent<Collider>());
    EXPECT_FALSE(foreign->gameObject().activeSelf());
    // Two steps cover the delay of 2, after which the replacement is out. IsActive stays false,
    // because swapping a ball is not the same as starting the emitter.
    Run(0.04f);
    EXPECT_EQ(ActiveBalls(mine), 1) << "one of its own leaves although it was never tapped";
    EXPECT_FALSE(mine.IsActive());
}

// ---------------------------------------------------------------- basket counts

TEST_F(Balls, ABallLandingOnTheBasketEdgeAndThenEnteringCountsOnce)
{
    Basket basket = MakeBasket({0, 0, 0});
    auto* stars = basket.root->AddComponent<StarsController>();
    stars->Active = true;
    // Only the pool's size matters here; this emitter is never activated. With fifty balls the
    // first star needs 32 catches, so no star interferes with counts of one to three.
    MakeEmitter(50, 2);
    Run(0.04f);
    BubbleItem& ball = LooseBall({0, -0.5f, 0});
    Collision onEdge = ContactFrom(*basket.floor, 0.0f);
    // The floor contact marks the ball as caught and counts it. The trigger contact that follows
    // finds it already in the basket and must add nothing.
    ball.OnCollisionEnter(onEdge);
    EXPECT_TRUE(ball.InBasket());
    EXPECT_TRUE(BubbleItem::IsBasketSurface(*ball.GetComponent<Collider>())) << "the pile catches the next balls";
    stars->OnTriggerEnter(*ball.GetComponent<Collider>());
    EXPECT_FLOAT_EQ(stars->CurrentBallsTaked(), 1.0f);
}

TEST_F(Balls, TwoBallsInOneFrameCountTwiceAndABallOnTheCaughtPileIsCaught)
{
    Basket basket = MakeBasket({0, 0, 0});
    auto* stars = basket.root->AddComponent<StarsController>();
    stars->Active = true;
    MakeEmitter(50, 2);
    Run(0.04f);
    BubbleItem& a = LooseBall({-0.5f, 0, 0});
    BubbleItem& b = LooseBall({0.5f, 0, 0});
    // No frame runs between the two contacts, so a counter that took one ball per frame would stop
    // at 1.
    stars->OnTriggerEnter(*a.GetComponent<Collider>());
    stars->OnTriggerEnter(*b.GetComponent<Collider>());
    EXPECT_FLOAT_EQ(stars->CurrentBallsTaked(), 2.0f);
    // A caught ball becomes a child of the basket and so travels with it when the basket moves.
    EXPECT_EQ(a.transform().parent(), &basket.root->transform());

    BubbleItem& c = LooseBall({0, 1, 0});
    // Ball c touches only ball a, never the basket. Being caught has turned a into a basket
    // surface, which passes the catch and the parent on to c.
    Collision onPile = ContactFrom(a.gameObject(), 0.0f);
    c.OnCollisionEnter(onPile);
    EXPECT_TRUE(c.InBasket());
    EXPECT_EQ(c.transform().parent(), &basket.root->transform());
    EXPECT_FLOAT_EQ(stars->CurrentBallsTaked(), 3.0f);
}

TEST_F(Balls, BallsFallingFromTheEmitterLandInTheBasketAndCountOnceEach)
{
    Basket basket = MakeBasket({0, -2, 0});
    // The walls' inner faces are at 1.45 either side, leaving an opening 2.9 wide under the
    // emitter. They carry the marker as well, so touching a wall is also a catch.
    for (float x : {-1.6f, 1.6f})
    {
        GameObject* wall = GameObject::Create("Wall", &basket.root->transform());
        wall->transform().SetLocalPosition({x, 0, 0});
        wall->AddComponent<BoxCollider>()->SetSize({0.3f, 2.3f, 2});
        wall->AddComponent<BasketMarker>();
    }
    auto* stars = basket.root->AddComponent<StarsController>();
    stars->Active = true;
    // Without this setting the third star of a pool of ten opens at catch 8 and the counter leaves
    // the event, as the threshold test shows, so later catches would go uncounted.
    stars->KoeffFull = 1.0f;
    BallsGenerator& emitter = MakeEmitter(10, 4, false, {0, 2, 0});
    Run(0.04f);
    emitter.Activate();
    // The tenth ball leaves at step 40, or 0.8 s, which gives it 2.2 s to fall and settle.
    Run(3.0f);
    int caught = 0;
    for (const Ref<BaseBallItem>& ball : emitter.Pool())
        if (static_cast<BubbleItem*>(ball.Get())->InBasket())
            ++caught;
    // Real physics decides the falls, so up to two balls may miss. The count below must still
    // match the caught balls exactly.
    EXPECT_GE(caught, 8);
    EXPECT_FLOAT_EQ(stars->CurrentBallsTaked(), static_cast<float>(caught)) << "each caught ball counts once";
}

// ---------------------------------------------------------------- stars and bar

TEST_F(Balls, StarsOpenAtTheirThresholdsOfTheEmittersPool)
{
    struct Case
    {
        int count;
        std::vector<int> firstBallOfStar; // the catch at which 1, 2 and 3 stars are open
    };
    // The small pool has its second and third star at the same catch, so the case also checks two
    // stars opening at once.
    for (const Case& c : {Case{50, {32, 38, 42}}, Case{10, {6, 8, 8}}})
    {
        // One batch, as a scene loads: the view's items are set before it awakes.
        _engine->BeginCreation();
        GameObject* viewObject = GameObject::Create("Stars View");
        auto* view = viewObject->AddComponent<StarsView>();
        // Each item gets its open and closed pictures; the third member is left null.
        for (int i = 0; i < 3; ++i)
            view->StarsUIItems.push_back({GameObject::Create("Open"), GameObject::Create("Close"), nullptr});
        GameObject* basket = GameObject::Create("Basket");
        auto* stars = basket->AddComponent<StarsController>();
        stars->Active = true;
        stars->View = view;
        BallsGenerator& emitter = MakeEmitter(c.count, 2);
        _engine->EndCreation();
        Run(0.04f);
        std::vector<int> opened;
        // Stops as soon as three stars are recorded, so a star that opens late shows up as a wrong
        // number and not as an endless loop.
        for (int ball = 1; ball <= c.count && opened.size() < 3; ++ball)
        {
            const int before = view->CountOpenedStars();
            // Raised directly, so the thresholds are tested without balls or physics.
            BubbleItem::EventBasketCollision.Raise();
            // Records the catch once for every star it opened: for a pool of ten, catch 8 is
            // pushed twice, giving 6, 8, 8.
            for (int s = before; s < view->CountOpenedStars(); ++s)
                opened.push_back(ball);
        }
        EXPECT_EQ(opened, c.firstBallOfStar) << "CountItems " << c.count;
        EXPECT_FALSE(view->StarsUIItems[2].Close->activeSelf());
        EXPECT_FALSE(stars->IsSubscribed()) << "the third star leaves the event";
        // The basket event is static, so the first case's counter, view and emitter must be gone
        // before the second case raises it. The frames after it let the destruction take effect.
        Object::Destroy(basket);
        Object::Destroy(viewObject);
        Object::Destroy(&emitter.gameObject());
        Run(0.04f);
    }
}

TEST_F(Balls, TheFirstBallsOfBallsFirstRemoveVanishButCount)
{
    GameObject* basket = GameObject::Create("Basket");
    auto* stars = basket->AddComponent<StarsController>();
    stars->Active = true;
    // With 3, the first and second catches are hidden and the third stays in the basket. All three
    // count.
    stars->BallsFirstRemove = 3;
    MakeEmitter(50, 2);
    Run(0.04f);
    BubbleItem& a = LooseBall({0, 0, 0});
    BubbleItem& b = LooseBall({1, 0, 0});
    BubbleItem& c = LooseBall({2, 0, 0});
    for (BubbleItem* ball : {&a, &b, &c})
        stars->OnTriggerEnter(*ball->GetComponent<Collider>());
    EXPECT_FALSE(a.gameObject().activeSelf());
    EXPECT_FALSE(b.gameObject().activeSelf());
    EXPECT_TRUE(c.gameObject().activeSelf());
    EXPECT_FLOAT_EQ(stars->CurrentBallsTaked(), 3.0f);
}

TEST_F(Balls, TheBarFillsOneStepPerBallAndHidesWhenFull)
{
    GameObject* viewObject = GameObject::Create("Bar View");
    auto* view = viewObject->AddComponent<ProgressBarView>();
    view->Bar = &GameObject::Create("Bar", &viewObject->transform())->transform();
    GameObject* effect = GameObject::Create("Full");
    // Starts hidden, so finding it active later proves that the full bar switched it on.
    effect->SetActive(false);
    GameObject* basket = GameObject::Create("Basket");
    auto* bar = basket->AddComponent<ProgressBarController>();
    bar->Active = true;
    bar->ProgressView = view;
    bar->FullEffect = effect;
    int full = 0;
    bar->EventFull.Subscribe([&] { ++full; });
    MakeEmitter(50, 2);
    Run(0.04f);
    // The bar is full at 42 of 50, the same catch as the third star in the threshold test.
    EXPECT_EQ(bar->CountFull(), 42);
    EXPECT_FALSE(view->IsActive()) << "hidden until the first ball";
    BubbleItem::EventBasketCollision.Raise();
    EXPECT_TRUE(view->IsActive());
    EXPECT_NEAR(view->Fill(), 1.0f / 42.0f, 1e-5f);
    // Starts at 2 because one catch was raised above; the last pass is the 42nd.
    for (int i = 2; i <= 42; ++i)
        BubbleItem::EventBasketCollision.Raise();
    EXPECT_EQ(full, 1);
    EXPECT_TRUE(effect->activeSelf());
    EXPECT_FALSE(view->IsActive());
    // Once full, the bar leaves the event, so later catches can't raise EventFull again.
    EXPECT_FALSE(bar->IsSubscribed());
}

// The counters used to stay on the process-wide event until the third star or a full bar: a level left
// earlier kept dead listeners for the rest of the run.
TEST_F(Balls, CountersThatGoBeforeTheyAreFullLeaveTheBasketEvent)
{
    // Other listeners may already be on the event, so the test compares with this starting count
    // and not with zero.
    const std::size_t before = BubbleItem::EventBasketCollision.Count();
    GameObject* basket = GameObject::Create("Basket");
    auto* stars = basket->AddComponent<StarsController>();
    stars->Active = true;
    auto* bar = basket->AddComponent<ProgressBarController>();
    bar->Active = true;
    MakeEmitter(50, 2);
    Run(0.04f);
    // One listener each for the stars and the bar. Without this check the final comparison would
    // also pass if neither had ever subscribed.
    ASSERT_EQ(BubbleItem::EventBasketCollision.Count(), before + 2);
    // One catch leaves both counters part way, far from the 42 at which they would leave by
    // themselves.
    BubbleItem::EventBasketCollision.Raise();
    Object::Destroy(basket);
    Run(0.04f);
    EXPECT_EQ(BubbleItem::EventBasketCollision.Count(), before);
}

// ---------------------------------------------------------------- car

TEST_F(Balls, TheFullBasketSendsTheCarOffAndOpensTheWinEdge)
{
    GameObject* car = GameObject::Create("Car");
    // The place set here is where the car stops: it starts ten units to the left, at -9, drives in
    // to 1 and later leaves for 1 + 9 = 10.
    car->transform().SetPosition({1, -3, 0});
    car->AddComponent<BoxCollider>();
    car->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* ballCar = car->AddComponent<BallCar>();
    auto* stars = car->AddComponent<StarsController>();
    stars->Active = true;
    MakeEmitter(10, 2);
    Run(0.02f);
    // The wide margin allows for the distance driven during the first frame.
    EXPECT_NEAR(car->transform().position().x, -9.0f, 0.5f) << "it drives in from the left";
    Run(2.2f);
    EXPECT_NEAR(car->transform().position().x, 1.0f, 1e-3f);
    // Eight catches open the third star of a pool of ten, which is what sends the car off.
    for (int i = 0; i < 8; ++i)
        BubbleItem::EventBasketCollision.Raise();
    // Only the stop may be reported at this point; the win has to wait until the car drives away.
    ASSERT_EQ(flow->calls, (std::vector<std::string>{"stop"}));
    Run(1.2f);
    EXPECT_TRUE(ballCar->IsGoingAway());
    Run(3.0f);
    EXPECT_NEAR(car->transform().position().x, 10.0f, 1e-3f) << "xFinish 9 along x";
    // At least once, not exactly once: the test does not limit how often the win is reported.
    EXPECT_GE(std::count(flow->calls.begin(), flow->calls.end(), "win"), 1);
}

TEST_F(Balls, TappingTheCarTogglesDoubleSpeedAndBack)
{
    // Starting at 0.5 and not at 1 shows that the second tap restores the level's own speed
    // instead of just setting 1. The first tap sets 2 whatever the speed was.
    Time::SetTimeScale(0.5f);
    GameObject* car = GameObject::Create("Car");
    auto* ballCar = car->AddComponent<BallCar>();
    // The car reads the level's speed on its first frame, so one must pass before the taps.
    Run(0.02f);
    ballCar->OnMouseDown();
    EXPECT_FLOAT_EQ(Time::timeScale(), 2.0f);
    ballCar->OnMouseDown();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
}

// A car whose first frame came while a popup held time at 0 used to take 0 as the level's speed; its
// GoAway then stopped time for good and the level hung.
TEST_F(Balls, ACarStartingUnderAPopupKeepsTheLevelsOwnSpeed)
{
    PauseStack::Token token = PauseStack::Take("Popup");
    ASSERT_FLOAT_EQ(Time::timeScale(), 0.0f);
    GameObject* car = GameObject::Create("Car");
    auto* ballCar = car->AddComponent<BallCar>();
    // The car's first frame has to fall between taking and releasing the pause, while the time
    // scale is still 0.
    _engine->RunFrame(kFrame);
    PauseStack::Release(token);
    EXPECT_FLOAT_EQ(ballCar->NormalTimeScale(), 1.0f);
    // GoAway puts the remembered speed back, so a remembered 0 would show here as stopped time.
    ballCar->GoAway();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

// ---------------------------------------------------------------- hazards

TEST_F(Balls, SpikesPopBallsAndLeaveOtherBodiesAlone)
{
    GameObject* spikes = GameObject::Create("Spikes");
    spikes->transform().SetPosition({0, -1, 0});
    // The top of the spikes is at -0.75. Ball and line both start above it, two units apart, and
    // reach it by falling.
    spikes->AddComponent<BoxCollider>()->SetSize({4, 0.5f, 2});
    spikes->AddComponent<Spikes>();
    BubbleItem& ball = LooseBall({-1, 0, 0});
    GameObject* line = GameObject::Create("Line");
    line->transform().SetPosition({1, 0, 0});
    line->AddComponent<SphereCollider>()->SetRadius(0.2f);
    line->AddComponent<Rigidbody>();
    // Marks the body as part of a drawn line, which the spikes must hold up and not remove.
    line->AddComponent<FakeDrawPoint>();
    Run(1.0f);
    EXPECT_FALSE(ball.gameObject().activeSelf());
    EXPECT_TRUE(line->activeSelf());
    // With a radius of 0.2 the line's centre rests near -0.55; below -1 it would have fallen
    // through.
    EXPECT_GT(line->transform().position().y, -1.0f) << "the line rests on them";
}

TEST_F(Balls, AnEnemyPopsAtMostThreeFriendlyBallsPerStep)
{
    GameObject* enemy = GameObject::Create("Enemy");
    auto* action = enemy->AddComponent<BubbleEnemyAction>();
    std::vector<BubbleItem*> balls;
    for (int i = 0; i < 4; ++i)
        balls.push_back(&LooseBall({static_cast<float>(i), 3, 0}));
    // The enemy ball's contact comes first. It is not popped but still uses one of the three
    // contacts, so only balls 1 and 2 go before the limit.
    balls[0]->Type = BubbleType::Enemy;
    BubbleItem& late = LooseBall({5, 3, 0});
    Run(0.02f);
    // All five contacts are reported without a frame between them, so they belong to the same
    // step.
    for (BubbleItem* ball : balls)
        action->OnCollisionEnter(ContactFrom(ball->gameObject(), 0.0f));
    action->OnCollisionEnter(ContactFrom(late.gameObject(), 0.0f));
    EXPECT_TRUE(balls[0]->gameObject().activeSelf()) << "an enemy ball is not popped";
    EXPECT_FALSE(balls[1]->gameObject().activeSelf());
    EXPECT_FALSE(balls[2]->gameObject().activeSelf());
    EXPECT_TRUE(balls[3]->gameObject().activeSelf()) << "the fourth contact of the step survives";
    EXPECT_TRUE(late.gameObject().activeSelf());
    // A new step clears the count, and the ball that was spared can then be popped.
    _engine->RunFrame(kFrame);
    action->OnCollisionEnter(ContactFrom(balls[3]->gameObject(), 0.0f));
    EXPECT_FALSE(balls[3]->gameObject().activeSelf()) << "the next step counts afresh";
}

// ---------------------------------------------------------------- rotating props

class Rotation : public Balls
{
protected:
    // A stage with the controller (its pulling point carries the spring joint) and one hinged bar of
    // mass 2 whose axis sits at the origin.
    void SetUp() override
    {
        Balls::SetUp();
        // Everything is built in one batch, as a scene loads, so the controller, the joint and the
        // prop all exist before any of them awakes.
        _engine->BeginCreation();
        GameObject* stage = GameObject::Create("Stage");
        GameObject* controllerObject = GameObject::Create("Rotation", &stage->transform());
        controller = controllerObject->AddComponent<RotationController>();
        GameObject* pull = GameObject::Create("Pull", &controllerObject->transform());
        pull->AddComponent<Rigidbody>()->SetIsKinematic(true);
        // The spring sits on the pulling point, a kinematic body that only the controller moves; a
        // press connects it to the prop.
        pull->AddComponent<SpringJoint>();
        GameObject* axis = GameObject::Create("Axis", &stage->transform());
        axis->AddComponent<RotationAxis>();
        bar = GameObject::Create("Bar", &axis->transform());
        // The bar reaches two units either side of the axis, so the presses at x = 1.5 land on it
        // away from the centre.
        bar->transform().SetLocalScale({4, 0.4f, 1});
        bar->AddComponent<BoxCollider>();
        body = bar->AddComponent<Rigidbody>();
        // The spring and damper expected in the first test depend on this mass.
        body->SetMass(2.0f);
        // Kept in the level's plane and turning within limits, as the levels' props are.
        body->SetConstraints(RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                             RigidbodyConstraints::FreezeRotationY);
        auto* hinge = bar->AddComponent<HingeJoint>();
        hinge->SetAxis({0, 0, 1});
        hinge->SetUseLimits(true);
        hinge->SetLimits({-45.0f, 45.0f, 0.0f});
        bar->AddComponent<MeshRenderer>();
        item = bar->AddComponent<RotationItem>();
        stage->AddComponent<ManagerControllers>();
        _engine->EndCreation();
        Run(0.04f);
    }

    RotationController* controller = nullptr;
    GameObject* bar = nullptr;
    Rigidbody* body = nullptr;
    RotationItem* item = nullptr;
};

TEST_F(Rotation, APressConnectsTheSpringByMassAndPullsThreeUnitsTowardsThePointer)
{
    // For the bar's mass of 2 the joint must come out with a spring of 20 and a damper of 6.
    PointerAt(InputEvent::Type::PointerDown, {1.5f, 0});
    ASSERT_TRUE(controller->IsActive());
    EXPECT_EQ(controller->ConnectedBody(), body);
    EXPECT_FLOAT_EQ(controller->Joint()->spring, 20.0f);
    EXPECT_FLOAT_EQ(controller->Joint()->damper, 6.0f);
    // The pointer is ten units out but the pull stops at three, so a far finger can't tear at the
    // prop.
    const Vector3 pull = controller->PullingPoint(camera->WorldToScreenPoint({10, 0, 0}));
    EXPECT_NEAR(pull.x, 3.0f, 1e-3f);
    EXPECT_NEAR(pull.y, 0.0f, 1e-3f);
    EXPECT_EQ(flow->calls, (std::vector<std::string>{"turn"})) << "drawing is blocked while turning";
}

TEST_F(Rotation, DraggingTurnsThePropAndTheReleaseStopsItDeadBeforeDrawingReturns)
{
    std::vector<std::string> order;
    // Notes the last call the flow had received when the event fired. "end:turn" therefore proves
    // that drawing was still blocked and that "free" came afterwards.
    controller->EventEndRotating().Subscribe([&] { order.push_back("end:" + flow->calls.back()); });
    PointerAt(InputEvent::Type::PointerDown, {1.5f, 0});
    // Twenty moves of 0.05 radians follow a circle of radius 1.5 to 1 radian, about 57 degrees,
    // which is past the hinge's limit of 45.
    for (int i = 1; i <= 20; ++i)
        PointerAt(InputEvent::Type::PointerMove, {1.5f * std::cos(i * 0.05f), 1.5f * std::sin(i * 0.05f)});
    Run(0.3f);
    const float turned = bar->transform().eulerAngles().z;
    // Euler angles run from 0 to 360, so a turn the wrong way would read above 90 and fail the
    // second check.
    EXPECT_GT(turned, 20.0f);
    EXPECT_LT(turned, 90.0f);
    PointerAt(InputEvent::Type::PointerUp, {1.5f * std::cos(1.0f), 1.5f * std::sin(1.0f)});
    EXPECT_EQ(order, (std::vector<std::string>{"end:turn"}));
    EXPECT_EQ(flow->calls.back(), "free");
    EXPECT_FALSE(controller->IsActive());
    // The release has to leave the prop at rest; the high angular drag checked below keeps it from
    // drifting on.
    EXPECT_NEAR(glm::length(body->angularVelocity()), 0.0f, 0.05f);
    EXPECT_FLOAT_EQ(body->angularDrag(), 20.0f);
}

TEST_F(Rotation, ATurnedPropIsFrozenWhenTheEmitterStarts)
{
    // A press and release without a drag is enough to mark the prop as used.
    PointerAt(InputEvent::Type::PointerDown, {1.5f, 0});
    PointerAt(InputEvent::Type::PointerUp, {1.5f, 0});
    BallsGenerator& emitter = MakeEmitter(5, 2);
    Run(0.02f);
    emitter.Activate();
    // Starting the emitter makes the used prop kinematic, so falling balls can't push it.
    EXPECT_TRUE(body->isKinematic());
    // The press goes to the same point that worked before, so only the freeze can explain the
    // refusal.
    PointerAt(InputEvent::Type::PointerDown, {1.5f, 0});
    EXPECT_FALSE(controller->IsActive()) << "a frozen prop no longer turns";
}

TEST_F(Rotation, PropsNeverTouchedStayTurnableAfterTheEmitterStarts)
{
    BallsGenerator& emitter = MakeEmitter(5, 2);
    Run(0.02f);
    emitter.Activate();
    // The same steps as the test above but without the first press: an untouched prop stays
    // dynamic and can still be turned while balls fall.
    EXPECT_FALSE(body->isKinematic());
    PointerAt(InputEvent::Type::PointerDown, {1.5f, 0});
    EXPECT_TRUE(controller->IsActive());
}

} // namespace
