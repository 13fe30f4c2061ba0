/*
 * Keeps a pool of coin sprites, sends them out in counted bursts and calls a burst's completion
 * once its count is down to zero. Initialize fills the pool and has to run before SpawnCoins,
 * which lists the coins in flight and records the burst. Update advances them, raises the spawn
 * and collect events and passes finished coins to Collect, which lowers the count. Listeners and
 * completions may call SpawnCoins again, so entries are taken out before anyone is called.
 */
#include "meta/coins/FlyingCoinsControllerCanvas.h"

#include "shell/timing/Delay.h"
#include "meta/widgets/MetaSound.h"

#include <framework/A.h>
#include <platform/core/GameObject.h>
#include <platform/core/Time.h>
#include <platform/data/FieldVisitor.h>
#include <platform/data/Instantiate.h>

void FlyingCoinsControllerCanvas::Initialize()
{
    gameObject().SetActive(true);
    _view = gameObject().GetComponentInChildren<FlyingCoinsViewCanvas>(true);
    FlyingCoinsViewCanvas* view = _view.Get();
    if (view == nullptr)
    {
        A::Error("FlyingCoinsControllerCanvas: no FlyingCoinsViewCanvas below " + gameObject().Path());
        return;
    }
    view->gameObject().SetActive(true);
    int total = 0;
    // Negative quantities count as 0, since a negative total cast to size_t would ask for a huge
    // reserve; 10 and -3 reserve 10 slots.
    for (const auto& item : view->coins)
        total += item.quantity > 0 ? item.quantity : 0;
    _coinsPool.reserve(static_cast<size_t>(total));
    _inFlight.reserve(static_cast<size_t>(total));
    _bursts.reserve(8);
    for (const auto& item : view->coins)
        for (int i = 0; i < item.quantity; ++i)
            CreateCoin(item);
    _initialized = true;
}

FlyingCoinCanvas* FlyingCoinsControllerCanvas::CreateCoin(const FlyingCoinsViewCanvas::CoinItem& aItem)
{
    FlyingCoinsViewCanvas* view = _view.Get();
    if (view == nullptr || !aItem.prefab)
        return nullptr;
    platform::Transform* parent = view->coinsContainerRef.Get();
    platform::GameObject* copy = platform::Instantiate(aItem.prefab, parent ? parent : &view->transform(), false);
    if (copy == nullptr)
        return nullptr;
    copy->SetActive(false);
    auto* coin = copy->GetComponent<FlyingCoinCanvas>();
    if (coin == nullptr)
    {
        A::Error("FlyingCoinsControllerCanvas: the coin template " + aItem.prefab.Path() + " has no FlyingCoinCanvas");
        platform::Object::Destroy(copy);
        return nullptr;
    }
    _coinsPool.emplace_back(coin);
    return coin;
}

FlyingCoinCanvas* FlyingCoinsControllerCanvas::GetCoin()
{
    // The first coin with IsFree set wins, so Spawn has to clear the flag before the next call, or
    // one coin would be thrown twice.
    for (auto& ref : _coinsPool)
        if (FlyingCoinCanvas* coin = ref.Get(); coin != nullptr && coin->IsFree)
            return coin;
    // Every coin is in flight: the pool grows by one copy of the first template and keeps it.
    FlyingCoinsViewCanvas* view = _view.Get();
    if (view == nullptr || view->coins.empty())
        return nullptr;
    return CreateCoin(view->coins.front());
}

FlyingCoinsControllerCanvas& FlyingCoinsControllerCanvas::SpawnCoins(int aAmount, const platform::Vector3& aSpawnPos,
                                                                     const platform::Vector3& aTargetPos)
{
    Burst burst;
    burst.id = _nextBurstId++;
    for (int i = 0; i < aAmount; ++i)
    {
        FlyingCoinCanvas* coin = GetCoin();
        if (coin == nullptr)
            break; // no template: the coins that could not be made count as landed
        coin->BurstId = burst.id;
        coin->Spawn(aSpawnPos, aTargetPos);
        _inFlight.emplace_back(coin);
        ++burst.remaining;
    }
    // Pushed last, so an OnComplete chained onto this call finds the burst at the back; one
    // without coins enters with remaining at 0.
    _bursts.push_back(std::move(burst));
    MetaSound::Play("CoinsStart");
    // Half a second is when the coins leave their burst points: an outward flight of 0.2 s is
    // followed by a wait of 0.3 s.
    if (gameObject().activeInHierarchy())
        Delay::Second(*this, 0.5f, [] { MetaSound::Play("CoinsFly"); });
    return *this;
}

// Has to follow SpawnCoins directly: a second call replaces the callback, and with no burst
// pending the callback is dropped.
FlyingCoinsControllerCanvas& FlyingCoinsControllerCanvas::OnComplete(FlyingCoinDelegate aCallback)
{
    if (!_bursts.empty())
        _bursts.back().callback = std::move(aCallback);
    return *this;
}

void FlyingCoinsControllerCanvas::Update()
{
    const float delta = platform::Time::unscaledDeltaTime();
    // Moving the coins is a pass of its own, as a listener that spawns during the events below
    // would grow _inFlight under this range loop.
    for (auto& ref : _inFlight)
        if (FlyingCoinCanvas* coin = ref.Get())
            coin->Advance(delta);

    // From the last coin to the first, so collecting (swap-free erase from the back) is cheap.
    for (size_t i = _inFlight.size(); i-- > 0;)
    {
        FlyingCoinCanvas* coin = _inFlight[i].Get();
        if (coin == nullptr)
        {
            _inFlight.erase(_inFlight.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (coin->CurrentState == FlyingCoinCanvas::State::Spawn && coin->PrevState != FlyingCoinCanvas::State::Spawn)
        {
            coin->PrevState = FlyingCoinCanvas::State::Spawn;
            EventCoinSpawn.Raise();
        }
        else if (coin->CurrentState == FlyingCoinCanvas::State::Finish)
        {
            // Out of the list before Collect, whose listeners may throw this same coin again in a
            // new burst.
            _inFlight.erase(_inFlight.begin() + static_cast<std::ptrdiff_t>(i));
            Collect(*coin);
        }
    }
    CompleteFinishedBursts();
}

void FlyingCoinsControllerCanvas::Collect(FlyingCoinCanvas& aCoin)
{
    // Read before Free and the event, after which the coin may already carry another burst's id.
    const uint32_t burstId = aCoin.BurstId;
    aCoin.Free();
    EventCoinCollect.Raise();
    for (Burst& burst : _bursts)
        if (burst.id == burstId)
        {
            --burst.remaining;
            break;
        }
    if (platform::AudioSource* sound = CoinSound.Get())
        sound->Play();
}

void FlyingCoinsControllerCanvas::CompleteFinishedBursts()
{
    // A completion may start a new burst; take each finished one out before calling it. Bursts started by a
    // completion wait for the next frame, like every other.
    const uint32_t firstNew = _nextBurstId;
    for (size_t i = 0; i < _bursts.size();)
    {
        // If _nextBurstId is 4 on entry, a completion that starts burst 4 with 0 coins leaves it
        // for the next frame, since 4 >= 4.
        if (_bursts[i].remaining > 0 || _bursts[i].id >= firstNew)
        {
            ++i;
            continue;
        }
        FlyingCoinDelegate callback = std::move(_bursts[i].callback);
        _bursts.erase(_bursts.begin() + static_cast<std::ptrdiff_t>(i));
        if (callback)
            callback();
    }
}

void FlyingCoinsControllerCanvas::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("CoinSound", CoinSound);
}
