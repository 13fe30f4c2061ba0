/*
 * Drives banner, interstitial and rewarded ads through the mediation SDK, with one live component
 * behind static entry points. Start brings up header bidding and then mediation; once mediation
 * reports success and the kit is ready, the enabled slots subscribe and load, taking a bid first
 * where one is configured. A full-screen show stores the caller's callback, which doubles as the
 * busy mark of that slot until the ad is hidden, fails to display or the component is destroyed.
 * Failed loads are retried with a growing delay, and a separate listener turns revenue and load
 * notifications into analytics events.
 */
#include "publisher_kit/ApplovinMax.h"

#include "KitEvents.h"
#include "publisher_kit/Flintbox.h"
#include "publisher_kit/Tolvaren.h"
#include "publisher_kit/analytics/FirebaseEventBuilder.h"

#include <platform/core/Log.h>
#include <platform/core/Time.h>
#include <platform/sdk/Sdk.h>

#include <algorithm>
#include <cstdio>
#include <limits>

using platform::Sdk;

namespace
{
std::string Seconds1(float aSeconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", aSeconds);
    return text;
}

const AmazonSettings& Amazon() { return Flintbox::CurrentPlatformSettings().amazon; }
const ApplovinSettings& Applovin() { return Flintbox::CurrentPlatformSettings().applovin; }

// The slots start only once the kit is ready; a notification that still comes earlier (a test driving
// the SDK by hand) is logged instead of reaching the refusing getter.
template <class T, class... Args> void Track(Args&&... aArgs)
{
    if (!Flintbox::Initialized())
    {
        platform::LogWarning("Flintbox", "ad event before the kit is ready was dropped");
        return;
    }
    Flintbox::Analytics().TrackEvent(std::make_shared<const T>(std::forward<Args>(aArgs)...));
}

// Data() throws before the kit is ready, so a default AdSlots answers until then. The enabled
// getters can therefore change their answer once the real configuration is available.
const AdSlots& Slots()
{
    static const AdSlots defaults;
    return Flintbox::Initialized() ? Flintbox::Data().AdConfig().adSlots : defaults;
}
} // namespace

// ---- inputs ----

std::string ApplovinMax::SDKKey() { return Applovin().sdkKey; }
std::string ApplovinMax::ADUnitBanner() { return Applovin().adUnitBanner; }
std::string ApplovinMax::ADUnitInterstitial() { return Applovin().adUnitInterstitial; }
std::string ApplovinMax::ADUnitRewarded() { return Applovin().adUnitRewarded; }
bool ApplovinMax::BannerEnabled() { return Slots().bannerEnabled; }
bool ApplovinMax::InterEnabled() { return Slots().interEnabled; }
bool ApplovinMax::RewardEnabled() { return Slots().rewardEnabled; }
// The key alone decides: an empty one skips the bidding start-up and the bid requests of the
// slots, which then load straight from mediation.
bool ApplovinMax::IsAmazonEnabled() { return !Amazon().sdkKey.empty(); }

// The delay doubles with the failure count: 0 gives 1 s, 1 gives 2 s and 3 gives 8 s while the cap
// is not reached. The clamp holds longer runs of failures at the top delay and keeps the shift
// count from going negative or too large.
float ApplovinMax::RetryDelaySeconds(int aFailures)
{
    const int exponent = std::clamp(aFailures, 0, MaxRetryExponent);
    return static_cast<float>(1 << exponent);
}

// ---- static operations ----

void ApplovinMax::SetUserConsentGranted(bool aValue) { Sdk::Mediation().SetHasUserConsent(aValue); }

void ApplovinMax::ShowBanner()
{
    if (ApplovinMax* self = Instance())
    {
        // Records what was last asked for, not whether an ad is visible; IsBannerShown reports
        // this flag.
        self->_bannerShown = true;
        Sdk::Mediation().ShowBanner(ADUnitBanner());
    }
}

void ApplovinMax::HideBanner()
{
    if (ApplovinMax* self = Instance())
    {
        self->_bannerShown = false;
        Sdk::Mediation().HideBanner(ADUnitBanner());
    }
}

bool ApplovinMax::IsBannerShown()
{
    const ApplovinMax* self = Instance();
    return self != nullptr && self->_bannerShown;
}

bool ApplovinMax::IsInterstitialReady()
{
    return Instance() != nullptr && Sdk::Mediation().IsInterstitialReady(ADUnitInterstitial());
}

// An empty unit ID answers false without asking the SDK. ShowRewardedAd makes the same three
// checks before it shows anything.
bool ApplovinMax::IsRewardedAdReady()
{
    const std::string unit = ADUnitRewarded();
    return Instance() != nullptr && !unit.empty() && Sdk::Mediation().IsRewardedAdReady(unit);
}

// The callback runs at once when the slot is disabled, busy or has nothing to show. Otherwise it
// is held until OnInterstitialHidden, OnInterstitialDisplayFailed or OnDestroy takes it. It
// carries no result, so the caller cannot tell a shown ad from a missing one.
void ApplovinMax::ShowInterstitial(const std::string& aPlacementId, std::function<void()> aOnDismissCallback)
{
    // Returns before any tracking, so a disabled slot produces neither request nor no-fill events.
    if (!InterEnabled())
    {
        if (aOnDismissCallback)
            aOnDismissCallback();
        return;
    }
    ApplovinMax* self = Instance();
    // A stored callback means an ad is still unanswered. The check comes before the request event,
    // so a refused call is not counted as a request.
    if (self != nullptr && self->_interstitialInvalidationCallback)
    {
        // The ad on screen keeps its caller; the new one is answered now.
        Flintbox::LogWarning("Interstitial [" + aPlacementId + "] asked for while one is on screen");
        if (aOnDismissCallback)
            aOnDismissCallback();
        return;
    }
    Track<AdRequestEvent>(AdType::Interstitial, aPlacementId);
    const std::string unit = ADUnitInterstitial();
    if (self != nullptr && !unit.empty() && Sdk::Mediation().IsInterstitialReady(unit))
    {
        // A show request may be refused by the caller's callback chain; an empty callback still marks the
        // slot as busy until the ad answers.
        self->_interstitialInvalidationCallback = aOnDismissCallback ? std::move(aOnDismissCallback) : [] {};
        // The callback is already stored at this point, so a notification raised from inside this
        // call would still find it.
        Sdk::Mediation().ShowInterstitial(unit, aPlacementId);
        Track<AdStartEvent>(AdType::Interstitial, aPlacementId);
        // OnInterstitialHidden receives no arguments and reads the placement for its shown event
        // from here.
        self->_lastInterstitialPlacementId = aPlacementId;
        return;
    }
    // Reached when no ad is loaded, but also without a running component or with an empty unit ID.
    // Analytics then sees a request followed by a no-fill for the same placement.
    Track<AdNoFillEvent>(AdType::Interstitial, aPlacementId);
    if (aOnDismissCallback)
        aOnDismissCallback();
}

// The callback gets true only when a reward notification came before the ad was hidden. Disabled,
// busy and no-fill calls get false immediately; a display failure or the component's destruction
// gives false later.
void ApplovinMax::ShowRewardedAd(const std::string& aPlacementId, std::function<void(bool)> aOnCloseCallback)
{
    // Captures the parameter by reference, so it serves only the immediate refusals within this
    // call. On the success path the callback is moved into the component and answered from there.
    const auto answer = [&aOnCloseCallback](bool aSuccess) {
        if (aOnCloseCallback)
            aOnCloseCallback(aSuccess);
    };
    if (!RewardEnabled())
    {
        answer(false);
        return;
    }
    ApplovinMax* self = Instance();
    if (self != nullptr && self->_rewardedInvalidationCallback)
    {
        Flintbox::LogWarning("Rewarded ad [" + aPlacementId + "] asked for while one is on screen");
        answer(false);
        return;
    }
    Track<AdRequestEvent>(AdType::Rewarded, aPlacementId);
    const std::string unit = ADUnitRewarded();
    if (self != nullptr && !unit.empty() && Sdk::Mediation().IsRewardedAdReady(unit))
    {
        // A reward left from an earlier ad must never pay this one.
        self->_reward.reset();
        self->_rewardedInvalidationCallback = aOnCloseCallback ? std::move(aOnCloseCallback) : [](bool) {};
        Sdk::Mediation().ShowRewardedAd(unit, aPlacementId);
        Track<AdStartEvent>(AdType::Rewarded, aPlacementId);
        // Read later by both the reward event and the shown event of this ad.
        self->_lastRewardedPlacementId = aPlacementId;
        return;
    }
    Track<AdNoFillEvent>(AdType::Rewarded, aPlacementId);
    answer(false);
}

// ---- the component ----

void ApplovinMax::Awake()
{
    // The names must stay equal to the strings the load-failed handlers pass to Invoke, since a
    // retry finds its method by name.
    RegisterMessage("LoadInterstitial", [this] { LoadInterstitial(); });
    RegisterMessage("LoadRewardedAd", [this] { LoadRewardedAd(); });
}

void ApplovinMax::Start()
{
    if (Instance() != nullptr)
    {
        // Only this component goes: the object it was added to is the kit's.
        Flintbox::LogWarning("ApplovinMax is already running; the second component removes itself");
        // Makes OnDestroy return early. The duplicate left Start before subscribing or taking any
        // callback, so it has nothing to undo.
        _duplicate = true;
        Destroy(this);
        return;
    }
    // Bidding starts first because the slots, set up after mediation reports back, may request
    // bids straight away.
    InitializeAmazon();
    platform::IMediationSdk& sdk = Sdk::Mediation();
    // Subscribed before InitializeSdk, so the result cannot be missed even if it is raised during
    // that call.
    sdk.OnSdkInitialized.Subscribe(this, [this](const platform::MediationSdkConfiguration& aConfiguration) {
        OnMaxSdkInit(aConfiguration);
    });
    sdk.SetSdkKey(SDKKey());
    sdk.InitializeSdk();
    // Subscribes the reporting handlers with this component as owner. They run beside the
    // component's own handlers for the same notifications.
    ApplovinMaxCallbackListener::Init(this);
    _instance = this;
}

void ApplovinMax::OnDestroy()
{
    if (_duplicate)
        return;
    platform::IMediationSdk& sdk = Sdk::Mediation();
    sdk.OnSdkInitialized.Unsubscribe(this);
    // Callbacks of an ad on screen still get their one answer.
    if (auto callback = std::exchange(_interstitialInvalidationCallback, nullptr))
        callback();
    // A rewarded ad cut short by destruction is answered as not rewarded.
    if (auto callback = std::exchange(_rewardedInvalidationCallback, nullptr))
        callback(false);
}

// An exception from the bidding SDK is logged and swallowed here, so Start still goes on to
// initialize mediation.
void ApplovinMax::InitializeAmazon()
{
    if (!IsAmazonEnabled())
        return;
    try
    {
        platform::IHeaderBiddingSdk& bidding = Sdk::HeaderBidding();
        bidding.Initialize(Amazon().sdkKey);
        if (Tolvaren::debugDevice)
        {
            bidding.EnableLogging(true);
            bidding.EnableTesting(true);
        }
        bidding.SetMediationNetwork("MAX");
        bidding.SetMraidSupportedVersions({"1.0", "2.0", "3.0"});
        bidding.SetMraidPolicyCustom();
    }
    catch (...)
    {
        Flintbox::LogError("Amazon initialization failure", std::current_exception());
    }
}

// On failure the slots are never set up from this notification: nothing subscribes to the ad
// events and no load is requested.
void ApplovinMax::OnMaxSdkInit(const platform::MediationSdkConfiguration& aConfiguration)
{
    if (!aConfiguration.isSuccessfullyInitialized)
    {
        platform::LogError("Flintbox", "MAX SDK initialization failure");
        return;
    }
    Sdk::CrashReporter().SetCustomKey("Country", aConfiguration.countryCode);
    // The ad-info and load reports name the configuration's country.
    FirebaseEventBuilder::SetMediationCountryCode(aConfiguration.countryCode);
    StartRoutine(InitializeSlots());
}

platform::Routine ApplovinMax::InitializeSlots()
{
    // Mediation can answer while the kit is still starting. Slots set up that early would read
    // default flags, and their events would be dropped by Track, so this checks once per frame
    // until the services are published.
    while (!Flintbox::Initialized())
        co_await platform::Wait::NextFrame();
    InitializeBannerAds();
    InitializeInterstitialAds();
    InitializeRewardedAds();
    Flintbox::Log("AD slots initialized " + Seconds1(platform::Time::realtimeSinceStartup()));
}

void ApplovinMax::CreateMaxBannerAd()
{
    platform::IMediationSdk& sdk = Sdk::Mediation();
    const std::string unit = ADUnitBanner();
    sdk.CreateBanner(unit, platform::BannerPosition::BottomCenter);
    sdk.SetBannerBackgroundColor(unit, platform::Color::clear());
}

void ApplovinMax::InitializeBannerAds()
{
    if (!BannerEnabled())
    {
        Flintbox::LogWarning("AD Banner slot disabled");
        return;
    }
    const AmazonSettings& amazon = Amazon();
    std::string slot = amazon.bannerMobile;
    int width = 320;
    int height = 50;
    // The large format needs both a tablet and a configured tablet slot. A tablet without one asks
    // for the mobile slot at 320 by 50; with one it asks for the tablet slot at 728 by 90.
    if (Sdk::Mediation().IsTablet() && !amazon.bannerTablet.empty())
    {
        slot = amazon.bannerTablet;
        width = 728;
        height = 90;
    }
    // Without bidding or a slot ID the banner is created directly, with no extra parameter
    // attached.
    if (!IsAmazonEnabled() || slot.empty())
    {
        CreateMaxBannerAd();
        return;
    }
    try
    {
        // Both callbacks capture nothing and use only static calls, so an answer arriving after
        // the component is gone does not touch it. Success and failure both end by creating the
        // banner.
        Sdk::HeaderBidding().RequestBanner(
            slot, width, height,
            [](const platform::BidResponse& aBid) {
                Flintbox::Log("APS Banner success [" + aBid.pricePoint + "]");
                // Set before the banner is created, so the bid is already attached when the unit
                // first requests an ad.
                Sdk::Mediation().SetBannerLocalExtraParameter(ADUnitBanner(), AmazonAdResponseKey, aBid.response);
                CreateMaxBannerAd();
            },
            [](const platform::BidError& aError) {
                Flintbox::LogWarning("APS Banner failed [" + std::to_string(aError.code) + ":" + aError.message + "]");
                Sdk::Mediation().SetBannerLocalExtraParameter(ADUnitBanner(), AmazonAdErrorKey, aError.error);
                CreateMaxBannerAd();
            });
    }
    catch (...)
    {
        Flintbox::LogError("APS Banner request failure", std::current_exception());
    }
}

void ApplovinMax::InitializeInterstitialAds()
{
    if (!InterEnabled())
    {
        Flintbox::LogWarning("AD Interstitial slot disabled");
        return;
    }
    platform::IMediationSdk& sdk = Sdk::Mediation();
    // Subscribed before the first load so that its outcome is seen. These handlers also keep the
    // slot supplied: hidden and display-failed load the next ad at once, load-failed schedules a
    // retry.
    sdk.OnInterstitialLoaded.Subscribe(this, [this](const std::string&, const platform::MediationAdInfo&) {
        OnInterstitialLoaded();
    });
    sdk.OnInterstitialLoadFailed.Subscribe(this, [this](const std::string&, const platform::MediationErrorInfo&) {
        OnInterstitialLoadFailed();
    });
    sdk.OnInterstitialDisplayFailed.Subscribe(
        this, [this](const std::string&, const platform::MediationErrorInfo&, const platform::MediationAdInfo&) {
            OnInterstitialDisplayFailed();
        });
    sdk.OnInterstitialHidden.Subscribe(this, [this](const std::string&, const platform::MediationAdInfo&) {
        OnInterstitialHidden();
    });

    // One flag picks both the slot ID and the kind of bid request; the two must agree, because
    // PreBidThenLoad asks for video or static according to it.
    const bool video = Slots().amazonVideoInterstitialEnabled;
    const std::string slot = video ? Amazon().interstitialVideo : Amazon().interstitialStatic;
    if (!IsAmazonEnabled() || slot.empty())
    {
        LoadInterstitial();
        return;
    }
    PreBidThenLoad(video ? "APS Video Interstitial" : "APS Static Interstitial", video, slot,
                   &platform::IMediationSdk::SetInterstitialLocalExtraParameter, &ADUnitInterstitial,
                   &ApplovinMax::LoadInterstitial, "APS Interstitial request failure");
}

void ApplovinMax::InitializeRewardedAds()
{
    if (!RewardEnabled())
    {
        Flintbox::LogWarning("AD Rewarded slot disabled");
        return;
    }
    platform::IMediationSdk& sdk = Sdk::Mediation();
    sdk.OnRewardedLoaded.Subscribe(this, [this](const std::string&, const platform::MediationAdInfo&) {
        OnRewardedLoaded();
    });
    sdk.OnRewardedLoadFailed.Subscribe(this, [this](const std::string&, const platform::MediationErrorInfo&) {
        OnRewardedLoadFailed();
    });
    sdk.OnRewardedDisplayFailed.Subscribe(
        this, [this](const std::string&, const platform::MediationErrorInfo&, const platform::MediationAdInfo&) {
            OnRewardedDisplayFailed();
        });
    sdk.OnRewardedHidden.Subscribe(this, [this](const std::string&, const platform::MediationAdInfo&) {
        OnRewardedHidden();
    });
    // Unlike the other handlers, this one passes its arguments on, because the reward must be
    // stored and the unit and ad info are reported with it.
    sdk.OnRewardedReceivedReward.Subscribe(
        this, [this](const std::string& aUnit, const platform::MediationReward& aReward,
                     const platform::MediationAdInfo& aInfo) { OnRewardedReceivedReward(aUnit, aReward, aInfo); });

    const std::string slot = Amazon().rewarded;
    if (!IsAmazonEnabled() || slot.empty())
    {
        LoadRewardedAd();
        return;
    }
    // Rewarded bids are always requested as video, hence the fixed true.
    PreBidThenLoad("APS Rewarded", true, slot, &platform::IMediationSdk::SetRewardedAdLocalExtraParameter,
                   &ADUnitRewarded, &ApplovinMax::LoadRewardedAd, "APS Rewarded request failure");
}

// Shared by the interstitial and rewarded slots; the pointers supply what differs: the setter for
// the extra parameter, the getter for the unit ID and the load method. The unit ID is read when
// the bid answers, not when it is requested. aRequestFailure is used only for an exception thrown
// by the request itself.
void ApplovinMax::PreBidThenLoad(const std::string& aKind, bool aVideo, const std::string& aSlot, SetExtra aSetExtra,
                                 std::string (*aUnit)(), void (ApplovinMax::*aLoad)(), const char* aRequestFailure)
{
    // Whatever the bid's outcome the unit loads, with the response or the error attached.
    const platform::Ref<ApplovinMax> self(this);
    // The callbacks outlive this call, so they copy what they need and reach the component through
    // a Ref. If it is gone when the bid arrives, the parameter is still set but nothing is loaded.
    auto onSuccess = [self, aKind, aSetExtra, aUnit, aLoad](const platform::BidResponse& aBid) {
        Flintbox::Log(aKind + " success [" + aBid.pricePoint + "]");
        (Sdk::Mediation().*aSetExtra)(aUnit(), AmazonAdResponseKey, aBid.response);
        // The load must follow the parameter call above, or this request would go out without the
        // bid.
        if (ApplovinMax* slots = self.Get())
            (slots->*aLoad)();
    };
    auto onFailure = [self, aKind, aSetExtra, aUnit, aLoad](const platform::BidError& aError) {
        Flintbox::LogWarning(aKind + " failed [" + std::to_string(aError.code) + ":" + aError.message + "]");
        (Sdk::Mediation().*aSetExtra)(aUnit(), AmazonAdErrorKey, aError.error);
        if (ApplovinMax* slots = self.Get())
            (slots->*aLoad)();
    };
    try
    {
        if (aVideo)
            Sdk::HeaderBidding().RequestVideo(aSlot, AmazonVideoWidth, AmazonVideoHeight, onSuccess, onFailure);
        else
            Sdk::HeaderBidding().RequestStaticInterstitial(aSlot, onSuccess, onFailure);
    }
    catch (...)
    {
        Flintbox::LogError(aRequestFailure, std::current_exception());
    }
}

void ApplovinMax::LoadInterstitial() { Sdk::Mediation().LoadInterstitial(ADUnitInterstitial()); }

// The flag is read again at each load, so a retry scheduled earlier does nothing if the slot is
// disabled by the time it runs.
void ApplovinMax::LoadRewardedAd()
{
    if (RewardEnabled())
        Sdk::Mediation().LoadRewardedAd(ADUnitRewarded());
}

// ---- notifications ----

void ApplovinMax::OnInterstitialLoaded() { _interstitialRetryCount = 0; }

// The count goes up before the delay is computed, so the first failure waits 2 s, the second 4 s
// and the third 8 s, up to the cap. A successful load sets the count back to 0.
void ApplovinMax::OnInterstitialLoadFailed()
{
    // Stops at the maximum instead of overflowing, which would be undefined for a signed integer.
    if (_interstitialRetryCount < std::numeric_limits<int32_t>::max())
        ++_interstitialRetryCount;
    Invoke("LoadInterstitial", RetryDelaySeconds(_interstitialRetryCount));
}

void ApplovinMax::OnInterstitialHidden()
{
    Track<AdShownEvent>(AdType::Interstitial, _lastInterstitialPlacementId, true);
    LoadInterstitial();
    // The field is emptied before the callback runs, so a callback that asks for another
    // interstitial is not refused as busy.
    if (auto callback = std::exchange(_interstitialInvalidationCallback, nullptr))
        callback();
}

// Answers the caller just as a hidden ad would, but sends no shown event; the start event has
// already been tracked by then.
void ApplovinMax::OnInterstitialDisplayFailed()
{
    LoadInterstitial();
    if (auto callback = std::exchange(_interstitialInvalidationCallback, nullptr))
        callback();
}

void ApplovinMax::OnRewardedLoaded() { _rewardedRetryCount = 0; }

void ApplovinMax::OnRewardedLoadFailed()
{
    // Same saturating count as for interstitials, kept separately so that failures of one format
    // do not slow the other.
    if (_rewardedRetryCount < std::numeric_limits<int32_t>::max())
        ++_rewardedRetryCount;
    Invoke("LoadRewardedAd", RetryDelaySeconds(_rewardedRetryCount));
}

// Only remembers the reward; the caller is told when the ad is hidden. The event is sent from here
// because this is where the unit ID and ad info are at hand.
void ApplovinMax::OnRewardedReceivedReward(const std::string& aAdUnitId, const platform::MediationReward& aReward,
                                           const platform::MediationAdInfo& aAdInfo)
{
    Track<AdRewardReceivedEvent>(AdType::Rewarded, _lastRewardedPlacementId, aAdUnitId, aAdInfo);
    _reward = aReward;
}

void ApplovinMax::OnRewardedHidden()
{
    // The stored reward is the whole verdict: reward then hidden gives true, hidden alone gives
    // false. The shown event carries the same value.
    const bool success = _reward.has_value();
    Track<AdShownEvent>(AdType::Rewarded, _lastRewardedPlacementId, success);
    // The callback is taken out and the reward cleared before the caller is answered. A callback
    // that starts another ad thus finds the slot free, and no later line here wipes the state it
    // sets.
    auto callback = std::exchange(_rewardedInvalidationCallback, nullptr);
    _reward.reset();
    if (callback)
        callback(success);
    LoadRewardedAd();
}

void ApplovinMax::OnRewardedDisplayFailed()
{
    // Clears any reward first, so a failed display cannot leave one behind; the caller gets false.
    _reward.reset();
    LoadRewardedAd();
    if (auto callback = std::exchange(_rewardedInvalidationCallback, nullptr))
        callback(false);
}

// ---- revenue and load reports ----

void ApplovinMaxCallbackListener::Init(const platform::Object* aOwner)
{
    platform::IMediationSdk& sdk = Sdk::Mediation();
    // Each of these three factories binds an ad type and returns a handler, so the four ad formats
    // share one body per kind of report. The type is captured by value because the handlers
    // outlive Init.
    const auto revenue = [](AdType aType) {
        return [aType](const std::string& aUnit, const platform::MediationAdInfo& aInfo) {
            // Zero is rejected along with negative amounts: a revenue of 0 logs "Illegal revenue
            // [0]" and sends no event.
            if (aInfo.revenue <= 0.0)
            {
                char text[64];
                std::snprintf(text, sizeof text, "%g", aInfo.revenue);
                Flintbox::LogWarning(std::string("Illegal revenue [") + text + "]");
                return;
            }
            Track<AdRevenuePaidEvent>(aType, aUnit, aInfo);
        };
    };
    const auto loaded = [](AdType aType) {
        return [aType](const std::string& aUnit, const platform::MediationAdInfo& aInfo) {
            Track<AdLoadedEvent>(aType, aUnit, aInfo);
        };
    };
    const auto failed = [](AdType aType) {
        return [aType](const std::string& aUnit, const platform::MediationErrorInfo& aError) {
            Track<AdLoadFailedEvent>(aType, aUnit, aError);
        };
    };
    sdk.OnInterstitialRevenuePaid.Subscribe(aOwner, revenue(AdType::Interstitial));
    sdk.OnInterstitialLoaded.Subscribe(aOwner, loaded(AdType::Interstitial));
    sdk.OnInterstitialLoadFailed.Subscribe(aOwner, failed(AdType::Interstitial));
    sdk.OnRewardedRevenuePaid.Subscribe(aOwner, revenue(AdType::Rewarded));
    sdk.OnRewardedLoaded.Subscribe(aOwner, loaded(AdType::Rewarded));
    sdk.OnRewardedLoadFailed.Subscribe(aOwner, failed(AdType::Rewarded));
    sdk.OnBannerRevenuePaid.Subscribe(aOwner, revenue(AdType::Banner));
    sdk.OnBannerLoaded.Subscribe(aOwner, loaded(AdType::Banner));
    sdk.OnBannerLoadFailed.Subscribe(aOwner, failed(AdType::Banner));
    sdk.OnMRecRevenuePaid.Subscribe(aOwner, revenue(AdType::MRec));
    sdk.OnMRecLoaded.Subscribe(aOwner, loaded(AdType::MRec));
    sdk.OnMRecLoadFailed.Subscribe(aOwner, failed(AdType::MRec));
}
