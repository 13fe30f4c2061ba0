// FlyingCoinsControllerCanvas: throws bursts of pooled coin sprites from one canvas point to another, plays
// the coin sounds, and tells each caller when its own burst has landed. It stores nothing: the screen that
// grants or spends coins writes the save record first and uses the burst only to show the change.
//
//     flyingCoins.SpawnCoins(20, button.position(), cashBar.GetCoinPosition()).OnComplete([this] { Leave(); });
//
// Every burst keeps its own count and its own completion (OnComplete attaches to the burst started last),
// so overlapping bursts never swallow each other's callbacks; a burst of 0 coins (or fewer) completes on
// the next frame. Completions run once, from the per-frame walk, never inside SpawnCoins.
// Coins are pooled: the pool is filled at Initialize and grows (by copies of the first template) only when
// every coin is in flight; a warm pool allocates nothing per frame. The flight runs on the unscaled clock.
#pragma once

#include "meta/coins/FlyingCoinCanvas.h"
#include "meta/coins/FlyingCoinsViewCanvas.h"

#include "shell/ui/BaseControllerCanvas.h"
#include "shell/registry/IControllerUI.h"

#include <platform/audio/AudioSource.h>
#include <platform/core/Behaviour.h>
#include <platform/core/Event.h>
#include <platform/core/Ref.h>

#include <cstdint>
#include <functional>
#include <vector>

class FlyingCoinsControllerCanvas : public BaseControllerCanvas, public IControllerUI
{
public:
    using FlyingCoinDelegate = std::function<void()>;

    platform::Event<> EventCoinSpawn;
    platform::Event<> EventCoinCollect;
    platform::Ref<platform::AudioSource> CoinSound;

    void Initialize() override;
    void OnFlintboxInitialize() override {}
    void Show() override {}
    void Hide() override {}

    FlyingCoinsControllerCanvas& SpawnCoins(int aAmount, const platform::Vector3& aSpawnPos,
                                            const platform::Vector3& aTargetPos);
    FlyingCoinsControllerCanvas& OnComplete(FlyingCoinDelegate aCallback);

    // Coins of every burst not yet collected.
    int CoinsInFlight() const { return static_cast<int>(_inFlight.size()); }
    int PoolSize() const { return static_cast<int>(_coinsPool.size()); }
    int PendingBursts() const { return static_cast<int>(_bursts.size()); }

    void Update() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    struct Burst
    {
        uint32_t id = 0;
        int remaining = 0;
        FlyingCoinDelegate callback;
    };

    FlyingCoinCanvas* GetCoin();
    FlyingCoinCanvas* CreateCoin(const FlyingCoinsViewCanvas::CoinItem& aItem);
    void Collect(FlyingCoinCanvas& aCoin);
    void CompleteFinishedBursts();

    platform::Ref<FlyingCoinsViewCanvas> _view;
    std::vector<platform::Ref<FlyingCoinCanvas>> _coinsPool;
    std::vector<platform::Ref<FlyingCoinCanvas>> _inFlight;
    std::vector<Burst> _bursts;
    uint32_t _nextBurstId = 1;
    bool _initialized = false;
};
