// InklRefillController: the ink-refill overlay (view InkRefillViewCanvas). The background darkens, the bar
// and the bottle grow in at their start places and fly to their places in the layout ("BottleMove"), then
// both fill from the saved rest to full with a counting percent while "InkRefill" repeats at a falling
// pitch; "TakeStars", the bottle's "FlashBottle" and a springy "FULL!" close it. Then it saves the new
// budget (RefillOver) and runs its one-shot callback; the caller hides it. The first overlay of a run takes the full time, later ones are
// SpeedReshowFactor (0.7) times as long. It locks drawing while it plays and takes a pause token, so
// everything runs in real time; Hide releases both.
#pragma once

#include "shell/registry/IControllerUI.h"
#include "shell/timing/PauseStack.h"
#include "shell/ui/BaseControllerCanvas.h"
#include "shell/ui/BaseViewCanvas.h"

#include <platform/core/GameObject.h>
#include <platform/core/Ref.h>
#include <platform/tween/Ease.h>
#include <platform/ui/Graphic.h>

#include <functional>

namespace platform
{
class Animator;
class AudioSource;
class RectTransform;
} // namespace platform

class InkRefillViewCanvas : public BaseViewCanvas
{
};

class InklRefillController : public BaseControllerCanvas, public IControllerUI
{
public:
    static inline int CountShowed = 0;

    platform::Ref<platform::RectTransform> StartBarPosition;
    platform::Ref<platform::RectTransform> StartBottlePosition;
    platform::Ref<platform::RectTransform> Bar;
    platform::Ref<platform::RectTransform> Bottle;
    platform::Ref<platform::Text> TextProgress;
    platform::Ref<platform::Image> FillBar;
    platform::Ref<platform::Image> FillBottle;
    platform::Ref<platform::Image> Background;
    platform::Color StartBackgroundColor{0.0f, 0.0f, 0.0f, 0.0f};
    platform::Color EndBackgroundColor{0.05f, 0.08f, 0.2f, 0.85f};
    platform::Ref<platform::GameObject> TextFull;
    platform::Ref<platform::GameObject> TextRefill;
    platform::Ease EaseMoveBar = platform::Ease::OutCubic;
    platform::Ease EaseMoveBottle = platform::Ease::OutBack;
    float DurationMoveBar = 0.5f;
    float DurationMoveBottle = 0.6f;
    float StartDelay = 1.0f;
    float SoundFillDelay = 0.2f;
    float SpeedReshowFactor = 0.7f;
    platform::Ref<platform::Animator> BottleAnimator;

    bool Refilling() const { return _refilling; }
    bool Active() const { return _active; }

    void OnFlintboxInitialize() override;
    void Initialize() override;
    void Show() override;
    void Hide() override;
    InklRefillController& OnComplete(std::function<void()> aCallBack);
    void SetNewInkLenght(float aInkLength) { _newInkLenght = aInkLength; }
    void RefillOver();

    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    platform::Routine Play(float aFactor, int aStartPercent);
    platform::Routine MoveBar(float aDuration);
    platform::Routine CountPercent(int aFrom, float aDuration);
    platform::Routine FillSound();
    platform::AudioSource* InkRefillSound();

    platform::Ref<InkRefillViewCanvas> _view;
    std::function<void()> _callBackOnComplete;
    platform::Vector3 _endBarPosition{0.0f};
    platform::Vector3 _endBottlePosition{0.0f};
    platform::Vector3 _endBarScale{1.0f};
    platform::Vector3 _endBottleScale{1.0f};
    platform::Vector3 _startTextfullleScale{1.0f};
    platform::Ref<platform::AudioSource> _inkRefillSound;
    float _newInkLenght = 100.0f;
    bool _refilling = false;
    bool _remembered = false; // the end places below hold the layout's
    bool _active = false;
    PauseStack::Token _pause = 0;
};
