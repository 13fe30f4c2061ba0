/*
 * Offers one won hat for a rewarded ad and reports the outcome through two callbacks. The owner
 * sets OnEarned and OnOver, calls Show, then ShowHatImage. A tap on the reward button leads to
 * Answered, which fires OnEarned at once and OnOver(true) after the celebration; the exit button
 * fires OnOver(false). _token marks the latest ad request, while _active and _kept decide whether
 * taps still count. Hide must be called by the owner, since neither outcome closes the popup.
 */
#include "meta/popups/GetHatPopupController.h"

#include "meta/popups/HatRewardPlace.h"
#include "meta/widgets/MetaSound.h"
#include "shell/timing/Delay.h"

#include <framework/A.h>
#include <platform/core/GameObject.h>
#include <platform/core/Transform.h>
#include <platform/data/FieldVisitor.h>
#include <platform/ui/Graphic.h>
#include <publisher_kit/Flintbox.h>

void GetHatPopupController::Awake()
{
    RegisterMessage("OnButtonGetHatClick", [this] { OnButtonGetHatClick(); });
    RegisterMessage("OnClickButtonExit", [this] { OnClickButtonExit(); });
}

GetHatPopupController& GetHatPopupController::OnOver(std::function<void(bool)> aCallback)
{
    _callbackOnOver = std::move(aCallback);
    return *this;
}

GetHatPopupController& GetHatPopupController::OnEarned(std::function<void()> aCallback)
{
    _callbackOnEarned = std::move(aCallback);
    return *this;
}

void GetHatPopupController::Initialize()
{
    _view = gameObject().GetComponentInChildren<GetHatView>(true);
    if (GetHatView* view = _view.Get())
        view->Hide();
    else
        A::Error("GetHatPopupController: no GetHatView below " + gameObject().Path());
    if (::HatRewardPlace* place = HatRewardPlace.Get())
    {
        place->Initialize();
        // Remembered because Answered moves the place for the celebration; Show puts it back for
        // the next hat.
        _startHatPlacePosition = place->transform().localPosition();
    }
    gameObject().SetActive(true);
}

void GetHatPopupController::ShowButtons(bool aShow)
{
    if (platform::GameObject* go = ButtonClose.Get())
        go->SetActive(aShow);
    if (platform::GameObject* go = ButtonGetReward.Get())
        go->SetActive(aShow);
}

void GetHatPopupController::Show()
{
    if (GetHatView* view = _view.Get())
        view->Show();
    if (::HatRewardPlace* place = HatRewardPlace.Get())
    {
        place->Show();
        place->ShowQuationMark(false);
        place->transform().SetLocalPosition(_startHatPlacePosition);
    }
    ShowButtons(true);
    _active = true;
    _kept = false;
}

void GetHatPopupController::ShowHatImage(std::shared_ptr<platform::Sprite> aSprite, const std::string& aName)
{
    if (platform::Text* text = TextHat.Get())
        text->SetText(aName);
    if (::HatRewardPlace* place = HatRewardPlace.Get())
        place->ShowHatImage(std::move(aSprite));
}

void GetHatPopupController::OnButtonGetHatClick()
{
    if (!_active || _kept || !Flintbox::Initialized() || !Flintbox::Ads().IsRewardedAdReady())
        return;
    ShowButtons(false);
    // Each tap takes a new token, so only the answer to the latest request counts.
    const uint32_t token = ++_token;
    // Gives the buttons back if the ad has not answered after 2 s, unless a newer request or Hide
    // has changed the token.
    Delay::Second(*this, 2.0f, [this, token] {
        if (token == _token && _active)
            ShowButtons(true);
    }, true);
    platform::Ref<GetHatPopupController> self(this);
    Flintbox::Ads().ShowRewardedAd(kPlacement, [self, token](bool aEarned) {
        if (GetHatPopupController* popup = self.Get())
            popup->Answered(token, aEarned);
    });
}

void GetHatPopupController::Answered(uint32_t aToken, bool aEarned)
{
    if (aToken != _token || !_active)
    {
        A::Log("GetHatPopupController: a rewarded answer for a closed popup keeps no hat");
        return;
    }
    // Cancels the button fallback, so it cannot bring the buttons back during the celebration.
    StopAllRoutines();
    if (!aEarned)
    {
        ShowButtons(true);
        return;
    }
    ++_token; // kept: no other answer may count for this offer
    _kept = true;
    // The 2 s fallback may have given the buttons back while the ad ran.
    ShowButtons(false);
    // Moved out before the call, so the grant is reported once per offer. It comes before the
    // celebration, so closing the popup during those 3 s does not undo it.
    if (auto earned = std::move(_callbackOnEarned))
    {
        _callbackOnEarned = nullptr;
        earned();
    }
    MetaSound::Play("OpenLevelIcon");
    Delay::Second(*this, 0.5f, [] { MetaSound::Play("Wow"); }, true);
    if (::HatRewardPlace* place = HatRewardPlace.Get())
    {
        place->ShowSilhouetteToEgg();
        place->transform().SetLocalPosition({0.0f, 46.0f, 0.0f});
    }
    // Lets the celebration play before the owner is told to move on; Hide cancels this delay along
    // with the others.
    Delay::Second(*this, 3.0f, [this] {
        if (!_active)
            return;
        auto callback = std::move(_callbackOnOver);
        _callbackOnOver = nullptr;
        if (callback)
            callback(true);
    }, true);
}

void GetHatPopupController::OnClickButtonExit()
{
    // After the earned answer the hat is kept; the celebration ends by itself.
    if (!_active || _kept)
        return;
    // Emptied before the call, so a second tap on exit reports nothing, and the owner may call
    // Hide from inside the callback.
    auto callback = std::move(_callbackOnOver);
    _callbackOnOver = nullptr;
    if (callback)
        callback(false);
}

// Drops both callbacks uncalled and changes the token, so an ad answer that arrives later is only
// logged.
void GetHatPopupController::Hide()
{
    StopAllRoutines();
    _callbackOnOver = nullptr;
    _callbackOnEarned = nullptr;
    _active = false;
    _kept = false;
    ++_token;
    if (GetHatView* view = _view.Get())
        view->Hide();
}

void GetHatPopupController::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("ButtonClose", ButtonClose);
    aVisitor.Field("ButtonGetReward", ButtonGetReward);
    aVisitor.Field("TextHat", TextHat);
    aVisitor.Field("HatRewardPlace", HatRewardPlace);
}
