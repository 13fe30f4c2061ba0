#pragma once

// The in-game advertising SDK: ad images drawn on marked places in levels and on the win screen, and its
// reward wallet. Places are switched by the game (an active marker shows an ad); the stand-in counts
// impressions per place. Wallet answers (ready, operation, update) come on the main thread on a later
// frame.

#include "platform/core/Event.h"
#include "platform/sdk/SdkStandIn.h"

#include <cstdint>
#include <map>
#include <string>

namespace platform
{

struct WalletUpdate
{
    bool success = false;
    std::string gamerTag;
    std::uint64_t balanceSats = 0;
    double balanceDollars = 0.0;
    std::int64_t balanceChange = 0;
    std::string feedback;
};

class IInGameAds
{
public:
    virtual ~IInGameAds() = default;

    // aGameKey is a secret; never logged. OnReady follows on a later frame.
    virtual void Initialize(const std::string& aGameKey) = 0;
    virtual bool IsReady() const = 0;
    // An ad place became visible (true) or hidden (false).
    virtual void SetPlaceVisible(const std::string& aPlace, bool aVisible) = 0;

    virtual std::uint64_t WalletBalanceSats() const = 0;
    virtual std::string GamerTag() const = 0;
    virtual void SetGamerTag(const std::string& aGamerTag) = 0;
    // Answers OnWalletOperation.
    virtual void CashOut(const std::string& aGamerTag, std::uint64_t aAmountSats) = 0;

    Event<> OnReady;
    Event<const WalletUpdate&> OnWalletOperation;
    Event<const WalletUpdate&> OnWalletUpdate;
};

// Desktop stand-in. Scripted operations: "Initialize" (failure: never ready), "CashOut" (success: the
// balance drops by the amount, feedback "Withdrawal sent"; failure: feedback "Withdrawal failed").
class InGameAdsStandIn : public IInGameAds, public SdkStandIn
{
public:
    InGameAdsStandIn();

    void Initialize(const std::string& aGameKey) override;
    bool IsReady() const override { return _ready; }
    void SetPlaceVisible(const std::string& aPlace, bool aVisible) override;
    std::uint64_t WalletBalanceSats() const override { return _balance; }
    std::string GamerTag() const override { return _gamerTag; }
    void SetGamerTag(const std::string& aGamerTag) override;
    void CashOut(const std::string& aGamerTag, std::uint64_t aAmountSats) override;

    void SetBalance(std::uint64_t aSats) { _balance = aSats; }
    // Raises OnWalletUpdate on the next frame with the current balance and aChange.
    void SimulateWalletUpdate(std::int64_t aChange);
    bool IsPlaceVisible(const std::string& aPlace) const;
    int Impressions(const std::string& aPlace) const;

private:
    WalletUpdate MakeUpdate(bool aSuccess, std::int64_t aChange, std::string aFeedback) const;

    bool _ready = false;
    std::uint64_t _balance = 0;
    std::string _gamerTag;
    std::map<std::string, bool> _visible;
    std::map<std::string, int> _impressions;
};

} // namespace platform
