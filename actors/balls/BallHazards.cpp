/*
 * Switches balls off on contact: Spikes takes any BubbleItem, while BubbleEnemyAction takes
 * friendly ones and counts contacts against a limit that FixedUpdate resets.
 */
#include "actors/balls/BallHazards.h"

#include "actors/balls/BallItems.h"

#include <platform/core/GameObject.h>
#include <platform/data/FieldVisitor.h>
#include <platform/physics/Collision.h>

using namespace platform;

namespace
{
BubbleItem* BallOf(const Collision& aCollision)
{
    return aCollision.gameObject != nullptr ? aCollision.gameObject->GetComponent<BubbleItem>() : nullptr;
}
} // namespace

void Spikes::OnCollisionEnter(const Collision& aCollision)
{
    if (BubbleItem* ball = BallOf(aCollision))
        ball->Deactivate();
}

void BubbleEnemyAction::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("FrameLimitCollision", FrameLimitCollision);
}

void BubbleEnemyAction::FixedUpdate()
{
    _counterCollision = 0;
}

void BubbleEnemyAction::OnCollisionEnter(const Collision& aCollision)
{
    // Contacts of any kind count, not just balls: with a limit of 3, three touches by a prop use
    // up the step and a ball arriving fourth stays.
    ++_counterCollision;
    if (_counterCollision > FrameLimitCollision)
        return;
    if (BubbleItem* ball = BallOf(aCollision); ball && ball->Type == BubbleType::Friend)
        ball->Deactivate();
}
