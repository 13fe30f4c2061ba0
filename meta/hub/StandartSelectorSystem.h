// StandartSelectorSystem: the hub's level road tab. The icons under IconsParent before CurrentIcon show
// the coming levels (closed), the ones after it the levels played (passed, counting down, an empty slot
// at 0, hidden below); the play button works once per show.
#pragma once

#include "meta/hub/IconStandartLevel.h"
#include "meta/widgets/ISwitchButton.h"

#include <platform/core/Behaviour.h>
#include <platform/core/Event.h>
#include <platform/core/Ref.h>
#include <platform/tween/Ease.h>
#include <platform/ui/RectTransform.h>

#include <functional>

class StandartSelectorSystem : public platform::Behaviour, public ISystemUI
{
public:
    platform::Event<> EvenPlayButtonClicked;
    platform::Ref<platform::RectTransform> IconsParent;
    platform::Ref<IconStandartLevel> CurrentIcon;
    platform::Ref<platform::Transform> ScrollRect;
    platform::Ease EaseScaleEffect = platform::Ease::OutElastic;
    platform::Vector3 StartScaleEffect{0.0f};
    float DelayEffect = 0.5f;

    bool Active() const { return _active; }

    void Initialize() override {}
    // Shows the road around the saved level.
    void Show() override;
    void Hide() override;
    std::string Describe() const override { return Path(); }
    // The road around game index aLevelIndex (the current level's number is aLevelIndex + 1).
    void ShowAt(int aLevelIndex);
    void OnClickButtonPlay();
    void OnClickSettingButton();

    void Awake() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    bool _active = false;
};
