#include "meta/MetaLinks.h"

#include "gameplay/hud/InGameControllerCanvas.h"
#include "gameplay/ink/InklRefillController.h"
#include "meta/coins/CashBarCanvas.h"
#include "meta/hub/StandartSelectorSystem.h"
#include "meta/popups/AddCoinsPopupController.h"
#include "meta/popups/SettingsControllerCanvas.h"
#include "meta/win/WinScreenLinks.h"
#include "shell/presets/GameData.h"
#include "shell/levels/LevelManager.h"
#include "shell/registry/Menu.h"
#include "shell/registry/UIManager.h"
#include "shell/screens/MenuLookup.h"
#include "shell/save/SaveBox.h"
#include "shell/screens/rateus/RateUsController.h"
#include "shell/ui/TransitionController.h"

#include <framework/A.h>
#include <framework/ZilEngine.h>
#include <publisher_kit/Flintbox.h>

namespace
{
TransitionController* Transition()
{
    Menu* menu = ZilEngine::Get<Menu>();
    return menu ? menu->Get<TransitionController>() : nullptr;
}
} // namespace

void InstallMetaLinks()
{
    // The coin counter's plus button and the road tab's settings button open the popups of this layer.
    CashBarCanvas::OpenAddCoinsPopup = [](std::function<void(bool)> aOnOver) {
        AddCoinsPopupController* popup = UIManager::Current() ? UIManager::Get<AddCoinsPopupController>() : nullptr;
        if (!popup)
        {
            A::Warning("CashBarCanvas: no add-coins popup in this build");
            return;
        }
        popup->OnClose([popup, aOnOver](bool aEarned) {
            popup->Hide();
            if (aOnOver)
                aOnOver(aEarned);
        }).SetData("Want More Coins?").Show();
    };
    StandartSelectorSystem::OpenSettings = [] {
        if (SettingsControllerCanvas* settings = UIManager::Current() ? UIManager::Get<SettingsControllerCanvas>() : nullptr)
            settings->OnClose({}).Show();
        else
            A::Warning("StandartSelectorSystem: no settings popup in this build");
    };
    WinScreenLinks& links = WinScreenLinks::Current();
    links.ShowTransition = [](std::function<void()> aOnCovered) {
        if (TransitionController* transition = Transition())
            transition->OnShowComplete(std::move(aOnCovered)).Show(0.0f);
        else
        {
            A::Warning("WinScreenLinks: no transition screen; the scene changes uncovered");
            aOnCovered();
        }
    };
    links.HideTransition = [] {
        if (TransitionController* transition = Transition())
            transition->Hide();
    };
    links.LoadLevelWithProgress = [](int aLevelIndex, std::function<void()> aOnLoaded) {
        LevelManager* levels = LevelManager::Current();
        if (levels == nullptr)
        {
            A::Error("WinScreenLinks: no level manager; level index " + std::to_string(aLevelIndex) + " not loaded");
            return;
        }
        levels->UnloadCurrentAndLoadWithProgress(aLevelIndex).OnLoaded(std::move(aOnLoaded));
    };
    links.ShowRateUs = [](std::function<void(int)> aOnNext) {
        if (RateUsController* rateUs = screens::FindInMenu<RateUsController>())
            rateUs->OnNext(std::move(aOnNext)).Show();
        else
        {
            A::Warning("WinScreenLinks: no rate-us popup; the win goes on");
            aOnNext(0);
        }
    };
    links.ShowReviewDialog = [] {
        // The store's review flow runs as a routine on a boot object that outlives the screens.
        LevelManager* host = LevelManager::Current();
        if (Flintbox::Initialized() && host != nullptr)
            Flintbox::AppStore().ShowRateUsDialog(*host);
    };
    // The in-level HUD and its ink-refill overlay live in the boot scene's UIManager.
    links.HudShowElementsInDebriefing = [] {
        if (auto* hud = UIManager::Get<InGameControllerCanvas>())
        {
            hud->ShowElementsInDebriefing();
            // The win screen counts the coins on its own counter; the HUD's bar would be a second one.
            if (platform::GameObject* bar = hud->Cashbar.Get())
                bar->SetActive(false);
        }
    };
    links.HudHideAll = [] {
        if (auto* hud = UIManager::Get<InGameControllerCanvas>())
            hud->HideAll();
    };
    // HudShowCashbar stays empty: the coins fly to the win screen's own counter, the only one shown.
    links.CurInkLength = [] {
        auto* hud = UIManager::Get<InGameControllerCanvas>();
        return hud != nullptr ? hud->GetCurInkLength() : SaveBoxLoader::Load().currentInkLenght;
    };
    links.ShowInkRefill = [](float aInkLength, std::function<void()> aOnComplete) {
        platform::Ref<InklRefillController> refill(UIManager::Get<InklRefillController>());
        if (refill.Get() == nullptr)
        {
            A::Warning("WinScreenLinks: no ink-refill overlay; the next level loads with the ink it has");
            aOnComplete();
            return;
        }
        refill->SetNewInkLenght(aInkLength);
        refill->OnComplete([refill, aOnComplete = std::move(aOnComplete)] {
            if (InklRefillController* overlay = refill.Get())
                overlay->Hide();
            aOnComplete();
        }).Show();
    };
    links.HideUI = [] { return GameData::Current() != nullptr && GameData::Current()->HideUI; };
    links.HideInterstitial = [] { return GameData::Current() != nullptr && GameData::Current()->HideInterstitial; };
}
