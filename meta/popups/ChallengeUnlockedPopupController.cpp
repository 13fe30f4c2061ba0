#include "meta/popups/ChallengeUnlockedPopupController.h"

#include "meta/widgets/MetaSound.h"
#include "shell/presets/GameData.h"

#include <framework/A.h>
#include <platform/data/FieldVisitor.h>

#include <string>

void ChallengeUnlockedPopupController::Awake()
{
    RegisterMessage("OnButtonClickGoChallenge", [this] { OnButtonClickGoChallenge(); });
    RegisterMessage("OnButtonClickNoThanks", [this] { OnButtonClickNoThanks(); });
}

void ChallengeUnlockedPopupController::OnDestroy()
{
    PauseStack::Release(_pause);
}

void ChallengeUnlockedPopupController::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("TextCountOpenLevels", TextCountOpenLevels);
    aVisitor.Field("ContentCount", ContentCount);
}

void ChallengeUnlockedPopupController::Initialize()
{
    _view = gameObject().GetComponentInChildren<ChallengeUnlockedPopupView>(true);
    if (ChallengeUnlockedPopupView* view = _view.Get())
        view->Hide();
    else
        A::Error("ChallengeUnlockedPopupController: no ChallengeUnlockedPopupView below " + gameObject().Path());
    gameObject().SetActive(true);
}

ChallengeUnlockedPopupController& ChallengeUnlockedPopupController::OnOver(std::function<void(bool)> aCallback)
{
    _callbackOnOver = std::move(aCallback);
    return *this;
}

void ChallengeUnlockedPopupController::Show()
{
    if (_active)
        return;
    _active = true;
    _pause = PauseStack::Take("ChallengeUnlockedPopupController");
    MetaSound::Play("OpenLevelIcon");
    _hasShowed = true;
    const int count = GameData::GetCountAvailableChallengeLevel();
    if (platform::Text* text = TextCountOpenLevels.Get())
        text->SetText(std::to_string(count));
    if (platform::GameObject* content = ContentCount.Get())
        content->SetActive(count > 0);
    if (ChallengeUnlockedPopupView* view = _view.Get())
        view->Show();
}

void ChallengeUnlockedPopupController::Answer(bool aGo)
{
    auto callback = std::move(_callbackOnOver);
    _callbackOnOver = nullptr;
    if (callback)
        callback(aGo);
}

void ChallengeUnlockedPopupController::Hide()
{
    _callbackOnOver = nullptr;
    _active = false;
    PauseStack::Release(_pause);
    if (ChallengeUnlockedPopupView* view = _view.Get())
        view->Hide();
}
