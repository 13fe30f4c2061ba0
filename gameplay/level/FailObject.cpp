#include "gameplay/level/FailObject.h"

#include "gameplay/level/LevelFailController.h"
#include "gameplay/partners/LevelPartners.h"

#include "actors/ragdolls/Pendulums.h"

#include <framework/A.h>
#include <platform/core/GameObject.h>
#include <platform/physics/Collision.h>

void FailObject::OnCollisionEnter(const platform::Collision& aCollision)
{
    const platform::GameObject* other = aCollision.gameObject;
    if (other && LevelPartners::IsTarget(*other))
        return;
    A::Log("FailObject hit by " + (other ? other->name() : std::string("(gone)")));
    if (PendulumRagroll* pendulum = LevelPartners::Controller<PendulumRagroll>())
        pendulum->OnPartFailCollision(true);
    if (LevelFailController* fail = LevelPartners::Controller<LevelFailController>())
        fail->Activate();
}
