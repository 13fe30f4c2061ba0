// FlyingCoinsController: the template coin flight, kept in the Menu scenario (after the HUD, before the
// debriefing screen). SpawnCoins(amount, from, to) bursts coins out around a point of the coin container
// and flies them to a target; EventCoinSpawn is raised per coin as it pops out, EventCoinCollect as it
// arrives, and the one-shot OnComplete callback when the last coin of the latest SpawnCoins has arrived
// (a second SpawnCoins while coins fly restarts the count). Coins are pooled from the view's CoinItem
// list and the pool only grows. A coin that cannot be made (no CoinItem, broken template) is counted as
// arrived on the next frame, so the counter and the flow after the flight still get it.
// Main thread only.
#pragma once

#include "shell/registry/IController.h"
#include "templates/ingame/FlyingCoin.h"

#include <framework/ISystem.h>
#include <framework/ZilFamily.h>
#include <framework/ZilInject.h>
#include <platform/core/Event.h>
#include <platform/core/Ref.h>
#include <platform/data/TemplateRef.h>

#include <functional>
#include <memory>
#include <vector>

class FlyingCoinsView;

namespace platform
{
class Camera;
}

class FlyingCoinsController : public IController, public ISystem, public IExecuteSystem
{
public:
    static constexpr const char* kViewPath = "UI/FlyingCoinsView/FlyingCoinsView";
    using FlyingCoinDelegate = std::function<void()>;
    using CoinNode = ZilNode<FlyingCoin>;

    platform::Event<> EventCoinSpawn;
    platform::Event<> EventCoinCollect;

    void Show() override {}
    void Hide() override {}
    void AddedToEngine() override;
    void RemovedFromEngine() override;
    void Execute() override;

    FlyingCoinsController& SpawnCoins(int aAmount, const platform::Vector3& aSpawnPos, const platform::Vector3& aTargetPos);
    FlyingCoinsController& SpawnCoinsWorld(int aAmount, const platform::Vector3& aWorldPos, const platform::Vector3& aTargetPos);
    FlyingCoinsController& OnComplete(FlyingCoinDelegate aCallback);
    platform::Vector3 ConvertToUICoordinates(const platform::Vector3& aWorldPos) const;

    int SpawnCount() const { return _spawnCount; }
    const std::vector<platform::Ref<FlyingCoin>>& Pool() const { return _coinsPool; }
    int CoinsInEngine() const { return _coinNodes ? _coinNodes->Count() : 0; }
    FlyingCoinsView* View() const { return _view.Get(); }

private:
    void InitializePools();
    FlyingCoin* GetCoin();
    FlyingCoin* MakeCoin(const platform::TemplateRef& aTemplate);
    void Arrived();

    platform::Ref<FlyingCoinsView> _view;
    std::vector<platform::Ref<FlyingCoin>> _coinsPool;
    std::shared_ptr<ZilNodeList<CoinNode>> _coinNodes;
    FlyingCoinDelegate _completeCallback;
    int _spawnCount = 0;
    int _unmadeArrivals = 0;
    platform::Ref<platform::Camera> _worldCamera;
};
