// HintPopupController: the hint-pack popup (view HintPopupView): three free hints for a rewarded ad
// ("reward_hintPack_button"). The level start offers it (GetInNeedToShow) at the third main-level start
// counted since the last reset, in a level with the hint button, once no free hint is left and while the
// remote ShowHintPopup > 0. Every show and hide blocks further offers until a hint is granted with the
// last free one or through an ad (SetAllowToShow(true)).
//
// While open it holds a PauseStack token; everything runs in real time. An ad answer after the popup
// closed, or after the 2 s fallback gave the buttons back, pays nothing.
#pragma once

#include "shell/registry/IControllerUI.h"
#include "shell/timing/PauseStack.h"
#include "shell/ui/BaseControllerCanvas.h"
#include "shell/ui/BaseViewCanvas.h"

#include <platform/core/GameObject.h>
#include <platform/core/Ref.h>
#include <platform/ui/Selectable.h>

#include <cstdint>
#include <functional>

class HintSystem;

class HintPopupView : public BaseViewCanvas
{
};

class HintPopupController : public BaseControllerCanvas, public IControllerUI
{
public:
    platform::Ref<platform::GameObject> ImageHint;
    platform::Ref<platform::Button> ButtonGet;
    platform::Ref<platform::Button> ButtonClose;

    static constexpr float kAdFallbackSeconds = 2.0f;

    bool Active() const { return _active; }
    bool AllowToShow() const { return _allowToShow; }
    int CountLevelStarted() const { return _countLevelStarted; }

    void OnFlintboxInitialize() override {}
    void Initialize() override;
    void Show() override;
    void Hide() override;
    HintPopupController& OnHide(std::function<void()> aCallBack);
    void SetAllowToShow(bool aAllow);
    void OnLevelStarted() { ++_countLevelStarted; }
    bool GetInNeedToShow() const;
    void EnableButtons(bool aEnable);
    void ShowButtons(bool aShow);
    void OnButtonGet();
    void OnButtonClose() { Hide(); }
    void TakeReward();
    void ShowHintImageAnimation();

    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void OnAdAnswer(uint32_t aToken, bool aEarned);

    platform::Ref<HintPopupView> _view;
    std::function<void()> _callbackOnHide;
    bool _active = false;
    bool _allowToShow = true;
    int _countLevelStarted = 0;
    uint32_t _adToken = 0;
    PauseStack::Token _pause = 0;
    platform::Vector3 _imageScale{1, 1, 1};
};
