// The data service, the user-acquisition service and the app-store service.
#pragma once

#include "publisher_kit/KitServices.h"

#include <functional>
#include <optional>
#include <string>

struct DataKeys
{
    static constexpr const char* InitialVersion = "game.initial_version";
    static constexpr const char* SessionNumber = "game.session_number";
};

// Four values fixed at construction; the configuration members read the publisher client's current
// record at each call.
class DataService : public IDataService
{
public:
    DataService();

    const std::string& InitialConfigVersion() const override { return _initialConfigVersion; }
    const std::string& CurrentConfigVersion() const override { return _currentConfigVersion; }
    int32_t SessionSerialNumber() const override { return _sessionSerialNumber; }
    bool IsFirstGameStart() const override { return _isFirstGameStart; }
    const ::AdConfig& AdConfig() const override;
    const FlintboxConfig& GameConfig() const override;
    const std::vector<CpaEvent>& CpaEvents() const override;
    const ::SessionTracking& SessionTracking() const override;
    const ::AnrWatchdogConfig& AnrWatchdogConfig() const override;
    const ::CmpConfig& CmpConfig() const override;

    // Takes the next session serial number (stored and flushed) and keeps it.
    int32_t GenerateNextSessionSerialNumber();

private:
    static int32_t NextSessionSerialNumber();

    std::string _initialConfigVersion;
    std::string _currentConfigVersion;
    int32_t _sessionSerialNumber = 0;
    bool _isFirstGameStart = false;
};

// Classifies the install's attribution campaign by markers in its upper-cased name.
class UAService : public IUAService
{
public:
    // Answers the current attribution's campaign name, or nothing when there is no attribution.
    using CampaignSource = std::function<std::optional<std::string>()>;
    explicit UAService(CampaignSource aSource) : _source(std::move(aSource)) {}

    CampaignType GetCampaignType() override;
    static CampaignType Classify(const std::optional<std::string>& aCampaignName);

private:
    CampaignSource _source;
};
