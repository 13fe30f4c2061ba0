// ButtonShowOnCondition: shows a rewarded-ad button (its image and a set of objects) only while an ad is
// ready, polling every DelaySecond of game time while the object is enabled. Before the publisher kit is
// ready the button keeps whatever state it had.
#pragma once

#include <platform/core/Behaviour.h>
#include <platform/core/GameObject.h>
#include <platform/core/Ref.h>
#include <platform/ui/Graphic.h>

#include <vector>

class ButtonShowOnCondition : public platform::Behaviour
{
public:
    float DelaySecond = 1.0f;
    platform::Ref<platform::Image> imageButton;
    std::vector<platform::Ref<platform::GameObject>> ObjectsShowHide;
    bool UseDebugCheck = false;
    bool DebugRewardIsReady = false;

    void SetTestRewardReady();
    void Show(bool aIsShow);

    void OnEnable() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;
};
