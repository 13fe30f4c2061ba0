/*
 * Keeps ragdolls in a pool and drops them at spawn points, and gives the standalone ragdoll its
 * limbs, blood and cries. The generator builds the pool in Initialize; each limb stores its pose
 * there, and every later activation puts that pose back, so one ragdoll can fall many times.
 * FixedUpdate paces the drops and takes the pool in turn. A standalone Ragdoll skips the pool and
 * prepares its limbs in Start.
 */
#include "actors/ragdolls/Ragdolls.h"

#include "actors/base/ActorServices.h"
#include "actors/base/TransformData.h"
#include "actors/base/FailMarker.h"
#include "actors/ragdolls/Pendulums.h"
#include "shell/registry/ManagerControllers.h"
#include "shell/util/NonrecurringRandom.h"

#include <platform/audio/AudioSource.h>
#include <platform/core/GameObject.h>
#include <platform/core/Log.h>
#include <platform/core/Transform.h>
#include <platform/data/FieldVisitor.h>
#include <platform/data/Instantiate.h>
#include <platform/physics/Collision.h>
#include <platform/physics/Rigidbody.h>
#include <platform/render/ParticleSystem.h>

using namespace platform;

// ---------------------------------------------------------------- PartRagdoll

void PartRagdoll::Activate()
{
    ActiveObject::Activate();
    _body.Reset(GetComponent<Rigidbody>());
}

// The pose is local, so a ragdoll moved to another spawn point gets the same stance there.
// Continuous detection keeps a fast limb from passing through thin colliders between two steps.
void PartRagdoll::SavePosition()
{
    _pos = transform().localPosition();
    _rot = transform().localRotation();
    _body.Reset(GetComponent<Rigidbody>());
    if (Rigidbody* body = _body.Get())
        body->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
}

// Needs an earlier SavePosition; without one the limb would go to its parent's origin. The
// velocities are cleared so that a reused ragdoll does not carry on with the motion of its last
// fall.
void PartRagdoll::ToStartPosition()
{
    if (Rigidbody* body = _body.Get())
    {
        body->ResetInertiaTensor();
        body->SetVelocity(Vector3(0.0f));
        body->SetAngularVelocity(Vector3(0.0f));
    }
    transform().SetLocalPosition(_pos);
    transform().SetLocalRotation(_rot);
}

void PartRagdoll::SetMyRagroll(BaseRagdoll* aRagdoll)
{
    _myRagdoll.Reset(aRagdoll);
}

// Null for the limbs of a standalone Ragdoll, as only BaseRagdoll::Initialize sets the owner.
BaseRagdoll* PartRagdoll::MyRagdoll() const
{
    return dynamic_cast<BaseRagdoll*>(_myRagdoll.Get());
}

// The limb holds no link to its pendulum and looks it up among the level's controllers. It reports
// every touch of a marker; the pendulum itself drops the repeats.
void PartRagdoll::OnCollisionEnter(const Collision& aCollision)
{
    const GameObject* other = aCollision.gameObject;
    if (!other || !other->GetComponent<FailMarker>())
        return;
    if (PendulumRagroll* pendulum = ManagerControllers::GetController<PendulumRagroll>())
        pendulum->OnPartFailCollision(true);
}

// ---------------------------------------------------------------- BaseRagdoll

void BaseRagdoll::Initialize()
{
    ActiveObject::Initialize();
    _listPart.clear();
    for (PartRagdoll* part : GetComponentsInChildren<PartRagdoll>())
    {
        _listPart.emplace_back(part);
        part->SetMyRagroll(this);
        part->SavePosition();
    }
}

void BaseRagdoll::Activate()
{
    ActiveObject::Activate();
    // The limbs are reset before the object is shown, so a ragdoll coming from the pool never
    // appears in the pose it was left in.
    for (const Ref<PartRagdoll>& ref : _listPart)
        if (PartRagdoll* part = ref.Get())
            part->ToStartPosition();
    gameObject().SetActive(true);
}

void BaseRagdoll::Deactivate()
{
    ActiveObject::Deactivate();
    gameObject().SetActive(false);
}

void BaseRagdoll::OnSpikeCollision(PartRagdoll* /*aPart*/)
{
    Deactivate();
}

// ---------------------------------------------------------------- Ragdoll

const std::vector<std::string>& Ragdoll::PainSounds()
{
    static const std::vector<std::string> sounds = {"Pain_1", "Pain_2", "Pain_3", "Pain_4",
                                                    "Pain_5", "Pain_6", "Pain_7"};
    return sounds;
}

void Ragdoll::Start()
{
    for (Rigidbody* body : GetComponentsInChildren<Rigidbody>())
    {
        // Mass is given to each body, not shared out: ten bodies with Mass 1 weigh 10 together.
        body->SetMass(Mass);
        PartRagdoll* part = body->GetComponent<PartRagdoll>();
        if (!part)
            part = body->gameObject().AddComponent<PartRagdoll>();
        part->Activate();
    }
}

void Ragdoll::ShowBlood()
{
    for (ParticleSystem* blood : {Blood.Get(), Blood2.Get()})
        if (blood)
        {
            blood->gameObject().SetActive(true);
            blood->Play();
        }
    PlaySoundDie();
}

// The index is a public static, hence the range check before use. It moves on even if the sound is
// not found: index 6 stands for Pain_7, and the next call starts again at Pain_1.
void Ragdoll::PlaySoundDie()
{
    const std::vector<std::string>& sounds = PainSounds();
    if (_SoundInd < 0 || _SoundInd >= static_cast<int>(sounds.size()))
        _SoundInd = 0;
    const std::string& name = sounds[static_cast<std::size_t>(_SoundInd)];
    if (AudioSource* source = ActorServices::GetSound(name))
    {
        source->SetPitch(1.2f);
        source->Play();
    }
    _SoundInd = (_SoundInd + 1) % static_cast<int>(sounds.size());
}

void Ragdoll::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("Blood", Blood);
    aVisitor.Field("Blood2", Blood2);
    aVisitor.Field("Mass", Mass);
}

// ---------------------------------------------------------------- RagdollsGenerator

RagdollsGenerator::RagdollsGenerator() = default;
// Defined here because the header only declares NonrecurringRandom, and unique_ptr needs the
// complete type to delete it.
RagdollsGenerator::~RagdollsGenerator() = default;

void RagdollsGenerator::Start()
{
    if (InitializeOnStart)
        Initialize();
    if (ActivateOnStart)
    {
        if (!IsInitialized())
            Initialize();
        Activate();
    }
}

void RagdollsGenerator::Initialize()
{
    ActiveObject::Initialize();
    _posList.clear();
    for (TransformData* point : GetComponentsInChildren<TransformData>())
    {
        _posList.emplace_back(&point->transform());
        // Only the transform of a spawn point is used from here on, so its object can be switched
        // off.
        point->gameObject().SetActive(false);
    }
    // Each pass adds one ragdoll per template: CountItems 50 with 3 templates gives 150, with the
    // kinds alternating in the pool.
    for (int i = 0; i < CountItems; ++i)
        AddPull();
    _nonrecurringRandom = std::make_unique<NonrecurringRandom>(0, static_cast<int>(_posList.size()) - 1);
    _preCookedListCount = static_cast<int>(_preCookedList.size());
}

void RagdollsGenerator::AddPull()
{
    for (const TemplateRef& prefab : ListPrefabRagdolls)
    {
        GameObject* copy = Instantiate(prefab, RagdollParent.Get());
        BaseRagdoll* ragdoll = copy ? copy->GetComponent<BaseRagdoll>() : nullptr;
        if (!ragdoll)
        {
            LogError(Path(), "RagdollsGenerator: a template without a BaseRagdoll is not pooled");
            if (copy)
                Object::Destroy(copy);
            continue;
        }
        // Initialize has to see the untouched template pose, as this is the one each activation
        // restores.
        ragdoll->Initialize();
        ragdoll->Deactivate();
        _preCookedList.emplace_back(ragdoll);
    }
}

// With DelayNew 2 the first step only counts and the second spawns, so one ragdoll falls every two
// steps. A negative value spawns several per step: -2 gives one plus two extra, three in all.
void RagdollsGenerator::FixedUpdate()
{
    if (!IsActive())
        return;
    ++_timerNew;
    if (_timerNew < DelayNew)
        return;
    _timerNew = 0;
    // An empty count also means Initialize has not finished, so this test keeps Spawn from using a
    // missing random source.
    if (_preCookedListCount == 0 || _posList.empty())
        return;
    Spawn();
    for (int extra = DelayNew; extra < 0; ++extra)
        Spawn();
}

void RagdollsGenerator::Spawn()
{
    const int index = _nonrecurringRandom->GetRandomNumber();
    if (index < 0 || index >= static_cast<int>(_posList.size()))
        return;
    if (Transform* point = _posList[static_cast<std::size_t>(index)].Get())
        ActivateRagdoll(point->position());
}

// Takes the pool in a ring: with 150 entries, index 149 is followed by 0. A ragdoll still in play
// is taken back when its turn comes, so the pool size limits how many are visible at once. The
// empty-pool test also prevents a modulo by zero.
void RagdollsGenerator::ActivateRagdoll(const Vector3& aPosition)
{
    if (_preCookedListCount == 0)
        return;
    BaseRagdoll* ragdoll = _preCookedList[static_cast<std::size_t>(_nextItemIndex)].Get();
    _nextItemIndex = (_nextItemIndex + 1) % _preCookedListCount;
    if (!ragdoll)
        return;
    ragdoll->transform().SetPosition(aPosition);
    ragdoll->Activate();
}

void RagdollsGenerator::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("ListPrefabRagdolls", ListPrefabRagdolls);
    aVisitor.Field("CountItems", CountItems);
    aVisitor.Field("DelayNew", DelayNew);
    aVisitor.Field("InitializeOnStart", InitializeOnStart);
    aVisitor.Field("ActivateOnStart", ActivateOnStart);
    aVisitor.Field("RagdollParent", RagdollParent);
}
