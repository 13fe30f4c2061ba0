/*
 * Runs the hint-pack popup from the offer to the reward and back to the game. Show takes the pause
 * and enables the buttons, the Get button asks for an ad, and the answer either pays through
 * TakeReward or gives the buttons back. Hide ends every path, and the pause and the caller's
 * callback follow it after a short delay. _adToken ties an ad answer to its request: Show, Hide, a
 * new request and an accepted answer each raise it, which makes older answers void.
 */
#include "gameplay/hints/HintPopupController.h"

#include "gameplay/hints/HintSystem.h"
#include "shell/config/GameConfig.h"
#include "shell/save/SaveBox.h"
#include "shell/stats/RewardPlaceTo.h"
#include "shell/timing/Delay.h"
#include "shell/sound/SoundManager.h"

#include <framework/A.h>
#include <platform/core/Engine.h>
#include <platform/core/Log.h>
#include <platform/data/FieldVisitor.h>
#include <platform/tween/Tween.h>
#include <platform/tween/TweenShortcuts.h>
#include <publisher_kit/Flintbox.h>

using namespace platform;

void HintPopupController::Initialize()
{
    _view = gameObject().GetComponentInChildren<HintPopupView>(true);
    if (HintPopupView* view = _view.Get())
        view->Hide();
    else
        A::Error("HintPopupController: no HintPopupView below " + gameObject().Path());
    if (Button* get = ButtonGet.Get())
        get->clicked.Subscribe(this, [this] { OnButtonGet(); });
    if (Button* close = ButtonClose.Get())
        close->clicked.Subscribe(this, [this] { OnButtonClose(); });
    // The scale set in the scene is kept because the reward animation changes it. Show puts it
    // back before the popup appears again.
    if (GameObject* image = ImageHint.Get())
        _imageScale = image->transform().localScale();
    gameObject().SetActive(true);
}

void HintPopupController::OnDestroy()
{
    PauseStack::Release(_pause);
}

HintPopupController& HintPopupController::OnHide(std::function<void()> aCallBack)
{
    _callbackOnHide = std::move(aCallBack);
    return *this;
}

void HintPopupController::SetAllowToShow(bool aAllow)
{
    _countLevelStarted = 0;
    _allowToShow = aAllow;
}

bool HintPopupController::GetInNeedToShow() const
{
    // Starts 1 and 2 after a reset leave the count at 2 or less and give no offer; the third makes
    // it 3 and passes.
    if (GameConfig::Current().ShowHintPopup <= 0 || !_allowToShow || _countLevelStarted <= 2)
        return false;
    HintSystem* hint = FindObjectOfType<HintSystem>(true);
    return hint && hint->IsButtonHintActive() && hint->FreeCount() <= 0;
}

void HintPopupController::Show()
{
    if (_active)
        return;
    _active = true;
    _pause = PauseStack::Take("HintPopupController");
    _countLevelStarted = 0;
    _allowToShow = false;
    ++_adToken;
    EnableButtons(true);
    ShowButtons(true);
    if (GameObject* image = ImageHint.Get())
    {
        Tweens::Kill(&image->transform());
        image->transform().SetLocalScale(_imageScale);
    }
    if (HintPopupView* view = _view.Get())
        view->Show();
}

void HintPopupController::Hide()
{
    if (!_active)
        return;
    _active = false;
    ++_adToken;
    EnableButtons(false);
    if (GameObject* image = ImageHint.Get())
        Tweens::Kill(&image->transform());
    if (HintPopupView* view = _view.Get())
        view->Hide();
    _countLevelStarted = 0;
    _allowToShow = false;
    // Clears the ad fallback and the pending Hide of TakeReward. It has to come before the delay
    // below, which would otherwise be stopped as well.
    StopAllRoutines();
    // The popup itself holds the pause, so this delay runs in real time (the last argument).
    Delay::Second(*this, 0.25f, [this] {
        PauseStack::Release(_pause);
        if (_callbackOnHide)
        {
            // The callback is moved out and the field cleared before the call, so a callback that
            // sets a new OnHide does not lose it afterwards.
            auto callback = std::move(_callbackOnHide);
            _callbackOnHide = nullptr;
            callback();
        }
    }, true);
}

void HintPopupController::EnableButtons(bool aEnable)
{
    if (Button* get = ButtonGet.Get())
        get->interactable = aEnable;
    if (Button* close = ButtonClose.Get())
        close->interactable = aEnable;
}

void HintPopupController::ShowButtons(bool aShow)
{
    if (Button* get = ButtonGet.Get())
        get->gameObject().SetActive(aShow);
    if (Button* close = ButtonClose.Get())
        close->gameObject().SetActive(aShow);
}

void HintPopupController::OnButtonGet()
{
    if (!_active)
        return;
    EnableButtons(false);
    // The lambdas keep this request's number. If it is 4 and the player presses Get again after
    // the fallback, _adToken becomes 5 and an answer with 4 is dropped. Without a second press, 4
    // still matches and a late answer still pays.
    const uint32_t token = ++_adToken;
    Delay::Second(*this, kAdFallbackSeconds, [this, token] {
        // The buttons come back; the token stays until the popup closes or asks again.
        if (token == _adToken && _active)
            EnableButtons(true);
    }, true);
    if (!Flintbox::Initialized())
    {
        OnAdAnswer(token, false);
        return;
    }
    Ref<HintPopupController> self(this);
    Flintbox::Ads().ShowRewardedAd(RewardPlaceTo::String(RewardPlace::HintPackButton), [self, token](bool aEarned) {
        if (HintPopupController* popup = self.Get())
            popup->OnAdAnswer(token, aEarned);
    });
}

void HintPopupController::OnAdAnswer(uint32_t aToken, bool aEarned)
{
    if (aToken != _adToken || !_active)
    {
        LogInfo("Hint", "a late hint-pack ad answer pays nothing");
        return;
    }
    // Uses the request up: a second answer with the same token fails the test above, and the
    // fallback timer finds a different token and does nothing.
    ++_adToken;
    if (aEarned)
        TakeReward();
    else
        EnableButtons(true);
}

void HintPopupController::TakeReward()
{
    ShowButtons(false);
    // The save has to change first, because HintSystem::Show reads the free count from it.
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.freeHintCount += 3; });
    if (HintSystem* hint = FindObjectOfType<HintSystem>(true))
        hint->Show();
    ShowHintImageAnimation();
    SoundManager::PlaySound("GetPopupReward");
    Delay::Second(*this, 2.0f, [this] { Hide(); }, true);
}

void HintPopupController::ShowHintImageAnimation()
{
    GameObject* image = ImageHint.Get();
    if (!image)
        return;
    // The pulse has no end of its own; Hide kills it.
    DoScale(image->transform(), _imageScale * 1.1f, 0.25f).SetLoops(-1, LoopType::Yoyo).SetUpdate(true);
}

void HintPopupController::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("ImageHint", ImageHint);
    aVisitor.Field("ButtonGet", ButtonGet);
    aVisitor.Field("ButtonClose", ButtonClose);
}
