/*
 * Switches the three-keys button between hidden, free and ad mode, either setting its visibility
 * directly or handing it to the ad-ready tester.
 */
#include "meta/popups/Get3KeysSystem.h"

#include "meta/widgets/RewardReadyTester.h"

#include <platform/core/GameObject.h>
#include <platform/data/FieldVisitor.h>

void Get3KeysSystem::Show(bool aShow, bool aAdMode)
{
    IsAdMode = aAdMode;
    _shown = aShow;
    if (platform::GameObject* go = AdImage.Get())
        go->SetActive(aAdMode);
    ::RewardReadyTester* tester = RewardReadyTester.Get();
    platform::GameObject* button = ButtonGet3Keys.Get();
    if (aShow && aAdMode && tester)
    {
        // Returns without touching the button; an ad offer without a tester falls through and is
        // shown directly.
        tester->StartTest();
        return;
    }
    // Stopped first, so the tester no longer governs the button set below.
    if (tester)
        tester->StopTest();
    if (button)
        button->SetActive(aShow);
}

// Reports the last request, not whether the button is visible right now.
bool Get3KeysSystem::Shown() const
{
    return _shown;
}

void Get3KeysSystem::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("RewardReadyTester", RewardReadyTester);
    aVisitor.Field("ButtonGet3Keys", ButtonGet3Keys);
    aVisitor.Field("AdImage", AdImage);
}
