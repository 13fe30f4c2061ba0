// The level-scene hints: the path hint frozen until activated, gone from level 3 on or once a path is
// begun; the rotate hint following turning, release and the balls, gone from level 4 on; missing
// partners leave the hints standing.
#include "../support/HudFixture.h"

#include "actors/balls/IBallEmitterEvents.h"
#include "actors/props/IRotationEvents.h"
#include "gameplay/hints/Hint.h"
#include "gameplay/path/IDrawWayEvents.h"
#include "shell/registry/IActiveObject.h"

using namespace gameplay_test;

namespace
{

// Drives the path hint and the rotate hint through fake partners whose events the tests raise by
// hand, so no real drawing, turning or ball code is needed. A test saves the level index first,
// then builds a stage with the hint and its partners, lets frames run, and only then activates the
// hint or raises events. What a hint shows is read from its object's active flag and its animator,
// and what it still listens to from the Count of the fakes' public events. The builders can leave
// the partners out, to check that a hint copes alone.
class FakePath : public platform::Behaviour, public IActiveObject, public IDrawWayEvents
{
public:
    void Initialize() override {}
    void Activate() override {}
    void Deactivate() override {}
    platform::Event<>& EventStartDraw() override { return startDraw; }
    platform::Event<> startDraw;
};

// Hands out references to its public events, so a test raises and counts the same objects the hint
// subscribed to.
class FakeRotation : public platform::Behaviour, public IActiveObject, public IRotationEvents
{
public:
    void Initialize() override {}
    void Activate() override {}
    void Deactivate() override {}
    platform::Event<>& EventStartRotating() override { return start; }
    platform::Event<>& EventEndRotating() override { return end; }
    platform::Event<> start, end;
};

// Sits on the object that the rotate hint gets as BallsGenerator.
class FakeEmitter : public platform::Behaviour, public IBallEmitterEvents
{
public:
    platform::Event<>& EventActivate() override { return activate; }
    platform::Event<> activate;
};

// The states get only a name and the loop flag, which is enough for a test to tell by
// currentState() which one was played.
platform::Animator* AnimatorWith(platform::GameObject& aObject, std::initializer_list<const char*> aStates)
{
    auto* animator = aObject.AddComponent<platform::Animator>();
    for (const char* name : aStates)
    {
        platform::AnimatorState state;
        state.name = name;
        state.loop = true;
        animator->states.push_back(state);
    }
    return animator;
}

class HintObjects : public HudFixture
{
protected:
    // The index counts from zero, so 2 means level 3. Save it before building, since the rotate
    // hint decides whether to stay without being activated.
    void SetLevelIndex(int aIndex)
    {
        SaveBoxLoader::Update([aIndex](SaveBox& aBox) { aBox.levelIndex = aIndex; });
    }

    // A level with the path hint (and a path controller unless aWithPath is false).
    void BuildPathHint(bool aWithPath = true)
    {
        Build([&](platform::GameObject& aStage) {
            if (aWithPath)
                path = platform::GameObject::Create("DrawWay", &aStage.transform())->AddComponent<FakePath>();
            platform::GameObject* object = platform::GameObject::Create("Hint", &aStage.transform());
            text = platform::GameObject::Create("Text", &object->transform());
            hint = object->AddComponent<::Hint>();
            // Text and animator are linked by hand, before the first frame the tests run.
            hint->Text = text;
            hint->Animator = AnimatorWith(*object, {"Loop"});
        });
    }

    void BuildRotateHint(bool aWithPartners = true)
    {
        Build([&](platform::GameObject& aStage) {
            // This object is made even without partners, so BallsGenerator is then set but carries
            // no emitter component, and the rotation object is missing altogether.
            platform::GameObject* emitterObject = platform::GameObject::Create("Balls", &aStage.transform());
            if (aWithPartners)
            {
                rotation = platform::GameObject::Create("Rotation", &aStage.transform())->AddComponent<FakeRotation>();
                emitter = emitterObject->AddComponent<FakeEmitter>();
            }
            platform::GameObject* object = platform::GameObject::Create("HintRotate", &aStage.transform());
            rotateAnim = AnimatorWith(*object, {"RotateTruePosition", "TapTube"});
            rotate = object->AddComponent<HintRotate>();
            rotate->BallsGenerator = emitterObject;
        });
    }

    FakePath* path = nullptr;
    platform::GameObject* text = nullptr;
    ::Hint* hint = nullptr;
    FakeRotation* rotation = nullptr;
    FakeEmitter* emitter = nullptr;
    platform::Animator* rotateAnim = nullptr;
    HintRotate* rotate = nullptr;
};

TEST_F(HintObjects, ThePathHintWaitsFrozenShowsItsTextASecondAfterActivateAndGoesWithThePath)
{
    SetLevelIndex(1);
    BuildPathHint();
    Frame(2);
    EXPECT_FLOAT_EQ(hint->Animator->speed(), 0.0f) << "frozen when created";
    EXPECT_FALSE(text->activeSelf());

    hint->Activate();
    EXPECT_FLOAT_EQ(hint->Animator->speed(), 1.0f);
    // The two waits bracket the one-second delay: at 0.9 s the text must still be hidden, at 1.1 s
    // it must show.
    Seconds(0.9f);
    EXPECT_FALSE(text->activeSelf());
    Seconds(0.2f);
    EXPECT_TRUE(text->activeSelf());
    EXPECT_TRUE(hint->gameObject().activeSelf());

    path->startDraw.Raise();
    EXPECT_FALSE(hint->gameObject().activeSelf()) << "the first path begun removes it";
    EXPECT_EQ(path->startDraw.Count(), 0u) << "and it stops listening";
}

TEST_F(HintObjects, ThePathHintGoesAtOnceFromLevelThree)
{
    SetLevelIndex(2);
    BuildPathHint();
    Frame(1);
    hint->Activate();
    // No frame runs after Activate, so the hint has to remove itself within that call.
    EXPECT_FALSE(hint->gameObject().activeSelf()) << "level 3 (saved index 2)";
    EXPECT_EQ(path->startDraw.Count(), 0u);
}

TEST_F(HintObjects, ThePathHintStandsWithoutAPathController)
{
    SetLevelIndex(0);
    BuildPathHint(false);
    Frame(1);
    hint->Activate();
    Seconds(1.1f);
    EXPECT_TRUE(hint->gameObject().activeSelf());
    EXPECT_TRUE(text->activeSelf());
}

TEST_F(HintObjects, TheRotateHintFollowsTurningReleaseAndTheBalls)
{
    SetLevelIndex(2);
    BuildRotateHint();
    Frame(2);
    ASSERT_TRUE(rotate->gameObject().activeSelf()) << "stays on level 3";

    rotation->start.Raise();
    EXPECT_EQ(rotateAnim->currentState(), "RotateTruePosition");
    rotation->end.Raise();
    EXPECT_EQ(rotateAnim->currentState(), "TapTube");
    // Were the hint still subscribed, this second start would switch the animator back to
    // RotateTruePosition.
    rotation->start.Raise();
    EXPECT_EQ(rotateAnim->currentState(), "TapTube") << "each event is heard once";
    EXPECT_EQ(rotation->start.Count() + rotation->end.Count(), 0u);

    emitter->activate.Raise();
    EXPECT_FALSE(rotate->gameObject().activeSelf()) << "the balls released remove it";
    EXPECT_EQ(emitter->activate.Count(), 0u);
}

TEST_F(HintObjects, TheRotateHintGoesFromLevelFour)
{
    SetLevelIndex(3);
    BuildRotateHint();
    Frame(2);
    EXPECT_FALSE(rotate->gameObject().activeSelf());
    // Counts cannot be negative, so a sum of zero proves that none of the three events has a
    // listener left.
    EXPECT_EQ(rotation->start.Count() + rotation->end.Count() + emitter->activate.Count(), 0u);
}

TEST_F(HintObjects, TheRotateHintStandsWithoutItsPartners)
{
    SetLevelIndex(0);
    BuildRotateHint(false);
    Frame(2);
    EXPECT_TRUE(rotate->gameObject().activeSelf());
    EXPECT_EQ(rotateAnim->currentState(), "");
}

} // namespace
