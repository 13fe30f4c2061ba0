/*
 * Moves the game from one screen to the next level or scene behind a cover, and wraps the level
 * partners that the win screens call. The loads share one path: Cover runs its callback once the
 * screen is hidden, the level manager replaces the scene, and the loaded callback lifts the cover
 * before telling the caller. Failure paths after covering must call Uncover themselves, or the
 * screen would stay hidden. Partners are looked up on each call rather than stored, and a missing
 * one still lets the caller's callback run where the flow depends on it.
 */
#include "meta/road/LevelLeave.h"

#include "gameplay/ink/InklRefillController.h"
#include "gameplay/level/LevelEffectController.h"
#include "gameplay/level/LevelFailController.h"
#include "gameplay/partners/ILevelHud.h"
#include "shell/levels/LevelManager.h"
#include "shell/presets/GameData.h"
#include "shell/registry/ManagerControllers.h"
#include "shell/registry/UIManager.h"
#include "shell/save/SaveBox.h"
#include "shell/screens/MenuLookup.h"
#include "shell/screens/rateus/RateUsController.h"
#include "shell/ui/TransitionController.h"

#include <framework/A.h>
#include <publisher_kit/Flintbox.h>

#include <string>

namespace LevelLeave
{

TransitionController* Transition()
{
    return screens::FindInMenu<TransitionController>();
}

void Cover(const char* aWho, std::function<void()> aOnCovered)
{
    // The callback is handed over before Show starts, so it is in place even if covering completes
    // at once.
    if (TransitionController* transition = Transition())
        transition->OnShowComplete(std::move(aOnCovered)).Show(0.0f);
    else
    {
        A::Warning(std::string(aWho) + ": no transition screen; the scene changes uncovered");
        if (aOnCovered)
            aOnCovered();
    }
}

void Uncover()
{
    if (TransitionController* transition = Transition())
        transition->Hide();
}

bool LoadLevel(const char* aWho, int aLevelIndex, std::function<void()> aOnLoaded)
{
    LevelManager* levels = LevelManager::Current();
    if (levels == nullptr)
    {
        A::Error(std::string(aWho) + ": no level manager; level index " + std::to_string(aLevelIndex) + " not loaded");
        return false;
    }
    // Returning true means only that the load has started; the level is in when the callback runs.
    // The cover lifts first, so aOnLoaded acts on a visible level.
    levels->UnloadCurrentAndLoadWithProgress(aLevelIndex).OnLoaded([aOnLoaded = std::move(aOnLoaded)] {
        Uncover();
        if (aOnLoaded)
            aOnLoaded();
    });
    return true;
}

void CoverAndLoad(const char* aWho, int aLevelIndex, std::function<void()> aOnCovered)
{
    // Copied into a string because the callback can run after the caller's pointer has gone out of
    // use.
    std::string who(aWho);
    Cover(aWho, [who, aLevelIndex, aOnCovered = std::move(aOnCovered)] {
        if (aOnCovered)
            aOnCovered();
        // LoadLevel leaves the cover down when it fails, so it is lifted here.
        if (!LoadLevel(who.c_str(), aLevelIndex))
            Uncover();
    });
}

bool LoadScene(const char* aWho, const char* aScene)
{
    LevelManager* levels = LevelManager::Current();
    if (levels == nullptr)
    {
        A::Error(std::string(aWho) + ": no level manager; the scene \"" + aScene + "\" is not loaded");
        return false;
    }
    // The manager is checked before covering, so a false return leaves the screen untouched. It
    // may still disappear while the cover closes, hence the Ref that is tested again inside the
    // callback.
    Cover(aWho, [levels = platform::Ref<LevelManager>(levels), scene = std::string(aScene)] {
        if (LevelManager* manager = levels.Get())
            manager->UnloadCurrentAndLoad(scene).OnLoaded([] { Uncover(); });
        else
            Uncover();
    });
    return true;
}

void CoverAndLoadScene(const char* aWho, const std::string& aScene, std::function<void()> aOnCovered,
                       std::function<void()> aOnLoaded)
{
    std::string who(aWho);
    Cover(aWho, [who, aScene, aOnCovered = std::move(aOnCovered), aOnLoaded = std::move(aOnLoaded)] {
        if (aOnCovered)
            aOnCovered();
        // Looked up only after covering and after aOnCovered, so the check reflects the moment of
        // loading.
        LevelManager* levels = LevelManager::Current();
        if (levels == nullptr)
        {
            A::Error(who + ": no level manager; the scene \"" + aScene + "\" is not loaded");
            Uncover();
            // Runs although nothing was loaded, so a caller waiting for the end of the launch is
            // not left hanging.
            if (aOnLoaded)
                aOnLoaded();
            return;
        }
        levels->UnloadCurrentAndLoad(aScene).OnLoaded([aOnLoaded] {
            Uncover();
            if (aOnLoaded)
                aOnLoaded();
        });
    });
}

ILevelHud* Hud()
{
    // The registry is asked only when a UIManager exists; callers get null in both cases and need
    // a single check.
    return UIManager::Current() != nullptr ? UIManager::Get<ILevelHud>() : nullptr;
}

void HudShowElementsInDebriefing()
{
    if (ILevelHud* hud = Hud())
    {
        hud->ShowElementsInDebriefing();
        // The win screen counts the coins on its own counter; the HUD's bar would be a second one.
        hud->ShowCashbar(false);
    }
}

void HudShowElementsInRoller()
{
    if (ILevelHud* hud = Hud())
    {
        hud->ShowElementsInRoller();
        // Comes after the arrangement, so the coin bar ends up hidden whatever
        // ShowElementsInRoller does with it.
        hud->ShowCashbar(false);
    }
}

void HudHideAll()
{
    if (ILevelHud* hud = Hud())
        hud->HideAll();
}

float CurInkLength()
{
    ILevelHud* hud = Hud();
    return hud != nullptr ? hud->GetCurInkLength() : SaveBoxLoader::Load().currentInkLenght;
}

void ShowInkRefill(const char* aWho, float aInkLength, std::function<void()> aOnComplete)
{
    // Held as a Ref because the completion callback runs later, when the overlay may already be
    // destroyed.
    platform::Ref<InklRefillController> refill(UIManager::Current() != nullptr ? UIManager::Get<InklRefillController>()
                                                                               : nullptr);
    if (refill.Get() == nullptr)
    {
        A::Warning(std::string(aWho) + ": no ink-refill overlay; the next level loads with the ink it has");
        if (aOnComplete)
            aOnComplete();
        return;
    }
    // The target length and the completion callback are both set before Show starts the overlay.
    refill->SetNewInkLenght(aInkLength);
    refill->OnComplete([refill, aOnComplete = std::move(aOnComplete)] {
        // Hidden before aOnComplete, so the caller's next step does not run under the overlay.
        if (InklRefillController* overlay = refill.Get())
            overlay->Hide();
        if (aOnComplete)
            aOnComplete();
    }).Show();
}

void ShowWinEffect()
{
    if (auto* effects = ManagerControllers::GetController<LevelEffectController>())
        effects->ShowWinEffect();
}

void ResetFailCount()
{
    // The counter is static and outlives the level, so it has to be reset explicitly.
    LevelFailController::CountFailRecurring = 0;
}

RateUsController* RateUs()
{
    return screens::FindInMenu<RateUsController>();
}

void ShowRateUs(const char* aWho, std::function<void(int)> aOnNext)
{
    if (RateUsController* rateUs = RateUs())
        rateUs->OnNext(std::move(aOnNext)).Show();
    else
    {
        A::Warning(std::string(aWho) + ": no rate-us popup; the win goes on");
        // Zero is the same answer as closing without a rating, so the caller needs no separate
        // case for a missing popup.
        if (aOnNext)
            aOnNext(0);
    }
}

void ShowReviewDialog()
{
    LevelManager* host = LevelManager::Current();
    // Does nothing until Flintbox is initialized and a level manager exists to host the dialog.
    if (Flintbox::Initialized() && host != nullptr)
        Flintbox::AppStore().ShowRateUsDialog(*host);
}

bool HideUI()
{
    // The null test comes first, so the switch reads as off before the game data is available.
    return GameData::Current() != nullptr && GameData::Current()->HideUI;
}

bool HideInterstitial()
{
    return GameData::Current() != nullptr && GameData::Current()->HideInterstitial;
}

} // namespace LevelLeave
