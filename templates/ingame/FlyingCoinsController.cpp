/*
 * Runs bursts of pooled coins from a spawn point to a target. SpawnCoins takes a free coin or
 * makes one, starts it and puts its entity in the engine; from then on Execute finds it through
 * the node list, advances it, and at the finish frees it, removes the entity and reports to
 * Arrived. Arrived counts down the amount SpawnCoins set and fires the callback at zero.
 * AddedToEngine has to run first, since it fetches the node list and creates the view that
 * MakeCoin needs.
 */
#include "templates/ingame/FlyingCoinsController.h"

#include "templates/ingame/FlyingCoinsView.h"
#include "templates/ingame/InGameTypes.h"

#include "shell/ui/ScreenSupport.h"

#include <framework/A.h>
#include <framework/ZilEngine.h>
#include <platform/core/Time.h>
#include <platform/data/Instantiate.h>
#include <platform/render/Camera.h>

#include <cmath>

namespace
{
constexpr const char* kSender = "[FlyingCoins]";
}

void FlyingCoinsController::AddedToEngine()
{
    screens::InjectSafely(this, "FlyingCoinsController");
    _coinNodes = ZilEngine::GetNodes<CoinNode>();
    _worldCamera = platform::Camera::main();
    // The view's template holds these component types, so they are registered before it is
    // created.
    EnsureInGameTypes();
    _view = screens::CreateTemplateView<FlyingCoinsView>(kViewPath, true);
    InitializePools();
}

// Returns null without a view or template. An object lacking a FlyingCoin is destroyed at once, so
// it does not stay behind in the container; a good one joins the pool inactive.
FlyingCoin* FlyingCoinsController::MakeCoin(const platform::TemplateRef& aTemplate)
{
    FlyingCoinsView* view = _view.Get();
    if (view == nullptr || !aTemplate)
        return nullptr;
    platform::GameObject* go = platform::Instantiate(aTemplate, &view->Container(), false);
    FlyingCoin* coin = go ? go->GetComponent<FlyingCoin>() : nullptr;
    if (coin == nullptr)
    {
        if (go)
            platform::Object::Destroy(go);
        return nullptr;
    }
    go->SetActive(false);
    _coinsPool.emplace_back(coin);
    return coin;
}

void FlyingCoinsController::InitializePools()
{
    _coinsPool.clear();
    FlyingCoinsView* view = _view.Get();
    if (view == nullptr)
        return;
    // Quantities 3 and 2 give five coins. A failing template ends its own inner loop only, so
    // later items are still pooled.
    for (const FlyingCoinsView::CoinItem& item : view->coins)
        for (int i = 0; i < item.quantity; ++i)
            if (MakeCoin(item.coin) == nullptr)
            {
                A::Error("A flying coin template cannot be made; its pool stays short", kSender);
                break;
            }
}

void FlyingCoinsController::RemovedFromEngine()
{
    for (const platform::Ref<FlyingCoin>& ref : _coinsPool)
        if (FlyingCoin* coin = ref.Get())
        {
            // The entity leaves the engine before its object is destroyed, so no node is left
            // pointing at a dead coin.
            if (ZilEntity* entity = coin->gameObject().GetComponent<ZilEntity>())
                ZilEngine::RemoveEntity(entity);
            platform::Object::Destroy(&coin->gameObject());
        }
    _coinsPool.clear();
    _coinNodes = nullptr;
    if (FlyingCoinsView* view = _view.Get())
        platform::Object::Destroy(&view->gameObject());
    _view = nullptr;
}

// Prefers the first free pooled coin. When none is free the pool grows by one, from the first
// CoinItem's template whatever the other items are.
FlyingCoin* FlyingCoinsController::GetCoin()
{
    for (const platform::Ref<FlyingCoin>& ref : _coinsPool)
        if (FlyingCoin* coin = ref.Get(); coin != nullptr && coin->IsFree)
            return coin;
    FlyingCoinsView* view = _view.Get();
    if (view == nullptr || view->coins.empty())
        return nullptr;
    return MakeCoin(view->coins.front().coin);
}

FlyingCoinsController& FlyingCoinsController::SpawnCoins(int aAmount, const platform::Vector3& aSpawnPos,
                                                         const platform::Vector3& aTargetPos)
{
    int unmade = 0;
    for (int i = 0; i < aAmount; ++i)
    {
        FlyingCoin* coin = GetCoin();
        ZilEntity* entity = coin ? coin->gameObject().GetComponent<ZilEntity>() : nullptr;
        if (coin == nullptr || entity == nullptr)
        {
            // Execute reaches coins through their entities, so one without an entity would never
            // arrive; it is freed and counted as unmade.
            if (coin)
                coin->Free();
            ++unmade;
            continue;
        }
        coin->Spawn(aSpawnPos, aTargetPos);
        if (!ZilEngine::ContainsEntity(entity))
            ZilEngine::AddEntity(entity);
    }
    if (unmade > 0)
        A::Error(std::to_string(unmade) + " flying coins could not be made; they count as arrived", kSender);
    _spawnCount = aAmount;
    // Held back until Execute so that an OnComplete chained after this call is set in time. With 5
    // asked and 2 unmade, Execute reports 2 and the 3 flying coins finish the count.
    _unmadeArrivals = unmade;
    return *this;
}

FlyingCoinsController& FlyingCoinsController::SpawnCoinsWorld(int aAmount, const platform::Vector3& aWorldPos,
                                                              const platform::Vector3& aTargetPos)
{
    // Only the start is converted; the target is already in UI coordinates.
    return SpawnCoins(aAmount, ConvertToUICoordinates(aWorldPos), aTargetPos);
}

FlyingCoinsController& FlyingCoinsController::OnComplete(FlyingCoinDelegate aCallback)
{
    _completeCallback = std::move(aCallback);
    return *this;
}

platform::Vector3 FlyingCoinsController::ConvertToUICoordinates(const platform::Vector3& aWorldPos) const
{
    return screens::WorldToUi(_worldCamera.Get(), aWorldPos);
}

void FlyingCoinsController::Arrived()
{
    if (!EventCoinCollect.Empty())
        EventCoinCollect.Raise();
    _spawnCount -= 1;
    if (_spawnCount <= 0 && _completeCallback)
    {
        // Moved out and cleared before the call, so the callback can start a new burst and set its
        // own OnComplete without losing it.
        FlyingCoinDelegate callback = std::move(_completeCallback);
        _completeCallback = nullptr;
        callback();
    }
}

void FlyingCoinsController::Execute()
{
    while (_unmadeArrivals > 0)
    {
        // Lowered before Arrived, whose handlers may call SpawnCoins and set a new value here.
        --_unmadeArrivals;
        Arrived();
    }
    if (!_coinNodes)
        return;
    const float dt = platform::Time::deltaTime();
    // Backwards, because finished coins are removed during the walk. Event handlers may remove
    // more: if the list shrinks from 5 to 2, indexes 3 and 2 are skipped by the check below.
    for (int i = _coinNodes->Count() - 1; i >= 0; --i)
    {
        if (i >= _coinNodes->Count())
            continue;
        CoinNode* node = (*_coinNodes)[i];
        FlyingCoin* coin = node->Component1;
        if (coin == nullptr)
            continue;
        coin->UpdateLogic(dt);
        if (coin->CurrentState == FlyingCoin::State::Spawn && coin->PrevState != FlyingCoin::State::Spawn)
        {
            coin->PrevState = FlyingCoin::State::Spawn;
            if (!EventCoinSpawn.Empty())
                EventCoinSpawn.Raise();
        }
        if (coin->CurrentState == FlyingCoin::State::Finish)
        {
            // Freed and removed before Arrived, since a handler there may spawn again and reuse
            // this coin; a later removal would take the new flight out.
            coin->Free();
            ZilEngine::RemoveEntity(node->Entity);
            Arrived();
        }
    }
}
