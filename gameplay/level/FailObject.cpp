/*
 * Fails the level when something other than a target hits this object, telling the pendulum
 * ragdoll first if there is one.
 */
#include "gameplay/level/FailObject.h"

#include "gameplay/level/LevelFailController.h"

#include "actors/ragdolls/Pendulums.h"
#include "actors/targets/Targets.h"
#include "shell/registry/ManagerControllers.h"

#include <framework/A.h>
#include <platform/core/GameObject.h>
#include <platform/physics/Collision.h>

void FailObject::OnCollisionEnter(const platform::Collision& aCollision)
{
    const platform::GameObject* other = aCollision.gameObject;
    // Only a living object with the target component is let off; a collision whose object is gone
    // still counts as a hit.
    if (other && other->GetComponent<Traget>())
        return;
    A::Log("FailObject hit by " + (other ? other->name() : std::string("(gone)")));
    // The pendulum is optional, and the level fails with or without it.
    if (PendulumRagroll* pendulum = ManagerControllers::GetController<PendulumRagroll>())
        pendulum->OnPartFailCollision(true);
    if (LevelFailController* fail = ManagerControllers::GetController<LevelFailController>())
        fail->Activate();
}
