/*
 * Initialises the level's good eggs and turns the first death among them into a level failure.
 * Activate fills _listEggs and subscribes; the death handler unsubscribes, records the death and
 * tells the level flow. EggController reads HasDied and LiveCount to decide what the last target
 * egg's death means. The two Find functions here serve both controllers.
 */
#include "actors/eggs/EggGoodController.h"

#include "actors/eggs/EggGood.h"
#include "actors/movers/ShakeTransform.h"

#include <platform/core/Engine.h>
#include <platform/core/GameObject.h>
#include <platform/core/Log.h>
#include <platform/render/Camera.h>

#include <algorithm>

using namespace platform;

IEggLevelFlow* FindEggLevelFlow()
{
    Engine* engine = Engine::Current();
    return engine ? engine->FindObjectOfType<IEggLevelFlow>() : nullptr;
}

ShakeTransform* FindCameraShaker()
{
    Camera* camera = Camera::main();
    return camera ? camera->GetComponent<ShakeTransform>() : nullptr;
}

int EggGoodController::LiveCount() const
{
    // The list is pruned only at the first death, so later losses must be filtered here: with one
    // egg alive, one dead and one handle null, the result is 1.
    return static_cast<int>(std::count_if(_listEggs.begin(), _listEggs.end(),
                                          [](const Ref<EggGood>& aEgg) { return aEgg && !aEgg->HasDied(); }));
}

void EggGoodController::Activate()
{
    _shaker.Reset(FindCameraShaker());
    _listEggs.clear();
    for (EggGood* egg : gameObject().engine().FindObjectsOfType<EggGood>())
        _listEggs.emplace_back(egg);
    for (const Ref<EggGood>& egg : _listEggs)
        if (EggGood* e = egg.Get())
            e->Init();
    EggGood::EVENT_DIE.Unsubscribe(_dieSubscription);
    _dieSubscription = EggGood::EVENT_DIE.Subscribe(this, [this](EggGood* aEgg) { OnEggEventDie(aEgg); });
}

void EggGoodController::OnEggEventDie(EggGood* aEgg)
{
    // Only the first death acts.
    EggGood::EVENT_DIE.Unsubscribe(_dieSubscription);
    _dieSubscription = 0;
    if (ShakeTransform* shaker = _shaker.Get())
        shaker->Shake();
    std::erase_if(_listEggs, [aEgg](const Ref<EggGood>& aRef) { return aRef.Raw() == aEgg || !aRef; });
    // Set before the flow is called, so code that runs during the failure already reads HasDied as
    // true.
    _hasDied = true;
    if (IEggLevelFlow* flow = FindEggLevelFlow())
        flow->FailByGoodEgg();
    else
        LogWarning("actors", "EggGoodController: a good egg died but the level has no egg level flow");
}

void EggGoodController::PlayEggLaunch()
{
    for (const Ref<EggGood>& egg : _listEggs)
        if (EggGood* e = egg.Get())
            e->PlayLaugh();
}

void EggGoodController::OnDestroy()
{
    EggGood::EVENT_DIE.Unsubscribe(_dieSubscription);
    _dieSubscription = 0;
}
