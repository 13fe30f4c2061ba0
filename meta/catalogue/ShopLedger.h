// The shop's writes. Each call loads the save record and the item records fresh, changes them and makes
// them durable with one flush of the preference store (one transaction), so a crash leaves either all of
// a purchase or none of it: never coins taken without the item, never an item owned without its price.
#pragma once

#include "shell/save/RecordEnums.h"

#include <cstdint>
#include <utility>
#include <vector>

class ShopLedger
{
public:
    ShopLedger() = delete;

    enum class BuyResult
    {
        Bought,
        NotEnoughCoins,
        AlreadyOwned,
        SaveFailed,
    };

    // Takes aPrice coins, marks aItem owned and selected and clears the selection of every other id in
    // aDeselect, all in one flush. Nothing changes when the balance is below the price or the item is owned.
    static BuyResult Buy(PurchaseId aItem, int32_t aPrice, const std::vector<PurchaseId>& aDeselect);
    // Stores each (id, selected) pair in one flush.
    static bool SaveSelection(const std::vector<std::pair<PurchaseId, bool>>& aSelection);
    // aItem becomes owned and selected (a prize; no coins move), by the rule a purchase follows: the
    // selection of every other id in aDeselect is cleared in the same flush.
    static bool Grant(PurchaseId aItem, const std::vector<PurchaseId>& aDeselect = {});
    // Adds aCoins to the saved balance (load fresh, add, write); the caller's flight only shows it.
    static bool CreditCoins(int32_t aCoins);
};
