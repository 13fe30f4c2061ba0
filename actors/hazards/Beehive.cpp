/*
 * Spawns a hive's bees along a segment, deals them targets, recalls them and reports when the last
 * one dies. Activate fills the bee list that GoToTargets, GoHome and OnBeeDie work on, so it has
 * to run first. On recall the bees head for PreHome, and BeePreHome's trigger then redirects those
 * that enter it to Home.
 */
#include "actors/hazards/Beehive.h"

#include "actors/hazards/Bee.h"
#include "shell/util/MathKvant.h"

#include <platform/core/GameObject.h>
#include <platform/core/Log.h>
#include <platform/core/Random.h>
#include <platform/data/FieldVisitor.h>
#include <platform/data/Instantiate.h>
#include <platform/data/ReferenceSlot.h>
#include <platform/physics/Collider.h>
#include <platform/render/Camera.h>

#include <algorithm>

using namespace platform;

namespace
{
constexpr EnumEntry<Beehive::AlignId> kAlignNames[] = {
    {"None", Beehive::AlignId::None},
    {"Up", Beehive::AlignId::Up},
    {"Down", Beehive::AlignId::Down},
    {"Left", Beehive::AlignId::Left},
    {"Right", Beehive::AlignId::Right},
};

void SetShown(Transform* aTransform, bool aShown)
{
    if (aTransform)
        aTransform->gameObject().SetActive(aShown);
}

void SetShown(GameObject* aObject, bool aShown)
{
    if (aObject)
        aObject->SetActive(aShown);
}
} // namespace

void Beehive::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("BeePrefab", BeePrefab);
    aVisitor.Field("BeeCount", BeeCount);
    aVisitor.Field("StartPosition", StartPosition);
    aVisitor.Field("EndPosition", EndPosition);
    aVisitor.Field("PreHome", PreHome);
    aVisitor.Field("Home", Home);
    aVisitor.Field("BortRight", BortRight);
    aVisitor.Field("BortLeft", BortLeft);
    aVisitor.Field("RangeXPos", RangeXPos);
    aVisitor.Field("ReboundKoef", ReboundKoef);
    aVisitor.Field("ImpulsKoef", ImpulsKoef);
    aVisitor.Field("DragKoef", DragKoef);
    aVisitor.Field("EdgePos", EdgePos);
    aVisitor.Field("NoBort", NoBort);
    aVisitor.Field("AlignToEdge", AlignToEdge, kAlignNames);
}

void Beehive::Start()
{
    SetShown(Home.Get(), false);
    SetShown(PreHome.Get(), false);
    SetShown(BortRight.Get(), false);
    SetShown(BortLeft.Get(), false);
    // Only Left and Right move the hive; None, Up and Down leave it where the scene put it.
    if (AlignToEdge == AlignId::Left || AlignToEdge == AlignId::Right)
        AlignToScreenEdge();
}

void Beehive::AlignToScreenEdge()
{
    Camera* camera = Camera::main();
    if (!camera)
        return;
    const Vector3 position = transform().position();
    const Vector3 viewport = camera->WorldToViewportPoint(position);
    const float edgeX = AlignToEdge == AlignId::Left ? 0.0f : 1.0f;
    // Keeps the hive's own viewport height and depth, so only the horizontal position is swapped
    // for the screen edge, 0 being left and 1 right.
    const Vector3 edge = camera->ViewportToWorldPoint(Vector3(edgeX, viewport.y, viewport.z));
    const float edgePosX = EdgePos ? EdgePos->position().x : position.x;
    // Shifts the hive so that EdgePos, not its origin, meets the edge: hive at x 4, EdgePos at 5
    // and edge at 9 give 4 - 5 + 9 = 8, which carries an attached EdgePos to 9. Without EdgePos
    // the origin itself lands on the edge.
    transform().SetPosition(Vector3(position.x - edgePosX + edge.x, edge.y, edge.z));
}

void Beehive::Activate()
{
    if (_isActive)
        return;
    // Set before the checks below, so a hive that fails one of them is not tried again by a later
    // call.
    _isActive = true;
    SetShown(Home.Get(), false);
    if (!StartPosition || !EndPosition || BeeCount <= 0)
    {
        LogError("actors", Path() + ": the hive needs StartPosition, EndPosition and a bee count above 0");
        return;
    }
    const Vector3 start = StartPosition->position();
    const Vector3 end = EndPosition->position();
    _points.clear();
    // The spacing is the length divided by the count: a segment 6 long with 3 bees asks for points
    // 2 apart.
    MathKvant::GetArrPointsOnSegment(_points, start, end, glm::length(end - start) / float(BeeCount));
    if (_points.empty())
    {
        LogError("actors", Path() + ": StartPosition and EndPosition of the hive are one point; no bees");
        return;
    }
    if (!BeePrefab)
    {
        LogError("actors", Path() + ": the hive has no BeePrefab");
        return;
    }
    // Subscribes only once the setup checks have passed, replacing any earlier subscription so a
    // death is not handled twice.
    Bee::EventDie.Unsubscribe(_dieSubscription);
    _dieSubscription = Bee::EventDie.Subscribe(this, [this](Bee* aBee) { OnBeeDie(aBee); });
    // Rounding can leave one point short of BeeCount; the last one then takes the rest.
    for (int i = 0; i < BeeCount; ++i)
    {
        // With 5 bees and 4 points the indices run 0, 1, 2, 3, 3.
        const Vector3& point = _points[std::min(static_cast<size_t>(i), _points.size() - 1)];
        GameObject* go = Instantiate(BeePrefab, point, Quaternion(1.0f, 0.0f, 0.0f, 0.0f), &transform());
        Bee* bee = go ? go->GetComponent<Bee>() : nullptr;
        if (!bee)
        {
            LogError("actors", Path() + ": BeePrefab has no Bee");
            continue;
        }
        Vector3 local = go->transform().localPosition();
        // The random offset is applied in local space, so it follows the hive's own x axis if the
        // hive is turned.
        local.x += Random::Range(RangeXPos.x, RangeXPos.y);
        go->transform().SetLocalPosition(local);
        _beeList.emplace_back(bee);
    }
}

void Beehive::GoToTargets(const std::vector<Ref<Transform>>& aTargets)
{
    // Dealing wraps at the number of targets: with none there is nothing to deal.
    if (aTargets.empty())
    {
        if (!_warnedNoTargets)
        {
            _warnedNoTargets = true;
            LogWarning("actors", Path() + ": no target egg at the release; the bees stay in the hive");
        }
        // Returning here leaves the bees without Activate, so they neither steer nor push
        // themselves.
        return;
    }
    size_t index = 0;
    for (const Ref<Bee>& ref : _beeList)
    {
        Bee* bee = ref.Get();
        if (!bee)
            continue;
        // Must precede SetTarget, which ignores a bee that is inactive or has no cached body.
        bee->Activate();
        bee->SetTarget(aTargets[index].Get(), ReboundKoef, ImpulsKoef, DragKoef);
        // Deals in turn: 5 bees and 2 targets get 0, 1, 0, 1, 0.
        index = (index + 1) % aTargets.size();
    }
}

void Beehive::GoToTarget(Transform* aTarget)
{
    for (const Ref<Bee>& ref : _beeList)
        if (Bee* bee = ref.Get())
        {
            bee->SetTarget(aTarget, 1.0f, 1.0f, 1.0f);
            bee->Activate();
        }
}

void Beehive::GoHome()
{
    SetShown(Home.Get(), true);
    SetShown(PreHome.Get(), true);
    if (!NoBort)
    {
        SetShown(BortRight.Get(), true);
        SetShown(BortLeft.Get(), true);
    }
    for (const Ref<Bee>& ref : _beeList)
        if (Bee* bee = ref.Get())
        {
            // Factors of 1 replace the release's rebound and impulse factors and leave drag as it
            // is; SetPreHomeMode then sets the drag outright.
            bee->SetTarget(PreHome.Get(), 1.0f, 1.0f, 1.0f);
            bee->SetPreHomeMode();
        }
}

void Beehive::OnBeeDie(Bee* aBee)
{
    // Bee::EventDie is shared by all hives, so a bee from another hive arrives here too and is
    // ignored because it is not in this list.
    const auto it = std::find_if(_beeList.begin(), _beeList.end(), [aBee](const Ref<Bee>& aRef) { return aRef.Raw() == aBee; });
    if (it == _beeList.end())
        return;
    _beeList.erase(it);
    if (!_beeList.empty())
        return;
    // With the list empty there are no more deaths to wait for, so the hive stops listening before
    // it announces the end.
    Bee::EventDie.Unsubscribe(_dieSubscription);
    _dieSubscription = 0;
    EventAllBeesDied.Raise(this);
}

void Beehive::OnDestroy()
{
    // The static event can outlive this hive, and its handler captures this; leaving it subscribed
    // would call into a destroyed object.
    Bee::EventDie.Unsubscribe(_dieSubscription);
    _dieSubscription = 0;
}

void BeePreHome::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("Home", Home);
}

void BeePreHome::OnTriggerEnter(Collider& aOther)
{
    // Searches upward because the collider may sit on a child of the bee; anything without a Bee
    // is ignored.
    if (Bee* bee = aOther.gameObject().GetComponentInParent<Bee>())
    {
        bee->SetTarget(Home.Get(), 1.0f, 1.0f, 1.0f);
        // Entering again while already in Home mode changes nothing here, as SetHomeMode returns
        // early.
        bee->SetHomeMode();
    }
}
