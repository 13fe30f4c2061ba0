/*
 * Runs the end-of-level flow around _waiting: ShowInternal sets it, RemoveHandlers clears it, and
 * the claim, next and shop handlers do nothing while it is false. The amount paid travels in
 * _totalReward, which LoadNextLevel adds to the save; the coin events only move the numbers shown
 * in the popup and the HUD. Deferred steps are ZilDelayed calls, three of which are kept in
 * members so that they can be killed. AddedToEngine has to come before Show, because it creates
 * the view and finds the HUD.
 */
#include "templates/ingame/DebriefingController.h"

#include "templates/ingame/DebriefingView.h"
#include "templates/ingame/FlyingCoinsController.h"
#include "templates/ingame/InGameController.h"
#include "templates/ingame/InGameTypes.h"

#include "meta/road/LevelLeave.h"
#include "meta/win/RollerEnlarger.h"
#include "shell/boot/SceneNames.h"
#include "shell/config/GameConfig.h"
#include "shell/levels/LevelManager.h"
#include "shell/presets/GameData.h"
#include "shell/save/SaveBox.h"
#include "shell/screens/MenuLookup.h"
#include "shell/screens/rateus/RateUsController.h"
#include "shell/ui/ScreenSupport.h"
#include "shell/ui/TransitionController.h"

#include <framework/A.h>
#include <framework/ZilValueText.h>
#include <publisher_kit/Flintbox.h>

namespace
{
constexpr const char* kSender = "[Debriefing]";

// With no current GameData the UI counts as visible.
bool HideUI()
{
    return GameData::Current() != nullptr && GameData::Current()->HideUI;
}

// Takes the member by reference and empties it, so a killed call is not held on to and a call that
// was never armed is accepted.
void Kill(std::shared_ptr<DelayedCall<>>& aCall)
{
    if (aCall)
        aCall->Kill();
    aCall = nullptr;
}
} // namespace

void DebriefingController::InjectMembers(ZilInjectMembers<DebriefingController>& aMembers)
{
    aMembers.Field(&DebriefingController::Levels);
}

// An injected manager wins over the current one. The result can still be null, so callers check
// it.
LevelManager* DebriefingController::Manager() const
{
    return Levels != nullptr ? Levels : LevelManager::Current();
}

void DebriefingController::AddedToEngine()
{
    screens::InjectSafely(this, "DebriefingController");
    EnsureInGameTypes();
    _view = screens::CreateTemplateView<DebriefingView>(kViewPath);
    _coins = screens::FindInMenu<FlyingCoinsController>();
    if (_coins != nullptr)
    {
        // Steps the popup's target down by 2 for each spawn event, while the collect event below
        // steps the HUD up by 2. A reward of 50 thus drains over 25 spawns and fills the counter
        // over 25 collects.
        _coinSpawn = _coins->EventCoinSpawn.Subscribe([this] {
            if (DebriefingView* view = _view.Get())
                view->SetRewardValue(view->RewardValue() - kDenomination);
        });
        _coinCollect = _coins->EventCoinCollect.Subscribe([this] {
            if (_ingame != nullptr)
                _ingame->SetCash(_ingame->Cash() + kDenomination);
        });
    }
    else
        A::Warning("No flying coins in the Menu scenario (create them before the debriefing screen)", kSender);
    _ingame = screens::FindInMenu<InGameController>();
    if (_ingame == nullptr)
        A::Warning("No in-game HUD in the Menu scenario (create it before the debriefing screen)", kSender);
}

void DebriefingController::RemovedFromEngine()
{
    RemoveHandlers();
    KillLockTimer();
    if (_coins != nullptr)
    {
        _coins->EventCoinSpawn.Unsubscribe(_coinSpawn);
        _coins->EventCoinCollect.Unsubscribe(_coinCollect);
    }
    _coins = nullptr;
    if (DebriefingView* view = _view.Get())
        platform::Object::Destroy(&view->gameObject());
    _view = nullptr;
}

void DebriefingController::Show()
{
    // A missing GameData does not block the ad; only a HideInterstitial that is set does.
    if (!(GameData::Current() && GameData::Current()->HideInterstitial) && Flintbox::Initialized())
        Flintbox::Ads().ShowInterstitial(kInterBetween, [](bool) {});
    // Looked up afresh on each Show, for ShowButtons, CollectReward and ShopHandler. The coin
    // events and ShowInternal use _ingame, found in AddedToEngine.
    _inGame = screens::FindInMenu<InGameController>();
    ShowRateUs();
}

void DebriefingController::ShowRateUs()
{
    const SaveBox box = SaveBoxLoader::Load();
    RateUsController* rateUs = screens::FindInMenu<RateUsController>();
    // levelIndex counts from zero, so a RateLevelNumber of 5 matches a saved index of 4. If any
    // condition fails, the popup opens straight away.
    if (box.levelIndex + 1 != GameConfig::Current().RateLevelNumber || box.countRateUsShowed > 1 ||
        IsRateUsTryShowedInSession || HideUI() || rateUs == nullptr)
    {
        ShowInternal();
        return;
    }
    IsRateUsTryShowedInSession = true;
    // Counted before the dialog opens, so a dismissal uses up a try too. From 0, closing it
    // without stars leaves 1 and allows one more try in a later process; any star sets 2, which
    // fails the check above from then on.
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.countRateUsShowed += 1; });
    rateUs->OnNext([this](int aStars) {
        const SaveBox now = SaveBoxLoader::Load();
        A::Log("DebriefingController Show starsSelected = " + std::to_string(aStars) +
               "   hasRateUs =" + std::to_string(now.countRateUsShowed));
        if (aStars > 0)
        {
            SaveBoxLoader::Update([](SaveBox& aBox) { aBox.countRateUsShowed = 2; });
            if (aStars > 3)
                LevelLeave::ShowReviewDialog();
        }
        ShowInternal();
    });
    rateUs->Show();
}

// Resets the round and opens the popup. Without a view, _waiting and the automatic Next are still
// set, so the game moves on to the next level all the same.
void DebriefingController::ShowInternal()
{
    AddHandlers();
    _waiting = true;
    _wasRewarded = false;
    _totalReward = kDefaultReward;
    DebriefingView* view = _view.Get();
    if (view != nullptr)
        view->SetRewardValue(kDefaultReward);
    const SaveBox box = SaveBoxLoader::Load();
    const bool showMenu = GameConfig::Current().ShowMenu == 1;
    if (view != nullptr)
    {
        view->SetLevelValue(box.levelIndex + 1);
        if (platform::UILabel* label = view->lblLevel.Get())
            label->gameObject().SetActive(!HideUI());
        if (platform::UISprite* plate = view->lblBackLevel.Get())
            plate->gameObject().SetActive(!HideUI());
    }
    if (_ingame != nullptr)
    {
        _ingame->ShowSkipButton(false);
        _ingame->ShowRestartButton(!HideUI());
        _ingame->ShowHomeButton(!HideUI() && showMenu);
        _ingame->SetCashValue(box.coins);
        // The counter the coins fly into shows here: the template's own HUD is not otherwise shown.
        _ingame->ShowCashBar(true);
    }
    if (view != nullptr)
    {
        view->ShowNoThanksButton(false);
        Kill(_noThanksCall);
        // The button appears half a second late, and only if the popup is still waiting by then.
        _noThanksCall = ZilDelayed::Call(0.5f, [this] {
            if (DebriefingView* v = _view.Get(); v != nullptr && _waiting)
                v->ShowNoThanksButton(true);
        });
    }
    ArmAutoNext();
    if (view != nullptr)
        view->Show();
}

// Kills the earlier timer first, so that at most one automatic Next is pending.
void DebriefingController::ArmAutoNext()
{
    Kill(_autoNext);
    _autoNext = ZilDelayed::Call(GameConfig::Current().NextLevelDelay, [this] { NextHandler(); });
}

void DebriefingController::AddHandlers()
{
    DebriefingView* view = _view.Get();
    if (_isHasHandlers || view == nullptr)
        return;
    _isHasHandlers = true;
    _claim = view->EventClaim.Subscribe([this] { ClaimHandler(); });
    _noThanks = view->EventNoThanks.Subscribe([this] { NextHandler(); });
    _shop = view->EventShop.Subscribe([this] { ShopHandler(); });
}

void DebriefingController::RemoveHandlers(bool aDropOnNext)
{
    // The timers and the waiting state go before the _isHasHandlers check, because ShowInternal
    // sets them even when there was no view to subscribe to.
    Kill(_autoNext);
    Kill(_noThanksCall);
    // Goes up once per departure. An ad asked for at token 3 finds 4 after the popup is left, and
    // is still refused if the popup has since reopened and _waiting is true again.
    if (_waiting)
        ++_waitToken;
    _waiting = false;
    if (aDropOnNext)
        EventOnNext.Clear();
    if (!_isHasHandlers)
        return;
    _isHasHandlers = false;
    if (DebriefingView* view = _view.Get())
    {
        view->EventClaim.Unsubscribe(_claim);
        view->EventNoThanks.Unsubscribe(_noThanks);
        view->EventShop.Unsubscribe(_shop);
    }
}

void DebriefingController::KillLockTimer()
{
    Kill(_delayedCallLockUI);
}

void DebriefingController::ShowButtons(bool aVisible)
{
    if (_inGame != nullptr)
    {
        _inGame->ShowAllButtons(aVisible);
        // Skip stays hidden when the other HUD buttons come back, as ShowInternal left it.
        if (aVisible)
            _inGame->ShowSkipButton(false);
    }
    if (DebriefingView* view = _view.Get())
    {
        view->ShowClaimButton(aVisible);
        view->ShowNoThanksButton(aVisible);
        view->ShowShopButton(aVisible);
    }
}

void DebriefingController::ClaimHandler()
{
    if (!_waiting)
        return;
    _wasRewarded = true;
    ShowButtons(false);
    // The automatic Next waits for the ad's answer; it would otherwise load the level under it.
    Kill(_autoNext);
    KillLockTimer();
    // Keeps the buttons hidden for two seconds at most. If no answer has come by then, they return
    // and the automatic Next starts over, so a silent ad cannot hold the player here.
    _delayedCallLockUI = ZilDelayed::Call(2.0f, [this] {
        ShowButtons(true);
        ArmAutoNext();
    });
    // Returning here is enough: the timer armed above brings the buttons back.
    if (!Flintbox::Initialized())
    {
        A::Warning("The publisher kit is not ready; no rewarded ad", kSender);
        return;
    }
    const int token = _waitToken;
    Flintbox::Ads().ShowRewardedAd(kRewardCoins, [this, token](bool aEarned) {
        if (token != _waitToken || !_waiting)
        {
            A::Warning("A reward answer came after the debriefing screen moved on; it is dropped", kSender);
            return;
        }
        if (aEarned)
        {
            // RemoveHandlers leaves the lock timer alone, so it is killed separately; otherwise it
            // would show the buttons again during the coin flight. _wasRewarded is still true from
            // the click, and CollectReward reads it.
            RemoveHandlers();
            KillLockTimer();
            ShowButtons(false);
            CollectReward();
            return;
        }
        A::Log("DebriefingController ClaimHandler IsSuccsess false");
        _wasRewarded = false;
        ShowButtons(true);
        KillLockTimer();
        ArmAutoNext();
    });
}

// Reached from either No thanks button or the automatic timer. Clearing _wasRewarded matters when
// a claim is still unanswered: the player then gets the plain 50, and the late answer is refused
// by its token.
void DebriefingController::NextHandler()
{
    if (!_waiting)
        return;
    // The subscribers hear it last, after the screen let go of everything else; then they are dropped.
    RemoveHandlers(false);
    KillLockTimer();
    ShowButtons(false);
    _wasRewarded = false;
    if (GameConfig::Current().ShowMenu == 1)
        CollectReward();
    else
        LoadNextLevel();
    if (!EventOnNext.Empty())
        EventOnNext.Raise();
    EventOnNext.Clear();
}

// Fixes the amount at 50, or 100 after an earned ad, then starts the flight after a pause. The
// longer pause of two seconds lets the popup counter ease up to 100 before the coins begin to
// drain it.
void DebriefingController::CollectReward()
{
    _totalReward = kDefaultReward;
    float delay = 0.25f;
    if (_wasRewarded)
    {
        _totalReward = kDefaultReward * 2;
        if (DebriefingView* view = _view.Get())
            view->SetRewardValue(_totalReward);
        delay = 2.0f;
    }
    ZilDelayed::Call(delay, [this] {
        // The save does not hold the reward yet, so the counter starts from the old total. With
        // 200 saved and 50 won, the flight brings it to 250, the sum LoadNextLevel then stores.
        if (_inGame != nullptr)
            _inGame->SetCashValue(SaveBoxLoader::Load().coins);
        FlyingCoinsController* coins = screens::FindInMenu<FlyingCoinsController>();
        DebriefingView* view = _view.Get();
        if (coins == nullptr || view == nullptr)
        {
            A::Warning("No flying coins or popup; the next level loads without the coin flight", kSender);
            LoadNextLevel();
            return;
        }
        const platform::Vector3 target =
            _inGame != nullptr ? _inGame->GetCashBarPosition() : platform::Vector3(0.0f);
        // One coin stands for 2, so 50 asks for 25 coins and 100 for 50. The level loads 0.7
        // seconds after the flight completes.
        coins->SpawnCoins(view->RewardValue() / kDenomination, view->GetCoinsIconPosition(), target)
            .OnComplete([this] { ZilDelayed::Call(0.7f, [this] { LoadNextLevel(); }); });
    });
}

// HasLoadLevel blocks a second call until the load ends, so the level and reward are saved once.
// It is cleared on each way out of the delayed call, including the one without a level manager.
void DebriefingController::LoadNextLevel()
{
    if (HasLoadLevel)
        return;
    HasLoadLevel = true;
    Hide();
    if (InGameController* hud = screens::FindInMenu<InGameController>())
        hud->Hide();
    int next = 0;
    const int reward = _totalReward;
    // Index 4 with 200 coins becomes 5 with 300 after a claimed reward. The new index is copied
    // out for the delayed load below.
    SaveBoxLoader::Update([&next, reward](SaveBox& aBox) {
        aBox.levelIndex += 1;
        aBox.coins += reward;
        next = aBox.levelIndex;
        A::Log("IngameController LoadNextLevel levelIndex=" + std::to_string(aBox.levelIndex) +
               "  coins=" + std::to_string(aBox.coins));
    });
    ZilDelayed::Call(0.5f, [this, next] {
        LevelManager* levels = Manager();
        const std::string scene = LevelManager::GetLevelNameByIndex(next);
        if (levels == nullptr)
        {
            A::Error("No level manager; the next level cannot load", kSender);
            HasLoadLevel = false;
            return;
        }
        TransitionController* transition = screens::FindInMenu<TransitionController>();
        if (transition == nullptr)
        {
            levels->UnloadCurrentAndLoad(scene).OnLoaded([this] { HasLoadLevel = false; });
            return;
        }
        // Set before Show, so that a transition completing at once is not missed. The old level is
        // unloaded only after the transition has finished showing, and it hides once the new one
        // is loaded.
        transition->OnShowComplete([this, levels, transition, scene] {
            levels->UnloadCurrentAndLoad(scene).OnLoaded([this, transition] {
                transition->Hide();
                HasLoadLevel = false;
            });
        });
        transition->Show(0.0f);
    });
}

void DebriefingController::ShopHandler()
{
    if (!_waiting)
        return;
    RemoveHandlers();
    if (_inGame != nullptr)
    {
        _inGame->ShowAllButtons(false);
        _inGame->Hide();
    }
    ShowButtons(false);
    LevelManager* levels = Manager();
    TransitionController* transition = screens::FindInMenu<TransitionController>();
    if (levels == nullptr || !LevelManager::IsSceneInBuild(SceneNames::Shop))
    {
        A::Warning("The shop scene is not in the build; the debriefing screen stays", kSender);
        ShowInternal();
        return;
    }
    // Shared by both ways out: called directly when there is no transition, or once the transition
    // has finished showing. That is why transition is checked for null inside.
    auto leave = [this, levels, transition] {
        Hide();
        levels->UnloadCurrentAndLoad(SceneNames::Shop).OnLoaded([transition] {
            if (transition != nullptr)
                transition->Hide();
        });
    };
    if (transition == nullptr)
    {
        leave();
        return;
    }
    transition->OnShowComplete(leave);
    transition->Show(0.0f);
}

void DebriefingController::Hide()
{
    RemoveHandlers();
    if (DebriefingView* view = _view.Get())
        if (view->Active())
            view->Hide();
}

// While the roller animates, its text follows the factor times 50, so a factor of 1.5 gives 75
// after the plus sign. Only the text changes here; CollectReward sets the amount paid.
void DebriefingController::Execute()
{
    DebriefingView* view = _view.Get();
    RollerEnlarger* roller = view ? view->roller.Get() : nullptr;
    if (roller != nullptr && roller->IsAnimate())
        roller->SetValue("+" + ZilValueText::FloatToText(roller->GetFactor() * kDefaultReward));
}
