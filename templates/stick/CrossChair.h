// CrossChair: a crosshair whose items jump to their recoil place on ShotAnimation and return to rest
// along animationCurve over animationTime (game time). Main thread only.
#pragma once

#include "shell/ui/UIElement.h"

#include <platform/anim/AnimationCurve.h>

#include <vector>

class CrossChair : public UIElement
{
public:
    struct Item
    {
        platform::Ref<platform::Transform> transform;
        platform::Vector3 defaultPos{0.0f};
        platform::Vector3 outPos{0.0f};
        void VisitFields(platform::FieldVisitor& aVisitor);
    };

    // ---- editor fields ----
    platform::AnimationCurve animationCurve;
    float animationTime = 0.15f;
    std::vector<Item> items;

    void ShotAnimation();
    bool IsAnimate() const { return _isAnimate; }

    void Update() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    bool _isAnimate = false;
    float _time = 0.0f;
};
