#pragma once

// The consent-management SDK: a consent-information update, the status after it, and a consent form
// loaded and shown only when consent is required. Each request answers once, on the main thread on a later
// frame, with an error or none.

#include "platform/sdk/SdkStandIn.h"

#include <functional>
#include <optional>
#include <string>

namespace platform
{

// The numbers are the SDK's: the kit compares with them.
enum class ConsentStatus
{
    Unknown = 0,
    NotRequired = 1,
    Required = 2,
    Obtained = 3,
};

// "Unknown", "NotRequired", "Required", "Obtained".
const char* ConsentStatusName(ConsentStatus aStatus);

struct ConsentError
{
    int errorCode = 0;
    std::string message;
};

struct ConsentRequestParameters
{
    bool tagForUnderAgeOfConsent = false;
};

class IConsentSdk
{
public:
    using Callback = std::function<void(const std::optional<ConsentError>&)>;

    virtual ~IConsentSdk() = default;

    // The real SDK may answer on its own thread unless told otherwise; this asks for main-thread delivery.
    virtual void SetInvokeCallbacksOnMainThread(bool aMainThread) = 0;
    virtual void RequestConsentInfoUpdate(const ConsentRequestParameters& aParameters, Callback aCallback) = 0;
    virtual ConsentStatus Status() const = 0;
    virtual void LoadAndShowConsentFormIfRequired(Callback aCallback) = 0;
};

// Desktop stand-in. Scripted operations:
//   "RequestConsentInfoUpdate" success: the status becomes statusAfterUpdate() (Required by default), no
//                              error; failure: error {1, "network error"}, status unchanged
//   "LoadAndShowConsentForm"   success: the status becomes Obtained when it was Required, no error;
//                              failure: error {3, "form unavailable"}
class ConsentStandIn : public IConsentSdk, public SdkStandIn
{
public:
    ConsentStandIn();

    void SetInvokeCallbacksOnMainThread(bool aMainThread) override;
    void RequestConsentInfoUpdate(const ConsentRequestParameters& aParameters, Callback aCallback) override;
    ConsentStatus Status() const override { return _status; }
    void LoadAndShowConsentFormIfRequired(Callback aCallback) override;

    void SetStatusAfterUpdate(ConsentStatus aStatus) { _afterUpdate = aStatus; }
    ConsentStatus statusAfterUpdate() const { return _afterUpdate; }
    void SetStatus(ConsentStatus aStatus) { _status = aStatus; }

private:
    ConsentStatus _status = ConsentStatus::Unknown;
    ConsentStatus _afterUpdate = ConsentStatus::Required;
};

} // namespace platform
