/*
 * Ties a screen's coin panel and coin bar to the coin controller. Follow listens to the coins of
 * every burst, filtered by aShown; Fly starts one burst.
 */
#include "meta/coins/RewardFlight.h"

#include "meta/coins/CashBarCanvas.h"
#include "meta/coins/CoinsPanel.h"

#include <utility>

void RewardFlight::Follow(FlyingCoinsControllerCanvas& aCoins, const platform::Object& aOwner,
                          std::function<bool()> aShown, const platform::Ref<CoinsPanel>& aPanel,
                          const platform::Ref<CashBarCanvas>& aBar, int aDenomination)
{
    // Addresses, not copies: a panel or bar assigned after Follow is still found, but a temporary
    // Ref passed here would dangle.
    const platform::Ref<CoinsPanel>* panelRef = &aPanel;
    const platform::Ref<CashBarCanvas>* barRef = &aBar;
    aCoins.EventCoinSpawn.Subscribe(&aOwner, [aShown, panelRef] {
        if (aShown())
            if (CoinsPanel* panel = panelRef->Get())
                panel->SetRewardValue(0.0f);
    });
    aCoins.EventCoinCollect.Subscribe(&aOwner, [aShown, barRef, aDenomination] {
        if (!aShown())
            return;
        if (CashBarCanvas* bar = barRef->Get())
            bar->SetValue(static_cast<int>(bar->UpdateValueTo()) + aDenomination);
    });
}

void RewardFlight::Fly(FlyingCoinsControllerCanvas& aCoins, const CoinsPanel* aPanel, const CashBarCanvas* aBar,
                       int aDenomination, const platform::Vector3& aFallbackFrom, FlyingCoinsControllerCanvas::FlyingCoinDelegate aDone)
{
    // Whole coins only: 45 at 10 a coin gives 4. aDenomination must not be 0, and the value is
    // read before a spawn event can empty the panel.
    const int amount = aPanel ? aPanel->RewardValue() / aDenomination : 0;
    const platform::Vector3 from = aPanel ? aPanel->GetCoinsImagePosition() : aFallbackFrom;
    const platform::Vector3 to = aBar ? aBar->GetCoinPosition() : from;
    aCoins.SpawnCoins(amount, from, to).OnComplete(std::move(aDone));
}
