#pragma once

// The header-bidding SDK that gives the mediation SDK a pre-bid before each load. A request answers
// exactly once, on the main thread on a later frame: aOnSuccess or aOnFailure.

#include "platform/sdk/SdkStandIn.h"

#include <functional>
#include <string>
#include <vector>

namespace platform
{

struct BidResponse
{
    std::string pricePoint; // e.g. "t1x"
    std::string response;   // opaque text handed to the mediation SDK as a local extra parameter
};

struct BidError
{
    int code = 0;
    std::string message;
    std::string error; // opaque text handed to the mediation SDK
};

class IHeaderBiddingSdk
{
public:
    using OnSuccess = std::function<void(const BidResponse&)>;
    using OnFailure = std::function<void(const BidError&)>;

    virtual ~IHeaderBiddingSdk() = default;

    // aAppKey is a secret; never logged.
    virtual void Initialize(const std::string& aAppKey) = 0;
    virtual void EnableLogging(bool aEnabled) = 0;
    virtual void EnableTesting(bool aEnabled) = 0;
    virtual void SetMediationNetwork(const std::string& aNetwork) = 0;
    virtual void SetMraidSupportedVersions(const std::vector<std::string>& aVersions) = 0;
    virtual void SetMraidPolicyCustom() = 0;

    virtual void RequestBanner(const std::string& aSlotId, int aWidth, int aHeight, OnSuccess aOnSuccess,
                               OnFailure aOnFailure) = 0;
    virtual void RequestStaticInterstitial(const std::string& aSlotId, OnSuccess aOnSuccess,
                                           OnFailure aOnFailure) = 0;
    virtual void RequestVideo(const std::string& aSlotId, int aWidth, int aHeight, OnSuccess aOnSuccess,
                              OnFailure aOnFailure) = 0;
};

// Desktop stand-in. Scripted operations: "RequestBanner", "RequestStaticInterstitial", "RequestVideo"
// (success: a bid with pricePoint(); failure: BidError{204, "no bid"}).
class HeaderBiddingStandIn : public IHeaderBiddingSdk, public SdkStandIn
{
public:
    HeaderBiddingStandIn();

    void Initialize(const std::string& aAppKey) override;
    void EnableLogging(bool aEnabled) override;
    void EnableTesting(bool aEnabled) override;
    void SetMediationNetwork(const std::string& aNetwork) override;
    void SetMraidSupportedVersions(const std::vector<std::string>& aVersions) override;
    void SetMraidPolicyCustom() override;
    void RequestBanner(const std::string& aSlotId, int aWidth, int aHeight, OnSuccess aOnSuccess,
                       OnFailure aOnFailure) override;
    void RequestStaticInterstitial(const std::string& aSlotId, OnSuccess aOnSuccess, OnFailure aOnFailure) override;
    void RequestVideo(const std::string& aSlotId, int aWidth, int aHeight, OnSuccess aOnSuccess,
                      OnFailure aOnFailure) override;

    bool IsInitialized() const { return _initialized; }
    void SetPricePoint(std::string aPricePoint) { _pricePoint = std::move(aPricePoint); }
    const std::string& pricePoint() const { return _pricePoint; }

private:
    void Answer(std::string_view aOperation, const std::string& aSlotId, OnSuccess aOnSuccess, OnFailure aOnFailure);

    bool _initialized = false;
    std::string _pricePoint = "t1x";
};

} // namespace platform
