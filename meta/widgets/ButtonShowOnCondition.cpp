/*
 * Each check applies the debug flag or the ad kit's answer and then schedules the next one, so the
 * polling is a chain of single delays. OnEnable starts the chain, and it goes on while the
 * component stays active and enabled.
 */
#include "meta/widgets/ButtonShowOnCondition.h"

#include "meta/widgets/AdReadiness.h"
#include "shell/timing/Delay.h"

#include <platform/data/FieldVisitor.h>

void ButtonShowOnCondition::OnEnable()
{
    // Without an image no polling starts here, even if ObjectsShowHide is filled.
    if (imageButton.Get() != nullptr)
        SetTestRewardReady();
}

void ButtonShowOnCondition::SetTestRewardReady()
{
    StopAllRoutines(); // at most one poll pending
    if (imageButton.Get() == nullptr)
        return;
    if (UseDebugCheck)
        Show(DebugRewardIsReady);
    else if (auto ready = AdReadiness::RewardedAdReady())
        Show(*ready);
    // Tested after Show, which can deactivate this very object through ObjectsShowHide; no delay
    // is then started on an inactive host.
    if (isActiveAndEnabled())
        Delay::Second(*this, DelaySecond, [this] { SetTestRewardReady(); });
}

void ButtonShowOnCondition::Show(bool aIsShow)
{
    for (auto& object : ObjectsShowHide)
        if (platform::GameObject* go = object.Get())
            go->SetActive(aIsShow);
    if (platform::Image* image = imageButton.Get())
        image->SetEnabled(aIsShow);
}

void ButtonShowOnCondition::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("DelaySecond", DelaySecond);
    aVisitor.Field("imageButton", imageButton);
    aVisitor.Field("ObjectsShowHide", ObjectsShowHide);
    aVisitor.Field("UseDebugCheck", UseDebugCheck);
    aVisitor.Field("DebugRewardIsReady", DebugRewardIsReady);
}
