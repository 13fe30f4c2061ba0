/*
 * Releases bubbles from prebuilt pools and lets a filled cup become one more source of them. A
 * tube builds its hidden pool in Initialize, and once active its FixedUpdate places the next
 * pooled bubbles at spawn points, at a pace that tubes pass on through one static period. A cup
 * keeps a child tube ready but hidden and counts the bubbles inside it at intervals; when full it
 * either fails the level or frees that tube and starts it. The controllers list running tubes so
 * that all can be stopped together. Initialize has to come before Activate, or the tube runs
 * without releasing anything.
 */
#include "actors/balls/Tubes.h"

#include "actors/base/IBallLevelFlow.h"
#include "actors/base/TransformData.h"
#include "actors/movers/CameraMover.h"
#include "shell/registry/ManagerControllers.h"
#include "shell/timing/Delay.h"
#include "actors/movers/MoveUpPerformer.h"

#include <framework/ZilCameraShake.h>
#include <platform/audio/AudioSource.h>
#include <platform/physics/Collision.h>
#include <platform/render/Camera.h>
#include <platform/core/Engine.h>
#include <platform/core/Log.h>
#include <platform/core/Random.h>
#include <platform/data/FieldVisitor.h>
#include <platform/data/Instantiate.h>
#include <platform/physics/Collider.h>
#include <platform/physics/Rigidbody.h>
#include <platform/render/MeshRenderer.h>

#include <algorithm>

using namespace platform;

namespace
{
constexpr EnumEntry<BubbleType> kBubbleTypes[] = {{"Friend", BubbleType::Friend}, {"Enemy", BubbleType::Enemy}};
constexpr int kDefaultPeriod = 0;
// Tubes alive in the loaded levels; the shared period is reset when the last one goes with its level.
int gLiveTubes = 0;
} // namespace

// Shared by all tubes and kept across levels, as it is static; the destructor of the last tube
// puts it back so that the next level does not go on from a lowered value.
int Tube::CurrentNewItemDelay = kDefaultPeriod;

Tube::Tube()
{
    ++gLiveTubes;
}

Tube::~Tube()
{
    if (--gLiveTubes == 0)
        CurrentNewItemDelay = kDefaultPeriod;
}

void Tube::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("BubbleType", Type, kBubbleTypes);
    aVisitor.Field("ItemsList", ItemsList);
    aVisitor.Field("AllowBigBubble", AllowBigBubble);
    aVisitor.Field("MaterialList", MaterialList);
    aVisitor.Field("SurfaceList", SurfaceList);
    aVisitor.Field("CountItems", CountItems);
    aVisitor.Field("DelayNew", DelayNew);
    aVisitor.Field("RangeScale", RangeScale);
    aVisitor.Field("BubblesImpuls", BubblesImpuls);
    aVisitor.Field("InitializeOnStart", InitializeOnStart);
    aVisitor.Field("ActivateOnStart", ActivateOnStart);
    aVisitor.Field("DeactivateWithBubbles", DeactivateWithBubbles);
    aVisitor.Field("BubbleParent", BubbleParent);
    aVisitor.Field("Check", Check);
    aVisitor.Field("ConstantBubbles", ConstantBubbles);
}

void Tube::Start()
{
    if (InitializeOnStart)
        Initialize();
    if (ActivateOnStart)
    {
        // With both flags set this second call returns at once.
        Initialize();
        Activate();
    }
}

void Tube::Initialize()
{
    if (IsInitialized())
        return;
    ActiveObject::Initialize();
    // The first surface's colour joins the bubble colours, so a tube with a surface can emit even
    // when MaterialList was left empty. SetTubeMaterial must therefore run before Initialize to
    // have an effect on the bubbles.
    if (!SurfaceList.empty())
        if (MeshRenderer* first = SurfaceList.front().Get())
            MaterialList.push_back(first->color);
    _materialCount = static_cast<int>(MaterialList.size());

    // Spawn points only give a position: hidden once read.
    _posList.clear();
    for (TransformData* point : gameObject().GetComponentsInChildren<TransformData>())
        _posList.emplace_back(&point->transform());
    // Hidden in a second pass, after the search for the points is complete.
    for (const Ref<Transform>& point : _posList)
        point->gameObject().SetActive(false);

    _preCookedList.clear();
    _preCookedBigList.clear();
    // CountItems is the number of passes over ItemsList, not the pool size: 20 passes over three
    // templates make 60 balls.
    MakePool(_preCookedList, CountItems);
    if (AllowBigBubble)
        MakePool(_preCookedBigList, _countItemsBig);
    if (_preCookedList.empty() || _posList.empty() || _materialCount == 0)
        LogWarning("actors", "Tube " + gameObject().name() +
                                 " needs a bubble template, a colour and a spawn point; it emits nothing");

    // The bounds are the first and last index of _posList. An empty list gives 0 to 0, and
    // FixedUpdate then never draws a number.
    _nonrecurringRandom.emplace(0, std::max(0, static_cast<int>(_posList.size()) - 1));
    _preCookedListCount = static_cast<int>(_preCookedList.size());
    _preCookedBigListCount = static_cast<int>(_preCookedBigList.size());
    // The first template's scale is the base for every bubble, whichever template it was made
    // from.
    if (!ItemsList.empty() && ItemsList.front().Root() != nullptr)
        _startScale = ItemsList.front().Root()->transform().localScale();
}

void Tube::MakePool(std::vector<Ref<BaseBallItem>>& aList, int aPasses)
{
    // Without BubbleParent the balls become siblings of the tube, not its children, so hiding the
    // tube's own object does not hide them.
    Transform* parent = BubbleParent.Get() != nullptr ? BubbleParent.Get() : transform().parent();
    // Going through all templates in each pass mixes the pool: templates A and B give A, B, A, B,
    // and releasing in list order alternates them.
    for (int pass = 0; pass < aPasses; ++pass)
        for (const TemplateRef& item : ItemsList)
        {
            GameObject* made = item ? Instantiate(item, parent) : nullptr;
            if (made == nullptr)
                continue;
            BaseBallItem* ball = made->GetComponent<BaseBallItem>();
            if (ball == nullptr)
            {
                LogWarning("actors", "Tube " + gameObject().name() + ": a template carries no ball");
                Destroy(made);
                continue;
            }
            if (auto* bubble = dynamic_cast<BubbleItem*>(ball))
                bubble->Type = Type;
            ball->Initialize();
            made->SetActive(false);
            aList.emplace_back(ball);
        }
}

void Tube::Activate()
{
    ActiveObject::Activate();
    gameObject().SetActive(true);
    _timerNew = 0;
    // A tube takes its pace once, so stopping and starting it again does not speed up the level. A
    // tube with ActivateOnStart sets the shared period, and each later one lowers it by 2 for
    // itself and its successors: from 10 the next tubes get 8, 6 and 4. ConstantBubbles keeps a
    // tube out of this.
    if (!ConstantBubbles && !_periodTaken)
    {
        _periodTaken = true;
        if (ActivateOnStart)
            CurrentNewItemDelay = DelayNew;
        else
        {
            CurrentNewItemDelay -= 2;
            DelayNew = CurrentNewItemDelay;
        }
    }
    if (GameObject* check = Check.Get())
        check->SetActive(!ActivateOnStart);
}

void Tube::Deactivate()
{
    ActiveObject::Deactivate();
    _timerNew = 0;
    if (DeactivateWithBubbles)
        HideAllBubbles();
}

void Tube::FixedUpdate()
{
    // _activeOne lets a stopped tube run on to its next release step, where it is cleared again.
    if (!IsActive() && !_activeOne)
        return;
    if (++_timerNew < DelayNew)
        return;
    _timerNew = 0;
    if (_preCookedListCount > 0 && !_posList.empty() && _materialCount > 0)
    {
        // The period can fall below zero, where waiting less is no longer possible, so more
        // bubbles leave per step instead: a DelayNew of -2 gives three in every physics step. From
        // 1 down to 0 it is one per step.
        const int extra = DelayNew < 0 ? -DelayNew : 0;
        for (int i = 0; i <= extra; ++i)
        {
            // The generator exists here, because the pool count tested above is above zero only
            // after Initialize.
            const int point = _nonrecurringRandom->GetRandomNumber();
            if (Transform* spawn = _posList[static_cast<std::size_t>(point)].Get())
                ActivateBubble(spawn->position());
        }
    }
    _activeOne = false;
}

void Tube::ActivateBubble(const Vector3& aPosition)
{
    if (_preCookedListCount == 0 || _materialCount == 0)
        return;
    // Counts the ordinary bubbles since the last big one. If 5 was drawn as the gap, the values 0
    // to 5 give ordinary bubbles and 6 gives a big one, so six ordinary ones lie between two big
    // ones. Each big bubble draws the gap anew.
    const int before = _bigCounter++;
    BaseBallItem* ball = nullptr;
    float factor = 1.0f;
    if (AllowBigBubble && _preCookedBigListCount > 0 && _currentOftenBig < static_cast<float>(before))
    {
        _bigCounter = 0;
        _currentOftenBig = Random::Range(_howOftenBig.x, _howOftenBig.y);
        ball = _preCookedBigList[static_cast<std::size_t>(_nextBigItemIndex)].Get();
        factor = Random::Range(_scaleBigBubble.x, _scaleBigBubble.y);
        if (++_nextBigItemIndex >= _preCookedBigListCount)
            _nextBigItemIndex = 0;
    }
    else
    {
        ball = _preCookedList[static_cast<std::size_t>(_nextItemIndex)].Get();
        factor = Random::Range(RangeScale.x, RangeScale.y);
        // The index wraps round, so a bubble may be taken again while it is still in play; it then
        // simply jumps to the spawn point.
        if (++_nextItemIndex >= _preCookedListCount)
            _nextItemIndex = 0;
    }
    if (ball == nullptr)
        return;
    ball->transform().SetLocalScale(_startScale * factor);
    ball->transform().SetPosition(aPosition);
    const Color& colour = MaterialList[static_cast<std::size_t>(Random::Range(0, _materialCount))];
    // Handed over before Activate, so the mover already holds this tube's impulse when the bubble
    // starts.
    if (MoveUpPerformer* mover = ball->GetComponent<MoveUpPerformer>())
        mover->impuls = BubblesImpuls;
    ball->Activate(&transform(), colour);
    // A reused bubble leaves at rest, whatever it was doing when it was taken.
    if (Rigidbody* body = ball->Body())
    {
        body->SetVelocity(Vector3(0.0f));
        body->SetAngularVelocity(Vector3(0.0f));
    }
}

void Tube::HideAllBubbles()
{
    for (const Ref<BaseBallItem>& ball : _preCookedList)
        if (BaseBallItem* item = ball.Get())
            item->gameObject().SetActive(false);
}

void Tube::AddBubbleMaterial(const Color& aMaterial)
{
    MaterialList.push_back(aMaterial);
    // The count must follow the list on every change: ActivateBubble picks its colour by it, and a
    // stale one would leave new colours unused.
    _materialCount = static_cast<int>(MaterialList.size());
}

void Tube::AddBubbleMaterials(const std::vector<Color>& aMaterials)
{
    MaterialList.insert(MaterialList.end(), aMaterials.begin(), aMaterials.end());
    _materialCount = static_cast<int>(MaterialList.size());
}

void Tube::SetTubeMaterial(const Color& aMaterial)
{
    for (const Ref<MeshRenderer>& surface : SurfaceList)
        if (MeshRenderer* renderer = surface.Get())
            renderer->color = aMaterial;
}

void Tube::OnTriggerEnter(Collider& aOther)
{
    auto* ball = aOther.gameObject().GetComponent<BaseBallItem>();
    // The tube's own bubbles pass through its trigger untouched; only those of another source are
    // swallowed.
    if (ball == nullptr || ball->MyTube() == &transform())
        return;
    ball->gameObject().SetActive(false);
    // A flag, not a count: two bubbles swallowed before the next release step bring about one
    // release step, not two.
    _activeOne = true;
}

// ---------------------------------------------------------------- controllers

void TubeController::Activate()
{
    ActiveObject::Activate();
    // The list is not cleared, so tubes that cups added earlier stay in it. A cup's waiting tube
    // is not active and would be missed by this search, which is why the cup adds it itself.
    for (Tube* tube : FindObjectsOfType<Tube>())
        if (tube->IsActive())
            AddTube(tube);
}

void TubeController::Deactivate()
{
    ActiveObject::Deactivate();
    LogInfo("actors", "TubeController Deactivate");
    for (const Ref<Tube>& tube : _tubeList)
        if (Tube* alive = tube.Get())
            alive->Deactivate();
}

void TubeController::AddTube(Tube* aTube)
{
    if (aTube == nullptr)
        return;
    // Keeps a tube from being listed twice when it is both added by its cup and found by a later
    // Activate.
    for (const Ref<Tube>& listed : _tubeList)
        if (listed.Get() == aTube)
            return;
    _tubeList.emplace_back(aTube);
}

void EnemyTubeController::Activate()
{
    ActiveObject::Activate();
    // Built afresh each time, so enemy tubes started after this call are not in the list until the
    // next one.
    _tubeList.clear();
    for (Tube* tube : FindObjectsOfType<Tube>())
        if (tube->IsActive() && tube->Type == BubbleType::Enemy)
            _tubeList.emplace_back(tube);
}

void EnemyTubeController::HideBubbles()
{
    for (const Ref<Tube>& tube : _tubeList)
        if (Tube* alive = tube.Get(); alive && alive->IsActive())
            alive->HideAllBubbles();
}

void EnemyTubeController::Deactivate()
{
    ActiveObject::Deactivate();
    for (const Ref<Tube>& tube : _tubeList)
        if (Tube* alive = tube.Get())
            alive->Deactivate();
}

// ---------------------------------------------------------------- cup

void Cup::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("TestDelay", TestDelay);
    aVisitor.Field("Trigger", Trigger);
    aVisitor.Field("MeshMaterial", MeshMaterial);
    aVisitor.Field("Surface", Surface);
    aVisitor.Field("DieMaterial", DieMaterial);
    aVisitor.Field("CountFull", CountFull);
    aVisitor.Field("Blast", Blast);
    aVisitor.Field("ActivateOnStart", ActivateOnStart);
    aVisitor.Field("IsDebug", IsDebug);
    aVisitor.Field("TextMultiple", TextMultiple);
    aVisitor.Field("MoreBubbles", MoreBubbles);
    aVisitor.Field("GlassSound", GlassSound);
    aVisitor.Field("VibrationSound", VibrationSound);
}

void Cup::Awake()
{
    // InvokeRepeating in Activate calls the test by this name, so it must be registered first.
    RegisterMessage("TestCount", [this] { TestCount(); });
}

void Cup::Start()
{
    // Brings the trigger and timers to rest before the first start; _tube is only looked up in
    // Activate.
    Deactivate();
    Activate();
}

void Cup::Activate()
{
    ActiveObject::Activate();
    _count = 0;
    gameObject().SetActive(true);
    std::vector<Tube*> tubes = gameObject().GetComponentsInChildren<Tube>(true);
    _tube.Reset(tubes.empty() ? nullptr : tubes.front());
    if (Tube* tube = _tube.Get())
    {
        // Must come before Initialize, which copies the surface colour into the bubble colours;
        // this way the tube emits in the cup's own colour.
        if (MeshRenderer* mesh = MeshMaterial.Get())
            tube->SetTubeMaterial(mesh->color);
        tube->Initialize();
        // The pool is built now and the tube waits hidden until TurnIntoTube, where its Activate
        // switches the object on again.
        tube->gameObject().SetActive(false);
        if (TubeController* controller = ManagerControllers::GetController<TubeController>())
            controller->AddTube(tube);
    }
    else
        LogWarning("actors", "Cup " + gameObject().name() + " holds no tube; it only counts");
    InvokeRepeating("TestCount", TestDelay, TestDelay);
}

void Cup::Deactivate()
{
    ActiveObject::Deactivate();
    if (Tube* tube = _tube.Get())
        tube->Deactivate();
    if (Collider* trigger = Trigger.Get())
        trigger->SetEnabled(false);
    // Ends the repeated test as well as the routines, so a stopped cup starts no further count.
    CancelInvoke();
    StopAllRoutines();
}

void Cup::TestCount()
{
    // Each test counts from nothing and opens the trigger for one frame only, so the result is
    // what lies in the cup now and not how many bubbles ever entered it.
    _count = 0;
    _enemyExist = false;
    _listBubbleMat.clear();
    if (Collider* trigger = Trigger.Get())
        trigger->SetEnabled(true);
    Delay::Frames(*this, 1, [this] { Check(); });
}

void Cup::OnTriggerEnter(Collider& aOther)
{
    Collider* trigger = Trigger.Get();
    // Contacts outside the counting frame are ignored, as they belong to no test.
    if (!IsActive() || trigger == nullptr || !trigger->enabled())
        return;
    auto* bubble = aOther.gameObject().GetComponent<BubbleItem>();
    if (bubble == nullptr)
        return;
    if (++_count == 1)
        if (GameObject* hint = TextMultiple.Get())
            hint->SetActive(false);
    if (bubble->Type == BubbleType::Enemy)
        _enemyExist = true;
    // Each colour is kept once, however many bubbles carry it; TurnIntoTube hands this list to the
    // tube.
    const Color& colour = bubble->MyMaterial();
    if (std::find(_listBubbleMat.begin(), _listBubbleMat.end(), colour) == _listBubbleMat.end())
        _listBubbleMat.push_back(colour);
}

void Cup::Check()
{
    if (Collider* trigger = Trigger.Get())
        trigger->SetEnabled(false);
    if (IsDebug)
        LogInfo("actors", "Cup _count=" + std::to_string(_count) + "   " + gameObject().name());
    // Below CountFull nothing is decided, not even with an enemy inside: at 19 of 20 the cup just
    // waits for the next test. ActivateOnStart skips the threshold and decides at the first test.
    if (_count < CountFull && !ActivateOnStart)
        return;
    if (_enemyExist)
        Fail();
    else
        TurnIntoTube();
}

void Cup::Fail()
{
    if (GameObject* surface = Surface.Get())
        for (MeshRenderer* renderer : surface->GetComponentsInChildren<MeshRenderer>(true))
            renderer->color = DieMaterial;
    // Stops the repeated test before the level is told, so the same cup does not fail it again.
    Deactivate();
    if (Camera* camera = Camera::main())
        if (ZilCameraShake* shake = camera->GetComponent<ZilCameraShake>())
            shake->Shake();
    if (IBallLevelFlow* flow = FindBallLevelFlow("Cup"))
        flow->ActivateLevelFail();
}

void Cup::TurnIntoTube()
{
    _converted = true;
    CancelInvoke();
    Transform* parent = transform().parent();
    if (Tube* tube = _tube.Get())
    {
        // Added before the tube starts, so its very first bubble can already take a caught colour.
        tube->AddBubbleMaterials(_listBubbleMat);
        // Moved out of the cup with its world placement kept; otherwise it would be destroyed with
        // the cup's children below.
        tube->transform().SetParent(parent, true);
        tube->Activate();
        // Has to follow Activate, which may overwrite DelayNew with the shared period. Only this
        // tube gains: at a shared period of 6 and MoreBubbles 2 it runs at 4, while the shared
        // value stays 6.
        tube->DelayNew -= MoreBubbles;
    }
    if (GameObject* blast = Blast.Get())
    {
        blast->transform().SetParent(parent, true);
        blast->SetActive(true);
    }
    if (CameraMover* mover = GetComponent<CameraMover>())
        mover->Activate();
    // The children are copied to a list first, so destroying them cannot upset the walk over the
    // child indices.
    std::vector<Transform*> children;
    for (int i = 0; i < transform().childCount(); ++i)
        children.push_back(transform().GetChild(i));
    for (Transform* child : children)
        if (Trigger.Get() == nullptr || &child->gameObject() != &Trigger->gameObject())
            Destroy(&child->gameObject());
    if (Rigidbody* body = GetComponent<Rigidbody>())
        Destroy(body);
    if (Collider* trigger = Trigger.Get())
        trigger->SetEnabled(false);
}

void Cup::FixedUpdate()
{
    // Opens the sound gate on a fixed beat. The test uses the value before the increment, so with
    // _delaySound at 5 it passes on every 7th step.
    if (_counterSound++ > _delaySound)
    {
        _counterSound = 0;
        _soundCollision = true;
    }
}

void Cup::OnCollisionEnter(const Collision& aCollision)
{
    GameObject* other = aCollision.gameObject;
    if (!IsActive() || !_soundCollision || other == nullptr || other->GetComponent<BubbleItem>() == nullptr)
        return;
    // Closes the gate until the next beat, so a shower of bubbles gives one sound per beat and not
    // one per hit.
    _soundCollision = false;
    if (AudioSource* glass = GlassSound.Get())
        glass->Play();
    if (AudioSource* vibration = VibrationSound.Get())
        vibration->Play();
}
