// The coin flight of the screens that pay a reward shown in a CoinsPanel (the ball levels' win screen,
// the roller): the coins fly from the panel's coin picture to the coin bar and only show what the save
// already holds. Main thread only.
#pragma once

#include "meta/coins/FlyingCoinsControllerCanvas.h"

#include <platform/core/Math.h>
#include <platform/core/Ref.h>

#include <functional>

class CashBarCanvas;
class CoinsPanel;

namespace RewardFlight
{
// Subscribes aOwner to aCoins' bursts: while aShown() is true, a coin out empties the panel and a coin in
// adds aDenomination to the bar's shown value. The panel and bar references are read at each coin, so
// they belong to aOwner and live as long as it does.
void Follow(FlyingCoinsControllerCanvas& aCoins, const platform::Object& aOwner, std::function<bool()> aShown,
            const platform::Ref<CoinsPanel>& aPanel, const platform::Ref<CashBarCanvas>& aBar, int aDenomination);

// Flies the panel's reward, one coin per aDenomination, from the panel's coin picture (aFallbackFrom
// without a panel) to the bar, then aDone. A reward below one coin still completes, on the next frame.
void Fly(FlyingCoinsControllerCanvas& aCoins, const CoinsPanel* aPanel, const CashBarCanvas* aBar, int aDenomination,
         const platform::Vector3& aFallbackFrom, FlyingCoinsControllerCanvas::FlyingCoinDelegate aDone);
} // namespace RewardFlight
