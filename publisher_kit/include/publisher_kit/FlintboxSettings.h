// The kit's settings, a build resource ("Flintbox/Settings", JSON under content/resources/).
//
// Secrets (the bearer token, the attribution app token, SDK keys) live here and may be overridden from
// the environment; they are never written to a log.
#pragma once

#include <string>

struct ApplovinSettings
{
    std::string sdkKey;
    std::string adUnitBanner;
    std::string adUnitInterstitial;
    std::string adUnitRewarded;
};

struct AmazonSettings
{
    std::string sdkKey; // empty switches header bidding off
    std::string bannerMobile;
    std::string bannerTablet;
    std::string interstitialStatic;
    std::string interstitialVideo;
    std::string rewarded;
};

struct FlintboxPlatformSettings
{
    std::string tolvarenGameId;
    std::string adjustAppToken;
    ApplovinSettings applovin;
    AmazonSettings amazon;
};

enum class AndroidAppMarket : int
{
    GooglePlay = 0,
    AmazonAppstore = 1,
};

struct AndroidSettings
{
    AndroidAppMarket appMarket = AndroidAppMarket::GooglePlay;
    FlintboxPlatformSettings googlePlay;
    FlintboxPlatformSettings amazonStore;
};

struct FlintboxSettings
{
    static constexpr const char* FlintboxIAP = "FLINTBOX_IAP";
    static constexpr const char* AndroidGooglePlay = "ANDROID_GOOGLE_PLAY";
    static constexpr const char* AndroidAmazonAppstore = "ANDROID_AMAZON_APPSTORE";

    bool iap = false;
    AndroidSettings android;
    FlintboxPlatformSettings ios;

    // Where the publisher's configuration service answers, and the bearer token it wants.
    std::string configServiceUrl;
    std::string appToken;

    // Reads the settings resource text; a missing or malformed text yields the defaults with an error
    // logged. Environment overrides: FLINTBOX_CONFIG_URL, FLINTBOX_APP_TOKEN, FLINTBOX_GAME_ID,
    // FLINTBOX_ADJUST_APP_TOKEN.
    static FlintboxSettings FromJson(const std::string& aText, const std::string& aWhere);
    void ApplyEnvironment();
};
