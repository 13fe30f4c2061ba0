/*
 * Imitates an in-game advertising and wallet service on the desktop. Requests are recorded, their
 * outcome is taken from a script, and results come back through events raised in the answer
 * callback. Visibility and impression counts are kept per place, while a single balance and gamer
 * tag feed the wallet updates.
 */
#include "platform/sdk/InGameAds.h"

namespace platform
{

InGameAdsStandIn::InGameAdsStandIn() : SdkStandIn("inGameAds") {}

WalletUpdate InGameAdsStandIn::MakeUpdate(bool aSuccess, std::int64_t aChange, std::string aFeedback) const
{
    WalletUpdate update;
    update.success = aSuccess;
    update.gamerTag = _gamerTag;
    // Uses the balance at the time of the call, so a debit must come before it. With the rate
    // below, 2500 sats are reported as 1 dollar.
    update.balanceSats = _balance;
    // A fixed desktop rate keeps the numbers plausible.
    update.balanceDollars = static_cast<double>(_balance) * 0.0004;
    update.balanceChange = aChange;
    update.feedback = std::move(aFeedback);
    return update;
}

void InGameAdsStandIn::Initialize(const std::string& aGameKey)
{
    Record("Initialize", {{"gameKey", RedactSecret(aGameKey)}});
    const SdkScript script = NextScript("Initialize");
    Answer(script,
           [this, success = script.success]
           {
               // A failed start raises no event and leaves _ready as it was.
               if (!success)
                   return;
               _ready = true;
               OnReady.Raise();
           });
}

void InGameAdsStandIn::SetPlaceVisible(const std::string& aPlace, bool aVisible)
{
    Record("SetPlaceVisible", {{"place", aPlace}, {"visible", aVisible ? "true" : "false"}});
    bool& visible = _visible[aPlace];
    // An impression counts only on a change from hidden to visible after initialization. A place
    // shown earlier must be hidden and shown again to count; repeated shows add nothing.
    if (aVisible && !visible && _ready)
    {
        ++_impressions[aPlace];
    }
    visible = aVisible;
}

void InGameAdsStandIn::SetGamerTag(const std::string& aGamerTag)
{
    Record("SetGamerTag", {{"gamerTag", aGamerTag}});
    _gamerTag = aGamerTag;
}

void InGameAdsStandIn::CashOut(const std::string& aGamerTag, std::uint64_t aAmountSats)
{
    Record("CashOut", {{"gamerTag", aGamerTag}, {"amountSats", std::to_string(aAmountSats)}});
    const SdkScript script = NextScript("CashOut");
    Answer(script,
           [this, aAmountSats, success = script.success && aAmountSats <= _balance && !aGamerTag.empty()]
           {
               if (success)
               {
                   // Debiting first lets the update carry the new balance: withdrawing 300 from
                   // 1000 reports 700 with a change of -300.
                   _balance -= aAmountSats;
                   OnWalletOperation.Raise(MakeUpdate(true, -static_cast<std::int64_t>(aAmountSats), "Withdrawal sent"));
               }
               else
               {
                   OnWalletOperation.Raise(MakeUpdate(false, 0, "Withdrawal failed"));
               }
           });
}

void InGameAdsStandIn::SimulateWalletUpdate(std::int64_t aChange)
{
    Record("SimulateWalletUpdate", {{"change", std::to_string(aChange)}});
    AnswerNextFrame([this, aChange] { OnWalletUpdate.Raise(MakeUpdate(true, aChange, "")); });
}

bool InGameAdsStandIn::IsPlaceVisible(const std::string& aPlace) const
{
    // A lookup with find avoids adding an entry for an unknown place, which counts as hidden.
    auto it = _visible.find(aPlace);
    return it != _visible.end() && it->second;
}

int InGameAdsStandIn::Impressions(const std::string& aPlace) const
{
    auto it = _impressions.find(aPlace);
    return it == _impressions.end() ? 0 : it->second;
}

} // namespace platform
