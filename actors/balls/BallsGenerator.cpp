/*
 * Releases pooled balls from randomly drawn spawn points at a fixed pace, in a loop or for one
 * pass. Initialize gathers the points and builds the stock up front; it has to precede Activate,
 * and both Start and StartFromTap see to that. FixedUpdate counts steps and hands a position to
 * ActivateBubble, which takes the next ball in list order and sets _stop at the end of a single
 * pass. An idle emitter can also release one ball in answer to another emitter's ball entering its
 * trigger. GetVelocity lets a caller judge whether the balls have come to rest.
 */
#include "actors/balls/BallsGenerator.h"

#include "actors/base/TransformData.h"
#include "actors/movers/MoveUpPerformer.h"
#include "actors/props/RotationController.h"
#include "shell/registry/ManagerControllers.h"

#include <framework/ZilPool.h>
#include <platform/core/Log.h>
#include <platform/core/Random.h>
#include <platform/data/FieldVisitor.h>
#include <platform/input/Input.h>
#include <platform/physics/Collider.h>
#include <platform/physics/Rigidbody.h>

#include <glm/geometric.hpp>

#include <algorithm>

using namespace platform;

namespace
{
// What the settle test reads while balls are still to come: far above any rest threshold.
constexpr float kStillReleasing = 100.0f;

constexpr EnumEntry<BubbleType> kBubbleTypes[] = {{"Friend", BubbleType::Friend}, {"Enemy", BubbleType::Enemy}};
} // namespace

BallsGenerator::BallsGenerator() = default;
BallsGenerator::~BallsGenerator() = default;

void BallsGenerator::VisitFields(FieldVisitor& aVisitor)
{
    // The data key is BubbleType although the member is Type, and the table turns the words Friend
    // and Enemy into the enum.
    aVisitor.Field("BubbleType", Type, kBubbleTypes);
    aVisitor.Field("ItemsList", ItemsList);
    aVisitor.Field("Loop", Loop);
    aVisitor.Field("MaterialList", MaterialList);
    aVisitor.Field("ActivateEffect", ActivateEffect);
    aVisitor.Field("CountItems", CountItems);
    aVisitor.Field("DelayNew", DelayNew);
    aVisitor.Field("RangeScale", RangeScale);
    aVisitor.Field("ActivateOnStart", ActivateOnStart);
    aVisitor.Field("DeactivateWithBubbles", DeactivateWithBubbles);
    aVisitor.Field("BubbleParent", BubbleParent);
    aVisitor.Field("ConstantBubbles", ConstantBubbles);
}

void BallsGenerator::Start()
{
    Initialize();
    if (ActivateOnStart)
        Activate();
}

void BallsGenerator::Initialize()
{
    // Start and a tap can both get here. The later call leaves at once, so the stock is not built
    // twice.
    if (IsInitialized())
        return;
    ActiveObject::Initialize();
    _materialCount = static_cast<int>(MaterialList.size());

    // Spawn points: the active descendants marked TransformData, hidden (they only give a position).
    _posList.clear();
    // The emitter's own object is skipped, because the next loop would otherwise switch the
    // emitter off along with its points.
    for (TransformData* point : GetComponentsInChildren<TransformData>())
        if (&point->gameObject() != &gameObject())
            _posList.emplace_back(&point->transform());
    for (const Ref<Transform>& point : _posList)
        point->gameObject().SetActive(false);

    // One framework pool container per template makes that template's balls, under BubbleParent (or
    // beside the emitter), so they go with the level.
    Transform* parent = BubbleParent.Get() != nullptr ? BubbleParent.Get() : transform().parent();
    // The pool parent is a setting shared through ZilPool, so the earlier value is kept and put
    // back once the containers are made.
    Transform* previousParent = ZilPool::Parent();
    ZilPool::SetParent(parent);
    _containers.clear();
    for (const TemplateRef& item : ItemsList)
    {
        ZilPoolPreset::Item entry;
        entry.templateRef = item;
        // An empty template keeps a null slot, so index i in _containers still belongs to item i
        // of ItemsList.
        _containers.push_back(item ? std::make_shared<ZilPoolContainer>(entry) : nullptr);
    }
    ZilPool::SetParent(previousParent);

    _preCookedList.clear();
    _preCookedList.reserve(static_cast<std::size_t>(std::max(0, CountItems)));
    // Templates take turns: with two templates and CountItems 5 the indices run 0, 1, 0, 1, 0.
    if (!_containers.empty())
        for (int i = 0; i < CountItems; ++i)
            AddPull(static_cast<std::size_t>(i) % _containers.size());
    if (_preCookedList.empty() || _posList.empty() || _materialCount == 0)
        LogWarning("actors", "BallsGenerator " + gameObject().name() +
                                 " needs a ball template, a colour and a spawn point; it releases nothing");

    // Three points give the range 0 to 2. With no points it would be 0 to -1, but FixedUpdate
    // checks _posList before it draws a number.
    _nonrecurringRandom.emplace(0, static_cast<int>(_posList.size()) - 1);
    _preCookedListCount = static_cast<int>(_preCookedList.size());
    // The first template's scale is the base for balls of every template.
    if (!ItemsList.empty() && ItemsList.front().Root() != nullptr)
        _startScale = ItemsList.front().Root()->transform().localScale();
}

void BallsGenerator::AddPull(std::size_t aTemplateIndex)
{
    ZilPoolContainer* container = aTemplateIndex < _containers.size() ? _containers[aTemplateIndex].get() : nullptr;
    ZilPoolable* made = container != nullptr ? container->Populate() : nullptr;
    if (made == nullptr)
        return;
    BaseBallItem* ball = made->gameObject().GetComponent<BaseBallItem>();
    if (ball == nullptr)
    {
        LogWarning("actors", "BallsGenerator " + gameObject().name() + ": template " + container->name +
                                 " carries no ball");
        made->gameObject().SetActive(false);
        return;
    }
    ball->Initialize();
    if (auto* bubble = dynamic_cast<BubbleItem*>(ball))
        bubble->Type = Type;
    ball->gameObject().SetActive(false);
    _preCookedList.emplace_back(ball);
}

void BallsGenerator::Activate()
{
    // An active emitter returns here, which also stops the shake callback below from starting a
    // new shake each time one ends.
    if (IsActive())
        return;
    ActiveObject::Activate();
    _woken = true;
    if (RotationController* rotation = ManagerControllers::GetController<RotationController>())
        rotation->FreezeOjects();

    Shaker* shaker = GetComponent<Shaker>();
    if (shaker == nullptr)
        shaker = gameObject().AddComponent<Shaker>();
    // The shake's end starts the emitter again when something deactivated it meanwhile.
    shaker->OnComplete([self = Ref<BallsGenerator>(this)] {
        if (BallsGenerator* emitter = self.Get())
            emitter->Activate();
    });
    shaker->ShakeScale();

    if (GameObject* effect = ActivateEffect.Get())
    {
        // As a sibling of the emitter, the effect no longer inherits its scale or active state.
        effect->transform().SetParent(transform().parent(), true);
        effect->SetActive(true);
    }
    gameObject().SetActive(true);
    _timerNew = 0;
    // Clears the end of an earlier single pass so the stock can run again. _nextItemIndex is left
    // alone, so a pass cut short resumes at the ball it had reached.
    _stop = false;
    EventActivateBalls.Raise();
}

void BallsGenerator::Deactivate()
{
    ActiveObject::Deactivate();
    _timerNew = 0;
    if (DeactivateWithBubbles)
        HideAllBubbles();
}

void BallsGenerator::FixedUpdate()
{
    // _activeOne lets an inactive emitter through for one release, but _stop blocks that as well.
    if (_stop || (!IsActive() && !_activeOne))
        return;
    // With DelayNew 10 the release falls on the tenth step. The count then restarts even if
    // nothing could be released.
    if (++_timerNew < DelayNew)
        return;
    _timerNew = 0;
    if (_preCookedListCount > 0 && !_posList.empty() && _materialCount > 0)
    {
        const int point = _nonrecurringRandom->GetRandomNumber();
        if (Transform* spawn = _posList[static_cast<std::size_t>(point)].Get())
            ActivateBubble(spawn->position());
    }
    // Cleared after one turn, so several balls swallowed within one delay still bring a single
    // release.
    _activeOne = false;
}

void BallsGenerator::ActivateBubble(const Vector3& aPosition)
{
    // The list is used as a ring without asking whether the ball is free, so a looping emitter can
    // take back one still in flight.
    BaseBallItem* ball = _preCookedList[static_cast<std::size_t>(_nextItemIndex)].Get();
    if (ball != nullptr)
    {
        // With a base scale of 0.5 and RangeScale from 0.8 to 1.2, the ball ends between 0.4 and
        // 0.6. Scale and position come before Activate, so a hidden ball first appears at the
        // spawn point.
        const float factor = Random::Range(RangeScale.x, RangeScale.y);
        ball->transform().SetLocalScale(_startScale * factor);
        ball->transform().SetPosition(aPosition);
        const Color& colour = MaterialList[static_cast<std::size_t>(Random::Range(0, _materialCount))];
        ball->Activate(&transform(), colour);
        // A reused ball leaves the spawn point at rest, whatever it was doing when it was reused.
        if (Rigidbody* body = ball->Body())
        {
            body->SetVelocity(Vector3(0.0f));
            body->SetAngularVelocity(Vector3(0.0f));
        }
    }
    // A ball that no longer exists uses up its turn too, so a single pass still reaches its end.
    if (++_nextItemIndex >= _preCookedListCount)
    {
        _nextItemIndex = 0;
        if (!Loop)
            _stop = true;
    }
}

void BallsGenerator::HideAllBubbles()
{
    for (const Ref<BaseBallItem>& ball : _preCookedList)
        if (BaseBallItem* item = ball.Get())
            item->gameObject().SetActive(false);
}

void BallsGenerator::AddBubbleMaterials(const std::vector<Color>& aMaterials)
{
    MaterialList.insert(MaterialList.end(), aMaterials.begin(), aMaterials.end());
    // Releases pick a colour through this cached count, so colours added without updating it would
    // not be drawn.
    _materialCount = static_cast<int>(MaterialList.size());
}

void BallsGenerator::AddBubbleMaterial(const Color& aMaterial)
{
    MaterialList.push_back(aMaterial);
    _materialCount = static_cast<int>(MaterialList.size());
}

void BallsGenerator::Update()
{
    if (Input::GetKeyDown(KeyCode::Space))
        StartFromTap();
}

void BallsGenerator::OnMouseDown()
{
    OnTapDown();
}

void BallsGenerator::OnTapDown()
{
    if (_allowWakeup)
        StartFromTap();
}

void BallsGenerator::StartFromTap()
{
    if (IsActive())
        return;
    Initialize();
    // Read before Activate, which sets _woken. Afterwards the first start could not be told from
    // later ones.
    const bool first = !_woken;
    Activate();
    if (first)
        _eventWakeuped.Raise(true);
}

void BallsGenerator::OnTriggerEnter(Collider& aOther)
{
    auto* ball = aOther.gameObject().GetComponent<BaseBallItem>();
    // The emitter's own balls must pass, or it would swallow what it has just released. A ball
    // from another emitter is hidden and asks for one release in return.
    if (ball == nullptr || ball->MyTube() == nullptr || ball->MyTube() == &transform())
        return;
    ball->gameObject().SetActive(false);
    _activeOne = true;
}

float BallsGenerator::GetVelocity() const
{
    // Running through the list does not set _stop when Loop is on, so a looping emitter keeps
    // reading 100 and does not look settled.
    if (!_stop)
        return kStillReleasing;
    float fastest = 0.0f;
    // Hidden balls are left out, and with none showing the result is 0.
    for (const Ref<BaseBallItem>& ball : _preCookedList)
        if (const BaseBallItem* item = ball.Get(); item && item->gameObject().activeInHierarchy())
            if (const Rigidbody* body = item->Body())
                fastest = std::max(fastest, glm::length(body->velocity()));
    return fastest;
}
