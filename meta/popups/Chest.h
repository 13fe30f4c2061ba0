// Chest: one chest of the chest popup. Its button raises the choice on the popup above it; the popup
// decides the prize, and the chest only shows it (closed, ad badge, open with coins or a hat).
//
// Its animator plays "Chest_Idle", "Chest_Open" and "Chest_Close"; the open clip's end event
// ("OnChestOpened") tells the popup the chest is open. A chest whose animator lacks the open state logs one
// error and reports itself open after kMissingOpenClip seconds, so a broken chest never locks the popup.
#pragma once

#include <platform/core/Behaviour.h>
#include <platform/core/Math.h>
#include <platform/core/Ref.h>

#include <memory>
#include <string>

namespace platform
{
class Animator;
class GameObject;
class Transform;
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

    static constexpr float kMissingOpenClip = 0.6f;

    platform::Ref<platform::GameObject> ClosedLook;
    platform::Ref<platform::GameObject> OpenLook;
    platform::Ref<platform::GameObject> CoinsRewardImage;
    platform::Ref<platform::Image> HatRewardImage;
    platform::Ref<platform::GameObject> AdImage;
    platform::Ref<platform::Text> TextCoinsRewarded;
    platform::Ref<platform::GameObject> BackHatRedPlast;
    platform::Ref<platform::GameObject> EffectIdle;
    // The rising "+coins" label; TextCoinsRewarded lies inside it.
    platform::Ref<platform::Transform> RewardCoinsPopup;

    bool IsOpen = false;
    bool IsAdMode = false;
    std::string HatName;
    RewardType Reward = RewardType::Coins;
    int CoinsRewardValue = 0;

    // Finds the animator and holds it, hides the label and remembers where it starts.
    void Initialize();
    // Closed, empty, no badge.
    void Activate();
    void Idle();
    void Open();
    void Close();
    void Deactivate();
    void SetAdMode(bool aAdMode);
    void PutReward(int aCoins);
    void PutReward(std::shared_ptr<platform::Sprite> aSprite, const std::string& aName);
    // The "+coins" label grows and rises, then shrinks away.
    void ShowCoinsPopup();
    void HideCoinsRewardImage();
    void HideHatRewardImage();
    void ShowRedPlast(bool aShow);

    // The chest's button.
    void OnClick();
    // The open clip's end event.
    void OnChestOpened();

    void Awake() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void PlayState(const char* aState, float aSpeed);

    platform::Ref<platform::Animator> _animator;
    platform::Vector3 _labelStart{0.0f};
    bool _opening = false;
    bool _warnedNoClip = false;
};
