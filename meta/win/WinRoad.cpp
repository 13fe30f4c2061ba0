/*
 * Carries the win screen to the next level through a chain of callbacks.
 * TestUnlockedChallengePopup may show its popup first and then joins LoadNextLevel, which saves
 * the ink and may show the chest. LeaveBehindTransition then covers and hides the screen, and
 * LoadAfterCover loads the level, with RefillThenLoad in between when a refill is due.
 * HasLoadLevel on the screen guards the chain against a second start. Each callback keeps a handle
 * to the screen and gives up if it is gone.
 */
#include "meta/win/WinRoad.h"

#include "gameplay/hud/IHubPopup.h"
#include "meta/catalogue/ShopPurchaserPreset.h"
#include "meta/popups/ChallengeUnlockedPopupController.h"
#include "meta/popups/ChestPopupController.h"
#include "meta/road/ExtraLevelRun.h"
#include "meta/road/LevelLeave.h"
#include "meta/win/DebriefingControllerCanvas.h"
#include "meta/win/WinRoadRules.h"
#include "shell/levels/LevelManager.h"
#include "shell/presets/GameData.h"
#include "shell/presets/InkLenghtPreset.h"
#include "shell/registry/UIManager.h"
#include "shell/save/SaveBox.h"
#include "shell/stats/StatsWrapper.h"
#include "shell/timing/Delay.h"

#include <framework/A.h>

#include <string>

void WinRoad::RememberAvailableChallenges()
{
    _lastCountAvailableChallenge = GameData::GetCountAvailableChallengeLevel();
}

void WinRoad::TestUnlockedChallengePopup()
{
    const int count = GameData::GetCountAvailableChallengeLevel();
    const int last = _lastCountAvailableChallenge;
    // Replaced before any exit below, so one newly opened level triggers the count test once: 2
    // remembered and 3 now offers the popup, and the next call compares with 3.
    _lastCountAvailableChallenge = count;
    A::Log("DebriefingControllerCanvas TestUnlockedChallengePopup available=" + std::to_string(count) +
           " before=" + std::to_string(last));
    const int n = SaveBoxLoader::Load().levelIndex;
    // Below the configured level index nothing is offered. From there on, either a grown count is
    // enough, or four wins in this session with neither the challenge tab nor the popup shown so
    // far.
    const bool offer = n >= DebriefingControllerCanvas::Config().StartChallengePopup &&
                       (count > last || (_screen._countLevelWinInSession >= 4 && !ExtraLevelRun::ChallengeTabShowed &&
                                         !ChallengeUnlockedPopupController::HasShowed()));
    ChallengeUnlockedPopupController* popup =
        offer && UIManager::Current() ? UIManager::Current()->FindController<ChallengeUnlockedPopupController>() : nullptr;
    if (!popup)
    {
        if (offer)
            A::Warning("DebriefingControllerCanvas: no challenge-unlocked popup; the win goes on");
        LoadNextLevel();
        return;
    }
    platform::Ref<DebriefingControllerCanvas> self(&_screen);
    platform::Ref<ChallengeUnlockedPopupController> popupRef(popup);
    // The callback runs when the player answers, so it holds the screen and the popup by handle.
    // It keeps n by value, so the statistic reports the level index at the time of the offer.
    popup->OnOver([self, popupRef, n](bool aGo) {
        if (ChallengeUnlockedPopupController* p = popupRef.Get())
            p->Hide();
        DebriefingControllerCanvas* screen = self.Get();
        if (!screen)
            return;
        if (!aGo)
        {
            screen->LoadNextLevel();
            return;
        }
        IHubPopup* hub = UIManager::Current() ? UIManager::Current()->FindController<IHubPopup>() : nullptr;
        if (!hub)
            screen->LoadNextLevel();
        else
            hub->ShowHub("Challenge", [self] {
                // The next level's start hides this screen under the transition.
                if (DebriefingControllerCanvas* s = self.Get())
                    s->LoadNextLevel();
            });
        StatsWrapper::EntryPointToChallenge("ChallengePopup", n);
    }).Show();
}

void WinRoad::LoadNextLevel()
{
    if (_screen.HasLoadLevel)
        return;
    // Set before anything else, so a second press or a late popup callback returns above.
    // LoadAfterCover clears it when loading fails; otherwise the screen could not leave again.
    _screen.HasLoadLevel = true;
    LevelLeave::ResetFailCount();
    _screen.HudHideAll();
    _screen.ShowAllButtons(false);
    // The ink is stored before the chest popup, the refill and the load, so the later steps start
    // from a save that holds what was left.
    SaveInkLeft();
    const GameData* data = GameData::Current();
    const ShopPurchaserPreset* wardrobe = data ? data->ShopWardrobe<ShopPurchaserPreset>() : nullptr;
    // True while the wardrobe still has something unbought. Missing game data or a missing
    // wardrobe counts as nothing left to offer.
    const bool hasHat = wardrobe != nullptr && wardrobe->GetNonBoughtPurchaserExist();
    A::Log(std::string("DebriefingControllerCanvas LoadNextLevel hasHat=") + (hasHat ? "True" : "False"));
    const FlintboxConfig& config = DebriefingControllerCanvas::Config();
    if (WinRoadRules::ShowChest(config.ShowShopButton, config.ShowChestPopup, config.IntervalChestPopup, hasHat,
                                _screen._winLevelNumber))
    {
        if (ChestPopupController* chest = UIManager::Current() ? UIManager::Get<ChestPopupController>() : nullptr)
        {
            // The chest popup replaces this screen; its texts and promotion video must not show through.
            _screen.Hide();
            platform::Ref<DebriefingControllerCanvas> self(&_screen);
            // The chest goes on to LeaveBehindTransition and not back to LoadNextLevel, where
            // HasLoadLevel is already set and the call would return without leaving.
            chest->OnOver([self] {
                if (DebriefingControllerCanvas* screen = self.Get())
                    screen->_road.LeaveBehindTransition();
            }).Show();
            return;
        }
        A::Warning("DebriefingControllerCanvas: no chest popup; the win goes on");
    }
    LeaveBehindTransition();
}

void WinRoad::LeaveBehindTransition()
{
    platform::Ref<DebriefingControllerCanvas> self(&_screen);
    LevelLeave::Cover("DebriefingControllerCanvas", [self] {
        DebriefingControllerCanvas* screen = self.Get();
        if (screen == nullptr)
            return;
        screen->Hide();
        const ::ReachLevelProgress* row = screen->ReachLevelProgress.Get();
        // A refill needs the paid-ink setting above zero and a progress row that has reached its
        // refill level. Without a row the level loads directly.
        if (DebriefingControllerCanvas::Config().ShowPaidInk > 0 && row != nullptr && row->GetIsRefillLevelReached())
            Delay::Second(*screen, DebriefingControllerCanvas::kInkRefillDelay, [self] {
                if (DebriefingControllerCanvas* s = self.Get())
                    s->_road.RefillThenLoad();
            });
        else
            screen->_road.LoadAfterCover();
    });
}

void WinRoad::SaveInkLeft()
{
    // With paid ink switched off, the saved ink length stays untouched.
    if (DebriefingControllerCanvas::Config().ShowPaidInk <= 0)
        return;
    const float ink = LevelLeave::CurInkLength();
    SaveBoxLoader::Update([ink](SaveBox& aBox) { aBox.currentInkLenght = ink; });
}

float WinRoad::RefillInkFor(int aLevelIndex)
{
    const int real = LevelManager::ConvertGameLevelIndexToRealIndex(aLevelIndex);
    const GameData* data = GameData::Current();
    const InkLenghtPreset* preset = data != nullptr ? data->InkLengthPreset.Get() : nullptr;
    if (preset == nullptr)
    {
        A::Error("DebriefingControllerCanvas: no ink-length table; refilling to " +
                 std::to_string(static_cast<int>(InkLenghtPreset::FallbackInkLength)));
        return InkLenghtPreset::FallbackInkLength;
    }
    // The saved index is first converted to the real level index, and the table is asked for one
    // more than that: a real index of 9 asks for 10.
    return preset->GetIncLengthForLastNeastLevel(real + 1);
}

void WinRoad::RefillThenLoad()
{
    // The overlay takes its own pause token and gives the time scale back when it is hidden.
    platform::Ref<DebriefingControllerCanvas> self(&_screen);
    // Loading waits for the overlay's callback, so the next level does not start while the refill
    // is still showing.
    LevelLeave::ShowInkRefill("DebriefingControllerCanvas", RefillInkFor(SaveBoxLoader::Load().levelIndex), [self] {
        if (DebriefingControllerCanvas* s = self.Get())
            s->_road.LoadAfterCover();
    });
}

void WinRoad::LoadAfterCover()
{
    const int levelIndex = SaveBoxLoader::Load().levelIndex;
    platform::Ref<DebriefingControllerCanvas> self(&_screen);
    // Loading can fail in two ways: through the callback, which reopens the HasLoadLevel guard, or
    // through a false result, which also takes the cover away.
    if (!LevelLeave::LoadLevel("DebriefingControllerCanvas", levelIndex, [self] {
            if (DebriefingControllerCanvas* s = self.Get())
                s->HasLoadLevel = false;
        }))
    {
        // The screen stays, ready to leave again.
        _screen.HasLoadLevel = false;
        LevelLeave::Uncover();
    }
}
