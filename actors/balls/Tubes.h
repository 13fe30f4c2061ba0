// Bubble tubes and the controllers that switch them.
//
// A Tube makes its whole pool of bubbles (normal and big) when initialised and, while active, puts them out
// at its spawn points every DelayNew physics steps (a negative period -k puts out k more per step). Each
// newly activated tube runs faster than the one before: the period is handed from tube to tube through a
// shared value. A tube takes its period from that value once only, so a tube switched on again (by a
// visibility driver, say) keeps the period it has instead of lowering the shared one again; and the shared
// value goes back to its default when the last tube of a level is gone, so no level inherits another's.
#pragma once

#include "actors/balls/BallItems.h"
#include "actors/base/ActiveObject.h"
#include "shell/util/NonrecurringRandom.h"

#include <platform/core/Event.h>
#include <platform/core/GameObject.h>
#include <platform/core/Math.h>
#include <platform/core/Ref.h>
#include <platform/data/TemplateRef.h>

#include <optional>
#include <vector>

namespace platform
{
class AudioSource;
class Collider;
class MeshRenderer;
}

class Tube : public ActiveObject
{
public:
    // The period the next tube to be switched on lowers and takes.
    static int CurrentNewItemDelay;

    // ---- editor ----
    BubbleType Type = BubbleType::Friend;
    std::vector<platform::TemplateRef> ItemsList;
    bool AllowBigBubble = true;
    std::vector<platform::Color> MaterialList;
    std::vector<platform::Ref<platform::MeshRenderer>> SurfaceList;
    int CountItems = 50;
    int DelayNew = 2;
    platform::Vector2 RangeScale{0.0f, 0.0f};
    platform::Vector3 BubblesImpuls{0.0f, 50.0f, 0.0f};
    bool InitializeOnStart = false;
    bool ActivateOnStart = false;
    bool DeactivateWithBubbles = false;
    platform::Ref<platform::Transform> BubbleParent;
    platform::Ref<platform::GameObject> Check;
    bool ConstantBubbles = false;

    Tube();
    ~Tube() override;

    void Initialize() override;
    void Activate() override;
    void Deactivate() override;
    void HideAllBubbles();
    void AddBubbleMaterial(const platform::Color& aMaterial);
    void AddBubbleMaterials(const std::vector<platform::Color>& aMaterials);
    void SetTubeMaterial(const platform::Color& aMaterial);
    void ActivateBubble(const platform::Vector3& aPosition);

    const std::vector<platform::Ref<BaseBallItem>>& Pool() const { return _preCookedList; }
    const std::vector<platform::Ref<BaseBallItem>>& BigPool() const { return _preCookedBigList; }
    int MaterialCount() const { return _materialCount; }

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(platform::Collider& aOther) override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void MakePool(std::vector<platform::Ref<BaseBallItem>>& aList, int aPasses);

    std::vector<platform::Ref<BaseBallItem>> _preCookedList;
    std::vector<platform::Ref<BaseBallItem>> _preCookedBigList;
    std::vector<platform::Ref<platform::Transform>> _posList;
    std::optional<NonrecurringRandom> _nonrecurringRandom;
    platform::Vector2 _scaleBigBubble{1.8f, 2.0f};
    platform::Vector2 _howOftenBig{10.0f, 15.0f};
    platform::Vector3 _startScale{1.0f};
    float _currentOftenBig = 0.0f;
    int _countItemsBig = 10;
    int _bigCounter = 0;
    int _preCookedListCount = 0;
    int _preCookedBigListCount = 0;
    int _nextItemIndex = 0;
    int _nextBigItemIndex = 0;
    int _timerNew = 0;
    int _materialCount = 0;
    bool _activeOne = false;
    bool _periodTaken = false;
};

// Collects the level's active tubes when switched on and switches them all off (cups add their tubes).
class TubeController : public ActiveObject
{
public:
    void Activate() override;
    void Deactivate() override;
    void AddTube(Tube* aTube);

private:
    std::vector<platform::Ref<Tube>> _tubeList;
};

// The same for the enemy tubes only.
class EnemyTubeController : public ActiveObject
{
public:
    void Activate() override;
    void Deactivate() override;
    void HideBubbles();

private:
    std::vector<platform::Ref<Tube>> _tubeList;
};

// A glass that counts the bubbles lying in it every TestDelay seconds: CountFull friendly ones turn it into
// a faster tube of the colours it collected; an enemy bubble among them fails the level.
class Cup : public ActiveObject
{
public:
    float TestDelay = 1.25f;
    platform::Ref<platform::Collider> Trigger;
    platform::Ref<platform::MeshRenderer> MeshMaterial;
    platform::Ref<platform::GameObject> Surface;
    platform::Color DieMaterial = platform::Color(0.6f, 0.0f, 0.0f, 1.0f);
    int CountFull = 25;
    platform::Ref<platform::GameObject> Blast;
    bool ActivateOnStart = false;
    bool IsDebug = false;
    platform::Ref<platform::GameObject> TextMultiple;
    int MoreBubbles = 0;
    platform::Ref<platform::AudioSource> GlassSound;
    platform::Ref<platform::AudioSource> VibrationSound;

    Tube* InnerTube() const { return _tube.Get(); }
    int Count() const { return _count; }
    bool IsConverted() const { return _converted; }

    void Activate() override;
    void Deactivate() override;
    void TestCount();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(platform::Collider& aOther) override;
    void OnCollisionEnter(const platform::Collision& aCollision) override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void Check();
    void TurnIntoTube();
    void Fail();

    platform::Ref<Tube> _tube;
    std::vector<platform::Color> _listBubbleMat;
    int _count = 0;
    int _delaySound = 2;
    int _counterSound = 2;
    bool _enemyExist = false;
    bool _soundCollision = true;
    bool _converted = false;
};
