// DebriefingView: the template level-complete popup: a dimmed background, a top bar, a popup with the
// level text ("level {0}"), the reward roller, the coin icon and the reward counter, and the Claim,
// No thanks (two variants) and Shop buttons. The reward counter eases towards its target (never below 0)
// at 4 x the physics step per frame and snaps within 0.1. Show and Hide animate as the game-over popup
// does (the background to 0.75). Main thread only.
#pragma once

#include "shell/ui/DialogTweens.h"
#include "shell/ui/UIElement.h"

#include <framework/ZilInject.h>
#include <platform/core/Event.h>

class ResizeScreenHandler;
class RollerEnlarger;
class UIButtonTrigger;

class DebriefingView : public UIElement
{
public:
    platform::Event<> EventClaim;
    platform::Event<> EventNoThanks;
    platform::Event<> EventShop;

    // ---- editor fields ----
    platform::Ref<platform::GameObject> MainmenuGroupBtns;
    platform::Ref<platform::UIWidget> top;
    platform::Ref<platform::UIWidget> popup;
    platform::Ref<platform::UISprite> background;
    platform::Ref<RollerEnlarger> roller;
    platform::Ref<platform::UISprite> coins;
    platform::Ref<platform::UILabel> lblReward;
    platform::Ref<platform::UILabel> lblLevel;
    platform::Ref<platform::UISprite> lblBackLevel;
    platform::Ref<UIButtonTrigger> btnClaim;
    platform::Ref<UIButtonTrigger> btnNoThanks;
    platform::Ref<UIButtonTrigger> btnShop;
    platform::Ref<UIButtonTrigger> btnNoThanksSingle;

    ResizeScreenHandler* ResizeHandler = nullptr;
    static void InjectMembers(ZilInjectMembers<DebriefingView>& aMembers);

    int LevelValue() const { return _levelValue; }
    void SetLevelValue(int aLevel);
    // The target, to the nearest integer (ties to even).
    int RewardValue() const;
    void SetRewardValue(int aValue);
    float DisplayRewardValue() const { return _displayRewardValue; }

    DebriefingView& Show();
    DebriefingView& Hide();
    void ShowClaimButton(bool aVisible);
    void ShowShopButton(bool aVisible);
    void ShowNoThanksButton(bool aVisible);
    void ShowMainMenuGroupBtns(bool aVisible);
    platform::Vector3 GetCoinsIconPosition();
    void UpdateVisual(platform::Vector2 aScreenSize, float aScale);

    void Awake() override;
    void Update() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void AddHandlers();
    void RemoveHandlers();
    void WriteReward();

    DialogTweens _tweens;
    bool _isHasHandlers = false;
    float _rewardValue = 0.0f;
    float _displayRewardValue = 0.0f;
    bool _isAnimate = false;
    int _levelValue = 0;
    bool _mainMenuGroupMode = false;
    std::vector<std::pair<UIButtonTrigger*, platform::EventSubscription>> _clicks;
};
