/*
 * Keeps install and session facts in the player preferences, exposes sections of the remote
 * configuration and sorts campaign names into types. Constructing DataService has lasting effects:
 * it records the configuration version on a first start and advances the stored session number.
 * The configuration getters return references into Tolvaren's shared object, not copies.
 */
#include "publisher_kit/DataService.h"

#include "publisher_kit/Tolvaren.h"
#include "publisher_kit/TolvarenRemoteConfig.h"

#include <platform/prefs/PlayerPrefs.h>

#include <algorithm>
#include <cctype>
#include <limits>

using platform::PlayerPrefs;

DataService::DataService()
{
    // A missing key marks the first start. It must be read before the branch below writes that
    // key.
    _isFirstGameStart = !PlayerPrefs::HasKey(DataKeys::InitialVersion);
    if (_isFirstGameStart)
    {
        PlayerPrefs::SetString(DataKeys::InitialVersion, TolvarenRemoteConfig::version);
        PlayerPrefs::Save();
        _initialConfigVersion = TolvarenRemoteConfig::version;
    }
    else
    {
        _initialConfigVersion = PlayerPrefs::GetString(DataKeys::InitialVersion);
    }
    _currentConfigVersion = TolvarenRemoteConfig::version;
    _sessionSerialNumber = NextSessionSerialNumber();
}

int32_t DataService::NextSessionSerialNumber()
{
    const int32_t last = PlayerPrefs::GetInt(DataKeys::SessionNumber, 0);
    // With nothing stored the first session is 1; a stored 7 gives 8. The maximum stays put
    // instead of overflowing.
    const int32_t next = last == std::numeric_limits<int32_t>::max() ? last : last + 1;
    PlayerPrefs::SetInt(DataKeys::SessionNumber, next);
    PlayerPrefs::Save();
    return next;
}

int32_t DataService::GenerateNextSessionSerialNumber()
{
    _sessionSerialNumber = NextSessionSerialNumber();
    return _sessionSerialNumber;
}

const AdConfig& DataService::AdConfig() const { return Tolvaren::remoteConfig.adConfig; }
const FlintboxConfig& DataService::GameConfig() const { return Tolvaren::remoteConfig; }
const std::vector<CpaEvent>& DataService::CpaEvents() const { return Tolvaren::remoteConfig.cpaEvents; }
const SessionTracking& DataService::SessionTracking() const { return Tolvaren::remoteConfig.sessionTracking; }
const AnrWatchdogConfig& DataService::AnrWatchdogConfig() const { return Tolvaren::remoteConfig.anrWatchdog; }
const CmpConfig& DataService::CmpConfig() const { return Tolvaren::remoteConfig.cmp; }

const char* ToString(CampaignType aType)
{
    switch (aType)
    {
    case CampaignType::CPI_CPM: return "CPI_CPM";
    case CampaignType::AD_ROAS: return "AD_ROAS";
    case CampaignType::IAP: return "IAP";
    case CampaignType::BLENDED: return "BLENDED";
    case CampaignType::CPA_CPE: return "CPA_CPE";
    case CampaignType::Unknown: return "Unknown";
    case CampaignType::Organic: return "Organic";
    }
    return "Unknown";
}

CampaignType UAService::GetCampaignType() { return Classify(_source ? _source() : std::nullopt); }

// No name means Organic, an unrecognized one Unknown. Markers need both underscores and the first
// match wins: "x_ad_roas_us" becomes "X_AD_ROAS_US" and gives AD_ROAS, "x_iap" gives Unknown, and
// "x_cpi_iap_y" gives CPI_CPM.
CampaignType UAService::Classify(const std::optional<std::string>& aCampaignName)
{
    if (!aCampaignName || aCampaignName->empty())
    {
        return CampaignType::Organic;
    }
    std::string name = *aCampaignName;
    // Taking unsigned char matters: toupper is undefined for negative values other than EOF, which
    // plain char can produce for non-ASCII bytes.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
    const auto has = [&](const char* marker) { return name.find(marker) != std::string::npos; };
    if (has("_CPI_") || has("_CPM_"))
    {
        return CampaignType::CPI_CPM;
    }
    if (has("_AD_ROAS_"))
    {
        return CampaignType::AD_ROAS;
    }
    if (has("_IAP_"))
    {
        return CampaignType::IAP;
    }
    if (has("_BLD_ROAS_"))
    {
        return CampaignType::BLENDED;
    }
    if (has("_CPA_") || has("_CPE_"))
    {
        return CampaignType::CPA_CPE;
    }
    return CampaignType::Unknown;
}
