// The publisher kit's data service with a configuration the test owns, for every test that marks the kit
// ready without a remote configuration (the shell's, HUD and win-screen fixtures, the actors' remote
// configuration test).
#pragma once

#include <publisher_kit/KitServices.h>

#include <string>
#include <vector>

// The kit's data service with a configuration the test owns.
class FakeDataService : public IDataService
{
public:
    FlintboxConfig config;

    const std::string& InitialConfigVersion() const override { return _version; }
    const std::string& CurrentConfigVersion() const override { return _version; }
    int32_t SessionSerialNumber() const override { return 1; }
    bool IsFirstGameStart() const override { return false; }
    const ::AdConfig& AdConfig() const override { return _ads; }
    const FlintboxConfig& GameConfig() const override { return config; }
    const std::vector<CpaEvent>& CpaEvents() const override { return _cpa; }
    const ::SessionTracking& SessionTracking() const override { return _session; }
    const ::AnrWatchdogConfig& AnrWatchdogConfig() const override { return _anr; }
    const ::CmpConfig& CmpConfig() const override { return _cmp; }

private:
    std::string _version = "test";
    ::AdConfig _ads;
    std::vector<CpaEvent> _cpa;
    ::SessionTracking _session;
    ::AnrWatchdogConfig _anr;
    ::CmpConfig _cmp;
};

