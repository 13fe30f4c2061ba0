// CoinsPanel: the counting reward number of the roller and ball-level win screens. Counts in physics-step
// units (4 x the fixed step per frame) and snaps within 0.1; a negative reward shows 0.
#pragma once

#include <platform/core/Behaviour.h>
#include <platform/core/Ref.h>
#include <platform/core/Transform.h>
#include <platform/ui/Graphic.h>

class CoinsPanel : public platform::Behaviour
{
public:
    platform::Ref<platform::Text> TextRewardValue;
    platform::Ref<platform::Transform> CoinsImage;

    // The target as the nearest integer (ties to even).
    int RewardValue() const;
    void SetRewardValue(float aValue);
    platform::Vector3 GetCoinsImagePosition() const;

    float DisplayValue() const { return _displayRewardValue; }

    void Update() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    float _rewardValue = 0.0f;
    float _displayRewardValue = 0.0f;
    bool _isAnimate = false;
};
