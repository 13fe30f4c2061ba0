// GetHatPopupController: offers the hat found in a chest; the player keeps it by watching a rewarded ad.
// It only reports: OnEarned's callback runs at the ad's earned answer (the chest popup grants the hat
// there, so a kill during the celebration keeps it), OnOver's when the popup is done (true = kept, 3 s of
// celebration after the answer). From the earned answer on both buttons stay hidden and Close reports
// nothing. Each ad request carries a token that Hide retires, so an answer after the popup was closed
// changes nothing.
#pragma once

#include "shell/ui/BaseControllerCanvas.h"
#include "shell/ui/BaseViewCanvas.h"
#include "shell/registry/IControllerUI.h"

#include <platform/core/Ref.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform
{
class GameObject;
class Sprite;
class Text;
} // namespace platform
class HatRewardPlace;

class GetHatView : public BaseViewCanvas
{
};

class GetHatPopupController : public BaseControllerCanvas, public IControllerUI
{
public:
    static constexpr const char* kPlacement = "reward_get_hat_popup";

    platform::Ref<platform::GameObject> ButtonClose;
    platform::Ref<platform::GameObject> ButtonGetReward;
    platform::Ref<platform::Text> TextHat;
    platform::Ref<::HatRewardPlace> HatRewardPlace;

    GetHatPopupController& OnOver(std::function<void(bool)> aCallback);
    GetHatPopupController& OnEarned(std::function<void()> aCallback);
    void ShowHatImage(std::shared_ptr<platform::Sprite> aSprite, const std::string& aName);

    void OnFlintboxInitialize() override {}
    void Initialize() override;
    void Show() override;
    void Hide() override;

    void OnButtonGetHatClick();
    void OnClickButtonExit();

    bool Active() const { return _active; }
    bool Kept() const { return _kept; }

    void Awake() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void Answered(uint32_t aToken, bool aEarned);
    void ShowButtons(bool aShow);

    platform::Ref<GetHatView> _view;
    std::function<void(bool)> _callbackOnOver;
    std::function<void()> _callbackOnEarned;
    platform::Vector3 _startHatPlacePosition;
    uint32_t _token = 0;
    bool _active = false;
    bool _kept = false;
};
