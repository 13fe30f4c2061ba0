// Beehive: one hive's bees. On its first frame the recall objects are hidden and the hive may snap its
// EdgePos to the left or right screen edge. Activate spawns BeeCount bees once, evenly along StartPosition
// -> EndPosition (the end excluded), as children of the hive; GoToTargets deals the targets to them in
// turn; GoHome recalls them (PreHome first; the BeePreHome trigger there sends them on Home).
//
// The hive listens to Bee::EventDie from its Activate until its last bee has died or the hive goes, so a
// bee dying in a later level never reaches a destroyed hive. BeePreHome: the trigger at the pre-home point.
// MarkerBeeHome: a marker nothing reads.
#pragma once

#include <platform/core/Behaviour.h>
#include <platform/core/Event.h>
#include <platform/core/Math.h>
#include <platform/core/Ref.h>
#include <platform/data/TemplateRef.h>

#include <vector>

class Bee;

class Beehive : public platform::Behaviour
{
public:
    enum class AlignId
    {
        None = 0,
        Up = 1,
        Down = 2,
        Left = 3,
        Right = 4,
    };

    // Raised when the last bee of a hive has died.
    static inline platform::Event<Beehive*> EventAllBeesDied;

    // ---- editor fields ----
    platform::TemplateRef BeePrefab;
    int BeeCount = 10;
    platform::Ref<platform::Transform> StartPosition;
    platform::Ref<platform::Transform> EndPosition;
    platform::Ref<platform::Transform> PreHome;
    platform::Ref<platform::Transform> Home;
    platform::Ref<platform::GameObject> BortRight;
    platform::Ref<platform::GameObject> BortLeft;
    platform::Vector2 RangeXPos{0.0f, 0.0f};
    float ReboundKoef = 1.0f;
    float ImpulsKoef = 1.0f;
    float DragKoef = 1.0f;
    platform::Ref<platform::Transform> EdgePos;
    bool NoBort = false;
    AlignId AlignToEdge = AlignId::None;

    bool IsActive() const { return _isActive; }
    const std::vector<platform::Ref<Bee>>& BeeList() const { return _beeList; }
    bool ListensToBees() const { return _dieSubscription != 0; }

    void Activate();
    // Deals aTargets to the bees in turn (bee i gets target i mod count); with no target, deals nothing.
    void GoToTargets(const std::vector<platform::Ref<platform::Transform>>& aTargets);
    void GoToTarget(platform::Transform* aTarget);
    void GoHome();

    void Start() override;
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void OnBeeDie(Bee* aBee);
    void AlignToScreenEdge();

    std::vector<platform::Ref<Bee>> _beeList;
    std::vector<platform::Vector3> _points;
    platform::EventSubscription _dieSubscription = 0;
    bool _isActive = false;
    bool _warnedNoTargets = false;
};

class BeePreHome : public platform::Behaviour
{
public:
    platform::Ref<platform::Transform> Home;

    void OnTriggerEnter(platform::Collider& aOther) override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;
};

class MarkerBeeHome : public platform::Component
{
};
