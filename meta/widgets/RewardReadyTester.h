// RewardReadyTester: keeps the parts of a watch-an-ad button visible only while a rewarded ad can be shown,
// checking once at once and then every DelaySecond of real time (so it also polls under a modal popup at
// time scale 0). At most one check is pending; the polling ends with the object.
#pragma once

#include <platform/core/Behaviour.h>
#include <platform/core/GameObject.h>
#include <platform/core/Ref.h>

#include <vector>

class RewardReadyTester : public platform::Behaviour
{
public:
    float DelaySecond = 1.0f;
    std::vector<platform::Ref<platform::GameObject>> ObjectsShowHide;
    bool UseDebugCheck = false;
    bool DebugRewardIsReady = false;

    void StartTest() { SetTestRewardReady(); }
    void StopTest() { StopAllRoutines(); }
    void SetTestRewardReady();
    void Show(bool aShow);
    void StopWorking(bool aIsStop);
    void ShowElements(bool aShow);

    bool IsPolling() const { return RunningRoutineCount() > 0; }

    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    bool _isStopWorking = false;
};
