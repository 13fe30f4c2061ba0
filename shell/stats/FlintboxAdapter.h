// FlintboxAdapter: the facade's one adapter, onto the publisher kit's analytics.
//
// Ready once Flintbox::Initialized(). Of the facade's events only "level_start", "level_complete" and
// "level_fail" reach the kit, as LevelStartEvent, LevelCompleteEvent and LevelFailEvent (no progress) with
// the level from the "level_num" property (0 when absent or not a number); every other event is dropped
// without a trace. Main thread only.
#pragma once

#include "shell/stats/StatsTypes.h"

class FlintboxAdapter : public IAdapter, public ITracker
{
public:
    AdapterId Id() const override { return AdapterId::Flintbox; }
    bool IsReady() const override;
    // The kit's session serial number; 0 before the kit is ready.
    int64_t SessionId() const override;
    std::string DeviceId() const override;
    void Initialize() override {}

    void Track(const std::string& aId) override;
    void Track(const std::string& aId, const std::string& aName, const std::string& aValue) override;
    void Track(const std::string& aId, const StatsProperties& aProperties) override;

    // The value of the first pair whose key equals aTargetKey, else aDefaultValue.
    static std::string FindStringProperty(const StatsProperties& aProperties, const std::string& aTargetKey,
                                          const std::string& aDefaultValue);
    // The first such value read as a decimal integer; aDefaultValue when absent or not a number.
    static int FindIntProperty(const StatsProperties& aProperties, const std::string& aTargetKey, int aDefaultValue);
};
