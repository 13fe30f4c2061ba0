/*
 * Loads the kit's settings from JSON text and lets environment variables replace a few of them.
 * FromJson begins with default settings and copies in the values whose key and type fit, going
 * down nested objects with Child and filling one block per store or platform with ReadPlatform.
 * ApplyEnvironment works on an existing object, so it has to run on the result of FromJson for its
 * values to win.
 */
#include "publisher_kit/FlintboxSettings.h"

#include <platform/core/Log.h>

#include <nlohmann/json.hpp>

#include <cstdlib>

namespace
{
using Json = nlohmann::json;

// Leaves aOut untouched when the key is absent or holds another type, so the default set by the
// caller's struct survives.
void Read(const Json& j, const char* aKey, std::string& aOut)
{
    const auto it = j.find(aKey);
    if (it != j.end() && it->is_string())
    {
        aOut = it->get<std::string>();
    }
}

void Read(const Json& j, const char* aKey, bool& aOut)
{
    const auto it = j.find(aKey);
    if (it != j.end() && it->is_boolean())
    {
        aOut = it->get<bool>();
    }
}

// Returns a reference, so the fallback has to be static to outlive the call. A missing or mistyped
// section reads as an empty object, and nested reads need no checks of their own.
const Json& Child(const Json& j, const char* aKey)
{
    static const Json empty = Json::object();
    const auto it = j.find(aKey);
    return it != j.end() && it->is_object() ? *it : empty;
}

FlintboxPlatformSettings ReadPlatform(const Json& j)
{
    FlintboxPlatformSettings s;
    Read(j, "tolvarenGameId", s.tolvarenGameId);
    Read(j, "adjustAppToken", s.adjustAppToken);
    const Json& applovin = Child(j, "applovin");
    Read(applovin, "sdkKey", s.applovin.sdkKey);
    Read(applovin, "adUnitBanner", s.applovin.adUnitBanner);
    Read(applovin, "adUnitInterstitial", s.applovin.adUnitInterstitial);
    Read(applovin, "adUnitRewarded", s.applovin.adUnitRewarded);
    const Json& amazon = Child(j, "amazon");
    Read(amazon, "sdkKey", s.amazon.sdkKey);
    Read(amazon, "bannerMobile", s.amazon.bannerMobile);
    Read(amazon, "bannerTablet", s.amazon.bannerTablet);
    Read(amazon, "interstitialStatic", s.amazon.interstitialStatic);
    Read(amazon, "interstitialVideo", s.amazon.interstitialVideo);
    Read(amazon, "rewarded", s.amazon.rewarded);
    return s;
}

// A variable that is set but empty counts as unset and cannot blank out a configured value.
void Override(std::string& aField, const char* aVariable)
{
    if (const char* value = std::getenv(aVariable); value != nullptr && *value != '\0')
    {
        aField = value;
    }
}
} // namespace

FlintboxSettings FlintboxSettings::FromJson(const std::string& aText, const std::string& aWhere)
{
    FlintboxSettings settings;
    if (aText.empty())
    {
        platform::Log(platform::LogLevel::Error, aWhere, "settings resource is missing; using defaults");
        return settings;
    }
    // With exceptions turned off, malformed text gives a discarded value, which fails the object
    // test below just as an array or a number does.
    const Json j = Json::parse(aText, nullptr, false);
    if (!j.is_object())
    {
        platform::Log(platform::LogLevel::Error, aWhere, "settings resource is not a JSON object; using defaults");
        return settings;
    }
    Read(j, "iap", settings.iap);
    const Json& android = Child(j, "android");
    if (const auto market = android.find("appMarket"); market != android.end() && market->is_number_integer())
    {
        settings.android.appMarket = static_cast<AndroidAppMarket>(market->get<int>());
    }
    settings.android.googlePlay = ReadPlatform(Child(android, "googlePlay"));
    settings.android.amazonStore = ReadPlatform(Child(android, "amazonStore"));
    settings.ios = ReadPlatform(Child(j, "ios"));
    Read(j, "configServiceUrl", settings.configServiceUrl);
    Read(j, "appToken", settings.appToken);
    return settings;
}

void FlintboxSettings::ApplyEnvironment()
{
    Override(configServiceUrl, "FLINTBOX_CONFIG_URL");
    Override(appToken, "FLINTBOX_APP_TOKEN");
    Override(android.googlePlay.tolvarenGameId, "FLINTBOX_GAME_ID");
    Override(android.googlePlay.adjustAppToken, "FLINTBOX_ADJUST_APP_TOKEN");
}
