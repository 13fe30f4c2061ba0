/*
 * Switches the button's object first and then starts or stops its tester's polling; with no tester
 * set, only the object changes.
 */
#include "meta/win/SkipSystem.h"

#include <platform/core/GameObject.h>
#include <platform/data/FieldVisitor.h>

void SkipSystem::Show(bool aIsShow)
{
    gameObject().SetActive(aIsShow);
    RewardReadyTester* tester = Tester.Get();
    if (tester == nullptr)
        return;
    if (aIsShow)
        tester->SetTestRewardReady();
    else
        tester->StopAllRoutines();
}

void SkipSystem::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("RewardReadyTester", Tester);
}
