// Ragdolls: characters of jointed limb bodies (their joints are the platform's limb joints, in level data).
//
// PartRagdoll is one limb: how other props recognise a ragdoll, and the fail trigger of pendulum levels
// (a limb touching a FailMarker fails the level through the level's PendulumRagroll). BaseRagdoll is the
// poolable ragdoll (MaleRagdoll its kind), RagdollsGenerator drops pooled ragdolls at spawn points every
// DelayNew physics steps, Ragdoll the standalone ragdoll with blood and cries. IRagdollTouchable is what
// a pendulum's axis asks of a target that enters its trigger. Main thread only.
#pragma once

#include "actors/base/ActiveObject.h"

#include <platform/core/Ref.h>
#include <platform/data/TemplateRef.h>

#include <memory>
#include <string>
#include <vector>

namespace platform
{
class ParticleSystem;
class Rigidbody;
class Transform;
} // namespace platform

class BaseRagdoll;
class NonrecurringRandom;

// A target taken by the ragdoll (the targets implement it; the pendulum's axis calls it).
class IRagdollTouchable
{
public:
    virtual ~IRagdollTouchable() = default;
    virtual void SetTouch() = 0;
};

class PartRagdoll : public ActiveObject
{
public:
    void Activate() override;
    void SavePosition();
    void ToStartPosition();
    void SetMyRagroll(BaseRagdoll* aRagdoll);
    BaseRagdoll* MyRagdoll() const;
    platform::Rigidbody* Body() const { return _body.Get(); }

    void OnCollisionEnter(const platform::Collision& aCollision) override;

private:
    platform::Vector3 _pos{0.0f};
    platform::Quaternion _rot{1.0f, 0.0f, 0.0f, 0.0f};
    platform::Ref<platform::Rigidbody> _body;
    platform::Ref<platform::Component> _myRagdoll;
};

class BaseRagdoll : public ActiveObject
{
public:
    void Initialize() override;
    void Activate() override;
    void Deactivate() override;
    // Spikes would call it: the ragdoll leaves play.
    void OnSpikeCollision(PartRagdoll* aPart);

    const std::vector<platform::Ref<PartRagdoll>>& Parts() const { return _listPart; }

private:
    std::vector<platform::Ref<PartRagdoll>> _listPart;
};

class MaleRagdoll : public BaseRagdoll
{
};

// A marker nothing reads.
class RagrollPosition : public platform::Component
{
};

class Ragdoll : public platform::Behaviour
{
public:
    platform::Ref<platform::ParticleSystem> Blood;
    platform::Ref<platform::ParticleSystem> Blood2;
    float Mass = 1.0f;

    // Shared by every Ragdoll for the run of the app, so the cries take turns.
    static inline int _SoundInd = 0;
    static const std::vector<std::string>& PainSounds();

    void Start() override;
    void ShowBlood();
    void PlaySoundDie();

    void VisitFields(platform::FieldVisitor& aVisitor) override;
};

class RagdollsGenerator : public ActiveObject
{
public:
    std::vector<platform::TemplateRef> ListPrefabRagdolls;
    int CountItems = 50;
    int DelayNew = 2;
    bool InitializeOnStart = false;
    bool ActivateOnStart = false;
    platform::Ref<platform::Transform> RagdollParent;

    RagdollsGenerator();
    ~RagdollsGenerator() override;

    void Initialize() override;
    void AddPull();
    void ActivateRagdoll(const platform::Vector3& aPosition);

    const std::vector<platform::Ref<BaseRagdoll>>& Pool() const { return _preCookedList; }

    void Start() override;
    void FixedUpdate() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void Spawn();

    std::vector<platform::Ref<platform::Transform>> _posList;
    std::unique_ptr<NonrecurringRandom> _nonrecurringRandom;
    std::vector<platform::Ref<BaseRagdoll>> _preCookedList;
    int _preCookedListCount = 0;
    int _nextItemIndex = 0;
    int _timerNew = 0;
};
