/*
 * Holds what the level edges share: references to one another, the check that a level may still
 * end, the start banner and the freezing of the scene. Initialize must run before MayEndLevel can
 * see the win and fail edges, because an empty reference counts as an edge that has not ended the
 * level.
 */
#include "gameplay/level/BaseLevelEdge.h"

#include "gameplay/partners/ILevelHud.h"
#include "gameplay/level/LevelFailController.h"
#include "gameplay/partners/LevelPartners.h"
#include "gameplay/level/LevelStartController.h"
#include "gameplay/level/LevelWinController.h"

#include "actors/movers/MoveRigidbody.h"
#include "shell/presets/GameData.h"
#include "shell/registry/ManagerControllers.h"

#include <platform/core/Engine.h>
#include <platform/physics/Rigidbody.h>
#include <platform/tween/Tween.h>
#include <publisher_kit/Flintbox.h>

using namespace platform;

void BaseLevelEdge::Initialize()
{
    ActiveObject::Initialize();
    WinController = ManagerControllers::GetController<LevelWinController>();
    StartController = ManagerControllers::GetController<LevelStartController>();
    FailController = ManagerControllers::GetController<LevelFailController>();
}

void BaseLevelEdge::ShowStartBanner()
{
    // The banner is not queued: a call made before the kit is ready shows nothing, and nothing
    // here tries again.
    if (!Flintbox::Initialized())
        return;
    if (GameData::Current() && GameData::Current()->HideInterstitial)
        return;
    Flintbox::Ads().ShowBanner();
}

bool BaseLevelEdge::MayEndLevel() const
{
    if (WinController && WinController->IsActive())
        return false;
    if (FailController && FailController->IsActive())
        return false;
    // The HUD is optional; without one, no scene load is assumed to be under way.
    if (ILevelHud* hud = LevelPartners::Hud(); hud && hud->HasLoadScene())
        return false;
    return true;
}

void BaseLevelEdge::FreezeScene()
{
    Engine* engine = Engine::Current();
    if (!engine)
        return;
    for (Rigidbody* body : engine->FindObjectsOfType<Rigidbody>())
    {
        // Tweens can be bound to the body or to its transform, so both are killed. A tween left
        // running could still move a body after it has turned kinematic.
        Tweens::Kill(body);
        Tweens::Kill(&body->transform());
        // Both velocities are cleared before the switch to kinematic, so the body carries no
        // leftover motion into the frozen state.
        body->SetVelocity({0, 0, 0});
        body->SetAngularVelocity({0, 0, 0});
        body->SetIsKinematic(true);
    }
    for (MoveRigidbody* mover : engine->FindObjectsOfType<MoveRigidbody>())
        mover->Stop();
}
