// DebriefingController: the template level-complete screen, kept in the Menu scenario after the HUD and
// the flying coins, which it looks up when added.
//
// Show asks for the "inter_level_between" interstitial, offers the rate-us dialog once per process on
// the configured level, then opens the popup with a reward of 50 coins. Claim doubles it behind the
// "reward_debriefing_coins" rewarded ad; the coins then fly from the popup into the HUD's counter and the
// next level loads. No thanks, or the automatic Next after NextLevelDelay seconds, moves on (through the
// coin flight when ShowMenu is 1). LoadNextLevel writes the level and the reward in one step before the
// transition, and runs once per load.
// A pending Claim holds the automatic Next, which re-arms when the buttons come back; an ad answer that
// arrives after the popup stopped waiting (moved on, left for the shop, hidden) is dropped, so a level is
// never skipped twice nor the reward paid twice. Main thread only.
#pragma once

#include "shell/registry/IController.h"

#include <framework/ISystem.h>
#include <framework/ZilDelayed.h>
#include <framework/ZilInject.h>
#include <platform/core/Event.h>
#include <platform/core/Ref.h>

#include <memory>

class DebriefingView;
class FlyingCoinsController;
class InGameController;
class LevelManager;

class DebriefingController : public IController, public ISystem, public IExecuteSystem
{
public:
    static constexpr const char* kViewPath = "UI/DebriefingView/DebriefingView";
    static constexpr const char* kInterBetween = "inter_level_between";
    static constexpr const char* kRewardCoins = "reward_debriefing_coins";
    static constexpr int kDefaultReward = 50;
    static constexpr int kDenomination = 2;

    platform::Event<> EventOnNext;
    bool HasLoadLevel = false;
    static inline bool IsRateUsTryShowedInSession = false;

    LevelManager* Levels = nullptr;
    static void InjectMembers(ZilInjectMembers<DebriefingController>& aMembers);

    void Show() override;
    void Hide() override;
    void AddedToEngine() override;
    void RemovedFromEngine() override;
    void Execute() override;
    void LoadNextLevel();

    DebriefingView* View() const { return _view.Get(); }
    bool IsWaiting() const { return _waiting; }
    int TotalReward() const { return _totalReward; }

    void ClaimHandler();
    void NextHandler();
    void ShopHandler();

private:
    void ShowRateUs();
    void ShowInternal();
    void AddHandlers();
    void RemoveHandlers(bool aDropOnNext = true);
    void CollectReward();
    void ShowButtons(bool aVisible);
    void ArmAutoNext();
    void KillLockTimer();
    LevelManager* Manager() const;

    platform::Ref<DebriefingView> _view;
    FlyingCoinsController* _coins = nullptr;
    InGameController* _ingame = nullptr;
    InGameController* _inGame = nullptr;
    bool _isHasHandlers = false;
    bool _waiting = false;
    // Counts the popup's leavings of its waiting state; an ad answer from before the last one is stale.
    int _waitToken = 0;
    int _totalReward = kDefaultReward;
    bool _wasRewarded = false;
    std::shared_ptr<DelayedCall<>> _delayedCallLockUI;
    std::shared_ptr<DelayedCall<>> _autoNext;
    std::shared_ptr<DelayedCall<>> _noThanksCall;
    platform::EventSubscription _claim = 0, _noThanks = 0, _shop = 0;
    platform::EventSubscription _coinSpawn = 0, _coinCollect = 0;
};
