// Get3KeysSystem: the chest popup's button for three more keys, free or for a rewarded ad. In ad mode its
// visibility is left to the ad-ready tester.
#pragma once

#include <platform/core/Behaviour.h>
#include <platform/core/Ref.h>

namespace platform
{
class GameObject;
}
class RewardReadyTester;

class Get3KeysSystem : public platform::Behaviour
{
public:
    platform::Ref<::RewardReadyTester> RewardReadyTester;
    platform::Ref<platform::GameObject> ButtonGet3Keys;
    platform::Ref<platform::GameObject> AdImage;
    bool IsAdMode = true;

    void Show(bool aShow, bool aAdMode);
    bool Shown() const;

    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    bool _shown = false;
};
