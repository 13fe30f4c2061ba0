/*
 * Fills two static callback slots with lambdas that look up their popup through UIManager at the
 * moment of the tap, so neither the manager nor the popups need to exist when the links are
 * installed.
 */
#include "meta/MetaLinks.h"

#include "meta/coins/CashBarCanvas.h"
#include "meta/hub/StandartSelectorSystem.h"
#include "meta/popups/AddCoinsPopupController.h"
#include "meta/popups/SettingsControllerCanvas.h"
#include "shell/registry/UIManager.h"

#include <framework/A.h>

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
        // The handler and the text are set before Show, so the popup has both when it appears. On
        // close the popup is hidden first, then the caller's aOnOver gets the result.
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
}
