/*
 * One check sets the objects' visibility and schedules the next, so polling is a chain of delays
 * on this component. StartTest and Show(true) enter the chain, and StopTest and Show(false) break
 * it.
 */
#include "meta/widgets/RewardReadyTester.h"

#include "meta/widgets/AdReadiness.h"
#include "shell/timing/Delay.h"

#include <platform/data/FieldVisitor.h>

void RewardReadyTester::SetTestRewardReady()
{
    StopAllRoutines();
    // A check already pending when StopWorking(true) is called still fires, but ends here without
    // touching the objects or scheduling another.
    if (_isStopWorking)
        return;
    if (UseDebugCheck)
        ShowElements(DebugRewardIsReady);
    else if (auto ready = AdReadiness::RewardedAdReady())
        ShowElements(*ready);
    if (gameObject().activeInHierarchy())
        Delay::Second(*this, DelaySecond, [this] { SetTestRewardReady(); }, true);
}

void RewardReadyTester::Show(bool aShow)
{
    if (aShow)
    {
        // Activated before the test, because the next check is scheduled only on an object active
        // in the hierarchy.
        gameObject().SetActive(true);
        StartTest();
    }
    else
    {
        StopTest();
        gameObject().SetActive(false);
    }
}

void RewardReadyTester::StopWorking(bool aIsStop)
{
    // Clearing the flag starts no check by itself.
    _isStopWorking = aIsStop;
    if (aIsStop)
        ShowElements(true);
}

void RewardReadyTester::ShowElements(bool aShow)
{
    for (auto& object : ObjectsShowHide)
        if (platform::GameObject* go = object.Get())
            go->SetActive(aShow);
}

void RewardReadyTester::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("DelaySecond", DelaySecond);
    aVisitor.Field("ObjectsShowHide", ObjectsShowHide);
    aVisitor.Field("UseDebugCheck", UseDebugCheck);
    aVisitor.Field("DebugRewardIsReady", DebugRewardIsReady);
}
