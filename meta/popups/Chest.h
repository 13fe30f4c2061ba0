// Chest: one chest of the chest popup. Its button raises the choice on the popup above it; the popup
// decides the prize, and the chest only shows it (closed, ad badge, open with coins or a hat).
#pragma once

#include <platform/core/Behaviour.h>
#include <platform/core/Ref.h>

#include <memory>
#include <string>

namespace platform
{
class GameObject;
class Image;
class Sprite;
class Text;
} // namespace platform

class Chest : public platform::Behaviour
{
public:
    enum class RewardType
    {
        Coins = 0,
        Hat = 1,
    };

    platform::Ref<platform::GameObject> ClosedLook;
    platform::Ref<platform::GameObject> OpenLook;
    platform::Ref<platform::GameObject> CoinsRewardImage;
    platform::Ref<platform::Image> HatRewardImage;
    platform::Ref<platform::GameObject> AdImage;
    platform::Ref<platform::Text> TextCoinsRewarded;
    platform::Ref<platform::GameObject> BackHatRedPlast;
    platform::Ref<platform::GameObject> EffectIdle;

    bool IsOpen = false;
    bool IsAdMode = false;
    std::string HatName;
    RewardType Reward = RewardType::Coins;
    int CoinsRewardValue = 0;

    // Closed, empty, no badge.
    void Activate();
    void Idle();
    void Open();
    void Close();
    void Deactivate();
    void SetAdMode(bool aAdMode);
    void PutReward(int aCoins);
    void PutReward(std::shared_ptr<platform::Sprite> aSprite, const std::string& aName);
    void HideCoinsRewardImage();
    void HideHatRewardImage();
    void ShowRedPlast(bool aShow);

    // The chest's button.
    void OnClick();

    void Awake() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;
};
