// RollerEnlargerController: the reward roller screen that the ball-level win screen opens. The needle
// swings over its factor slots; Next pays the base reward, a claim pays the reward times the factor after
// a rewarded ad. The coins fly from the reward panel to the coin bar, two per coin, and the screen then
// leaves once: one fresh write of the coins and the raised level index, behind the transition.
// A rewarded answer that comes after the 12 s fallback restored the screen, after another claim or after
// the screen was hidden pays nothing; a reward below one flying coin leaves on the next frame.
#pragma once

#include "meta/coins/CashBarCanvas.h"
#include "meta/coins/CoinsPanel.h"
#include "meta/coins/FlyingCoinsControllerCanvas.h"
#include "meta/win/RollerEnlarger.h"
#include "shell/registry/IControllerUI.h"
#include "shell/ui/BaseControllerCanvas.h"
#include "shell/ui/BaseViewCanvas.h"

#include <platform/core/GameObject.h>
#include <platform/core/Ref.h>
#include <platform/core/Routine.h>
#include <platform/ui/Graphic.h>

#include <cstdint>

class RollerEnlargerView : public BaseViewCanvas
{
};

class RollerEnlargerController : public BaseControllerCanvas, public IControllerUI
{
public:
    static constexpr int _denomination = 2;
    static constexpr float kNextReveal = 1.5f;
    static constexpr float kClaimFallback = 12.0f;
    static constexpr float kCollectDelay = 1.8f;
    static constexpr float kLeaveDelay = 0.7f;

    platform::Ref<::RollerEnlarger> RollerEnlarger;
    platform::Ref<::CoinsPanel> CoinsPanel;
    platform::Ref<platform::Text> ButtonClaimRewardText;
    platform::Ref<platform::GameObject> ButtonClaim;
    platform::Ref<platform::GameObject> ButtonNext;
    // The coin bar the coins fly to and whose shown value grows per coin.
    platform::Ref<CashBarCanvas> CashBar;
    platform::Ref<FlyingCoinsControllerCanvas> FlyingCoins;

    RollerEnlargerController& SetLevelReward(float aReward);
    float RollerReward() const { return _rollerReward; }
    bool Left() const { return _left; }

    void OnFlintboxInitialize() override {}
    void Initialize() override;
    void Show() override;
    void Hide() override;
    void OnButtonClaim();
    void OnButtonNext();

    void Awake() override;
    void Update() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void ClaimAnswered(uint32_t aToken, bool aEarned);
    void Collect();
    void Leave();
    // The reward and the level step, written once, in the step that decides them (the answer or Next).
    void Pay();

    platform::Ref<RollerEnlargerView> _view;
    float _defaultReward = 0.0f;
    float _rollerReward = 0.0f;
    uint32_t _claimToken = 0;
    bool _shown = false;
    bool _collecting = false;
    bool _left = false;
    bool _paid = false;
    platform::RoutineHandle _delayedCallLockUI;
};
