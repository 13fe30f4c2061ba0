/*
 * Drives the win and fail screens of the challenge levels from showing to leaving. On a win, Show
 * works out the reward and starts a timer; a tap or that timer enters OnButtonNext, which goes
 * straight to Continue or, when there are coins to show, through Collect first. _lockTouch stops a
 * second Next and HasLoadLevel a second exit. The waits are routines of the screen itself, so Hide
 * cancels whatever is pending. The fail screen has a single wait and leaves through the same
 * ChallengeRoad call.
 */
#include "meta/challenge/ChallengeScreens.h"

#include "meta/widgets/SetActive.h"
#include "gameplay/challenge/ChallengeDataLoaderWrapper.h"
#include "gameplay/challenge/ChallengeRoad.h"
#include "gameplay/challenge/InGameHardController.h"
#include "gameplay/level/LevelEffectController.h"
#include "meta/coins/CashBarCanvas.h"
#include "meta/coins/FlyingCoinsControllerCanvas.h"

#include "shell/presets/GameData.h"
#include "shell/registry/UIManager.h"
#include "shell/save/SaveBox.h"
#include "shell/stats/InterPlaceTo.h"
#include "shell/timing/Delay.h"
#include "shell/registry/ManagerControllers.h"
#include "shell/sound/SoundManager.h"

#include <framework/A.h>
#include <platform/core/Log.h>
#include <platform/data/FieldVisitor.h>
#include <publisher_kit/Flintbox.h>

#include <string>

using namespace platform;

// ---------------------------------------------------------------- win screen

void DebriefingHardController::Awake()
{
    RegisterMessage("OnButtonNext", [this] { OnButtonNext(); });
}

void DebriefingHardController::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("ButtonNext", ButtonNext);
    aVisitor.Field("ButtonNextNoReward", ButtonNextNoReward);
    aVisitor.Field("TextReward", TextReward);
    aVisitor.Field("TextLevel", TextLevel);
    aVisitor.Field("CashBar", CashBar);
}

void DebriefingHardController::Initialize()
{
    _view = gameObject().GetComponentInChildren<DebriefingViewCanvas>(true);
    if (DebriefingViewCanvas* view = _view.Get())
        view->Hide();
    else
        A::Error("DebriefingHardController: no DebriefingViewCanvas below " + gameObject().Path());
    // Only the view is hidden while the controller's own object is set active, which is why
    // Active() asks the view.
    gameObject().SetActive(true);
}

bool DebriefingHardController::Active() const
{
    DebriefingViewCanvas* view = _view.Get();
    return view && view->Active();
}

DebriefingHardController& DebriefingHardController::SetData(bool aNeedReward)
{
    _needReward = aNeedReward;
    return *this;
}

void DebriefingHardController::Show()
{
    // Without a GameData object the HideInterstitial flag counts as unset. The callback is empty,
    // so the screen does not wait for the ad's outcome.
    if (!(GameData::Current() && GameData::Current()->HideInterstitial) && Flintbox::Initialized())
        Flintbox::Ads().ShowInterstitial(InterPlaceTo::String(InterPlace::ChallengeLevelBetween), [](bool) {});
    // The same screen can be shown again, so both one-time flags start afresh with each showing.
    _lockTouch = false;
    HasLoadLevel = false;
    const auto& level = ChallengeDataLoaderWrapper::LevelLaunched();
    // The reward is 0 when none is due, when no launched level is known, or when the level's value
    // is negative. This number later decides which button shows and whether coins fly.
    _reward = _needReward && level ? std::max(0, level->reward) : 0;
    if (Text* text = TextReward.Get())
        text->SetText(std::to_string(_reward));

    SoundManager::PlaySound("LevelWin2");
    if (LevelEffectController* effects = ManagerControllers::GetController<LevelEffectController>())
        effects->ShowWinEffect();
    Delay::Second(*this, 1.0f, [] { SoundManager::PlaySound("Wow"); });

    if (InGameHardController* hud = InGameHardController::Find())
    {
        hud->ShowElementsInDebriefing();
        // One coin counter on this screen: its own, where the coins fly.
        hud->ShowCashbar(false);
    }
    if (CashBarCanvas* bar = CashBar.Get())
    {
        // The reward is already saved: the counter starts from the coins before it and counts up on Next.
        bar->gameObject().SetActive(true);
        // With 350 coins saved and a reward of 50, the counter starts at 300, and Collect later
        // takes it to 350.
        bar->SetValue(static_cast<float>(SaveBoxLoader::Load().coins - _reward));
    }
    SetActive(ButtonNextNoReward, _reward <= 0);
    SetActive(ButtonNext, _reward > 0);
    if (DebriefingViewCanvas* view = _view.Get())
        view->Show();
    // The handle is kept so that CancelDelayedNext can stop this timer alone, leaving the screen's
    // other delays running.
    _delayedNextLevelLaunch = Delay::Second(*this, kAutoNextSeconds, [this] { OnButtonNext(); });
}

void DebriefingHardController::Hide()
{
    // This drops the automatic Next as well as any steps Collect still has waiting.
    StopAllRoutines();
    if (DebriefingViewCanvas* view = _view.Get())
        view->Hide();
}

void DebriefingHardController::CancelDelayedNext()
{
    if (_delayedNextLevelLaunch.IsRunning())
        StopRoutine(_delayedNextLevelLaunch);
}

void DebriefingHardController::OnButtonNext()
{
    if (_lockTouch)
        return;
    // The timer is stopped and the lock set before anything else, because the coin flight goes on
    // after this call returns and a further Next must not start it again.
    CancelDelayedNext();
    _lockTouch = true;
    if (InGameHardController* hud = InGameHardController::Find())
        hud->HideAll();
    SetActive(ButtonNext, false);
    SetActive(ButtonNextNoReward, false);
    if (_reward <= 0)
        Continue();
    else
        Collect();
    // Raised once the exit or the coin collection has been started, not when it has finished.
    EventOnNext.Raise();
}

FlyingCoinsControllerCanvas* DebriefingHardController::Coins()
{
    return UIManager::Current() ? UIManager::Current()->FindController<FlyingCoinsControllerCanvas>() : nullptr;
}

void DebriefingHardController::Collect()
{
    SoundManager::PlaySound("TakeTarget");
    const int coins = SaveBoxLoader::Load().coins; // the win edge saved the reward with the win
    // The delayed steps hold Refs and check them, since the counter or the screen may be gone by
    // the time they run.
    Ref<CashBarCanvas> bar(CashBar.Get());
    Delay::Second(*this, 0.5f, [bar, coins] {
        if (CashBarCanvas* b = bar.Get())
            b->SetUpdateValueTo(static_cast<float>(coins));
    }, true);
    Ref<DebriefingHardController> self(this);
    // Runs when the flight completes, or at once when there is no flying-coins controller, so both
    // ways reach Continue one second later.
    auto landed = [self] {
        DebriefingHardController* screen = self.Get();
        if (!screen)
            return;
        SoundManager::PlaySound("GetPopupReward");
        Delay::Second(*screen, 1.0f, [self] {
            if (DebriefingHardController* s = self.Get())
                s->Continue();
        });
    };
    FlyingCoinsControllerCanvas* flying = Coins();
    GameObject* from = ButtonNext.Get();
    if (!flying)
    {
        LogWarning("Challenge", "no flying coins: the reward is shown without them");
        landed();
        return;
    }
    // The coins start at the Next button, or at the screen's own position if the button is
    // missing. Without a counter they end where they began.
    const Vector3 start = from ? from->transform().position() : transform().position();
    const Vector3 end = CashBar.Get() ? CashBar.Get()->GetCoinPosition() : start;
    flying->SpawnCoins(kFlyingCoins, start, end).OnComplete(landed);
}

void DebriefingHardController::Continue()
{
    // The flag stays set until the last callback below clears it or Show runs again, so repeated
    // calls in between do nothing.
    if (HasLoadLevel)
        return;
    HasLoadLevel = true;
    if (InGameHardController* hud = InGameHardController::Find())
        hud->Hide();
    Hide();
    SetActive(ButtonNext, false);
    SetActive(ButtonNextNoReward, false);
    // The callbacks are handed to ChallengeRoad and may run after this screen is gone, so they
    // capture a Ref rather than the bare pointer.
    Ref<DebriefingHardController> self(this);
    ChallengeRoad::OpenHubThenReturn(
        [self] {
            if (DebriefingHardController* screen = self.Get())
                screen->Hide();
        },
        false,
        [self] {
            if (DebriefingHardController* screen = self.Get())
                screen->HasLoadLevel = false;
        });
}

// ---------------------------------------------------------------- fail screen

void GameOverHardController::Initialize()
{
    _view = gameObject().GetComponentInChildren<GameOverHardView>(true);
    if (GameOverHardView* view = _view.Get())
        view->Hide();
    else
        A::Error("GameOverHardController: no GameOverHardView below " + gameObject().Path());
    gameObject().SetActive(true);
}

bool GameOverHardController::Active() const
{
    GameOverHardView* view = _view.Get();
    return view && view->Active();
}

void GameOverHardController::Show()
{
    if (GameOverHardView* view = _view.Get())
        view->Show();
    // The wait belongs to this controller, so a Hide within the 1.5 s also cancels the return to
    // the hub.
    Delay::Second(*this, kLeaveSeconds, [this] {
        Hide();
        ChallengeRoad::OpenHubThenReturn();
    });
}

void GameOverHardController::Hide()
{
    StopAllRoutines();
    if (GameOverHardView* view = _view.Get())
        view->Hide();
}
