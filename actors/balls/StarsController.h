// The basket's counters of a ball level, each on the basket (usually the car).
//   StarsController (view StarsView): opens up to three stars as the catch grows (0.75, 0.9 and 1 times
//     the target) and at the third stops the level's drawing and settle test, shows the emoji, sends the
//     car off and opens the win edge, 0.5 s apart.
//   ProgressBarController (view ProgressBarView): fills a bar, and at the target shows FullEffect and
//     hides the bar; it ends nothing.
// The target is KoeffFull times the CountItems of the level's first emitter, truncated. Both count through
// their own trigger (a ball entering the basket) and through BubbleItem::EventBasketCollision (a ball
// landing on a basket surface or a caught ball); whichever comes first catches the ball, so it counts once.
// They leave the process-wide event when they go, whatever their count reached.
#pragma once

#include <platform/core/Behaviour.h>
#include <platform/core/Event.h>
#include <platform/core/Ref.h>
#include <platform/core/Routine.h>

#include <vector>

class BallCar;
class BubbleItem;

struct StarsUIItem
{
    platform::Ref<platform::GameObject> Open;
    platform::Ref<platform::GameObject> Close;
    platform::Ref<platform::GameObject> OpenEffect;

    void VisitFields(platform::FieldVisitor& aVisitor);
};

class StarsView : public platform::Behaviour
{
public:
    std::vector<StarsUIItem> StarsUIItems;

    bool IsActive() const { return _isActive; }
    int CountOpenedStars() const { return _countOpenedStars; }

    void Initialize();
    void Activate();
    void Deactivate();
    void ShowStars(int aCountStars, float aDelay);
    static void ShowStar(const StarsUIItem& aItem, bool aIsOpen);

    void Awake() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void ShowOpened();

    int _maxStars = 0;
    int _countOpenedStars = 0;
    bool _isActive = false;
    bool _initialized = false;
};

class StarsController : public platform::Behaviour
{
public:
    platform::Ref<StarsView> View;
    platform::Ref<platform::GameObject> EmojiEffect;
    bool Active = false;
    float KoeffFull = 0.85f;
    int BallsFirstRemove = 0;

    float OneCountStars() const { return _oneCountStars; }
    float TwoCountStars() const { return _twoCountStars; }
    float ThreeCountStars() const { return _treeCountStars; }
    float CurrentBallsTaked() const { return _currentBallsTaked; }
    bool IsSubscribed() const { return _onBasket != 0; }

    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter(platform::Collider& aOther) override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void CatchBall();
    void Unsubscribe();
    platform::Routine ShowViewAtEndOfFrame();
    platform::Routine FinishLevel();

    platform::Ref<BallCar> _ballCar;
    platform::EventSubscription _onBasket = 0;
    float _oneCountStars = 0.0f;
    float _twoCountStars = 50.0f;
    float _treeCountStars = 90.0f;
    float _countFull = 100.0f;
    float _currentBallsTaked = 0.0f;
    bool _finishing = false;
};

class ProgressBarView : public platform::Behaviour
{
public:
    // Shown filled by its x scale, growing from its left end.
    platform::Ref<platform::Transform> Bar;

    bool IsActive() const { return _isActive; }
    float Fill() const { return _countFull > 0.0f ? _countCur / _countFull : 0.0f; }

    void Initialize(float aCountFull);
    void Activate();
    void Deactivate();
    bool AddValue(float aCount);

    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void ShowFill();

    float _countFull = 0.0f;
    float _countCur = 0.0f;
    platform::Vector3 _barScale{1.0f};
    platform::Vector3 _barPosition{0.0f};
    bool _barTaken = false;
    bool _isActive = false;
};

class ProgressBarController : public platform::Behaviour
{
public:
    platform::Event<> EventFull;
    platform::Ref<ProgressBarView> ProgressView;
    int BallsFirstRemove = 0;
    platform::Ref<platform::GameObject> FullEffect;
    float KoeffFull = 0.85f;
    bool Active = false;

    int CountFull() const { return _countFull; }
    int CurrentBallsTaked() const { return _currentBallsTaked; }
    bool IsSubscribed() const { return _onBasket != 0; }

    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter(platform::Collider& aOther) override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void CatchBall();
    void Unsubscribe();
    platform::Routine HideViewAtEndOfFrame();

    platform::EventSubscription _onBasket = 0;
    int _countFull = 100;
    int _currentBallsTaked = 0;
};
