// AddHeartPopupController: the modal popup that offers hearts for a rewarded ad ("reward_heart_bar_button").
// It pauses the game while open (one token of the shared pause stack) and, every 0.1 s of real time, copies
// the heart bar's countdown and count; when the hearts rise past the bar's add threshold it closes itself.
// The ad's answer carries the request's token: an answer after the popup closed, or to an older request,
// pays nothing. The close callback is told whether hearts were earned (the bar adds them).
#pragma once

#include "shell/registry/IControllerUI.h"
#include "shell/timing/PauseStack.h"
#include "shell/ui/BaseControllerCanvas.h"
#include "shell/ui/BaseViewCanvas.h"

#include <platform/core/GameObject.h>
#include <platform/core/Ref.h>
#include <platform/core/Routine.h>
#include <platform/ui/Graphic.h>

#include <cstdint>
#include <functional>

class CountdownTimer;
class HeartBar;
class RewardReadyTester;

class AddHeartPopupView : public BaseViewCanvas
{
};

class AddHeartPopupController : public BaseControllerCanvas, public IControllerUI
{
public:
    static constexpr float kFallbackSeconds = 2.0f;
    static constexpr float kRefreshSeconds = 0.1f;

    platform::Ref<platform::GameObject> ButtonClose, ButtonAddHeart;
    platform::Ref<platform::Text> TextTimer, TextHeartCount;
    platform::Ref<platform::GameObject> TextAdNotReady;
    platform::Ref<::RewardReadyTester> RewardReadyTester;

    bool Active() const { return _active; }

    AddHeartPopupController& SetData(HeartBar* aHeartBar, int aHeartCount);
    AddHeartPopupController& OnClose(std::function<void(bool)> aCallback);

    void OnFlintboxInitialize() override {}
    void Initialize() override;
    void Show() override;
    void Hide() override;

    void OnClickButtonGerHeart();
    void OnClickButtonExit();

    void Awake() override;
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void OnAdAnswer(uint32_t aToken, bool aEarned);
    void ShowButtons(bool aShow);
    platform::Routine Refresh();

    std::function<void(bool)> _callbackClose;
    platform::Ref<AddHeartPopupView> _view;
    platform::Ref<::HeartBar> _heartBar;
    platform::Ref<::CountdownTimer> _countdownTimer;
    platform::RoutineHandle _fallback;
    platform::RoutineHandle _refresh;
    PauseStack::Token _pause = 0;
    uint32_t _adToken = 0;
    bool _active = false;
};
