/*
 * Carries out the shop's writes to the preference store. Buy, SaveSelection and Grant change item
 * records in place through the references PurchaserDataLoader gives out, stage each one as JSON
 * text, and end with a single flush. CreditCoins goes through SaveBoxLoader::Update instead and
 * touches no item record.
 */
#include "meta/catalogue/ShopLedger.h"

#include "shell/save/LevelData.h"
#include "shell/save/SaveBox.h"

#include <framework/ZilJSON.h>
#include <framework/ZilPlayerPrefs.h>
#include <platform/core/Log.h>
#include <platform/prefs/PlayerPrefs.h>

namespace
{
// Puts the record into the store without flushing; the caller flushes once for the whole step.
void Stage(const PurchaserData& aRecord)
{
    platform::PlayerPrefs::SetString(aRecord.Key(), ZilJSON::Serialize(aRecord)->ToString());
}

// Clears the selection of every other id of aTab: a new item is the only selected item of its tab.
void StageDeselect(PurchaseId aItem, const std::vector<PurchaseId>& aTab)
{
    for (PurchaseId other : aTab)
    {
        // The list may contain aItem itself; its flags are set by Buy and Grant.
        if (other == aItem)
            continue;
        PurchaserData& record = PurchaserDataLoader::Load(other);
        if (record.HasSelected)
        {
            record.HasSelected = false;
            Stage(record);
        }
    }
}
} // namespace

ShopLedger::BuyResult ShopLedger::Buy(PurchaseId aItem, int32_t aPrice, const std::vector<PurchaseId>& aDeselect)
{
    PurchaserData& item = PurchaserDataLoader::Load(aItem);
    if (item.HasBought)
        return BuyResult::AlreadyOwned;
    SaveBox box = SaveBoxLoader::Load();
    // Both refusals return before the first write. A balance equal to the price is enough: 100
    // coins buy an item priced 100 and leave 0.
    if (box.coins < aPrice)
        return BuyResult::NotEnoughCoins;

    // A negative price counts as 0, so a purchase can't add coins.
    box.coins -= std::max(0, aPrice);
    ZilPlayerPrefs::Serialize(box);
    StageDeselect(aItem, aDeselect);
    item.HasBought = true;
    item.HasSelected = true;
    Stage(item);
    // A failed flush rolls nothing back: the coins and flags have already been changed and staged.
    if (!platform::PlayerPrefs::Save())
    {
        platform::LogError("Shop", "the purchase of " + ZilEnumToText(aItem) + " is not durable yet");
        return BuyResult::SaveFailed;
    }
    return BuyResult::Bought;
}

bool ShopLedger::SaveSelection(const std::vector<std::pair<PurchaseId, bool>>& aSelection)
{
    for (const auto& [id, selected] : aSelection)
    {
        PurchaserData& record = PurchaserDataLoader::Load(id);
        record.HasSelected = selected;
        Stage(record);
    }
    return platform::PlayerPrefs::Save();
}

bool ShopLedger::Grant(PurchaseId aItem, const std::vector<PurchaseId>& aDeselect)
{
    StageDeselect(aItem, aDeselect);
    PurchaserData& record = PurchaserDataLoader::Load(aItem);
    record.HasBought = true;
    record.HasSelected = true;
    Stage(record);
    return platform::PlayerPrefs::Save();
}

bool ShopLedger::CreditCoins(int32_t aCoins)
{
    return SaveBoxLoader::Update([aCoins](SaveBox& aBox) { aBox.coins += aCoins; });
}
