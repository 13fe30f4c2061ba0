/*
 * Shows the count of available challenge levels and passes the player's answer to the callback set
 * with OnOver. Show takes the pause and marks the run as shown; a button goes through Answer,
 * which reports but leaves the popup open and the game paused until Hide is called. Show does not
 * consult the shown flag, so showing it just once a run is up to the caller.
 */
#include "meta/popups/ChallengeUnlockedPopupController.h"

#include "meta/widgets/MetaSound.h"
#include "shell/presets/GameData.h"

#include <framework/A.h>
#include <platform/core/EngineState.h>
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

namespace
{
// Once a run: the flag lives as long as the engine.
struct Shown
{
    bool value = false;
};
} // namespace

bool ChallengeUnlockedPopupController::HasShowed()
{
    return platform::EngineState<Shown>().value;
}

void ChallengeUnlockedPopupController::Show()
{
    if (_active)
        return;
    _active = true;
    _pause = PauseStack::Take("ChallengeUnlockedPopupController");
    MetaSound::Play("OpenLevelIcon");
    // Set on opening, not on an answer, and kept outside the popup, so neither Hide nor the
    // popup's destruction resets it.
    platform::EngineState<Shown>().value = true;
    const int count = GameData::GetCountAvailableChallengeLevel();
    if (platform::Text* text = TextCountOpenLevels.Get())
        text->SetText(std::to_string(count));
    // With a count of 0 the popup still opens, just without the counter.
    if (platform::GameObject* content = ContentCount.Get())
        content->SetActive(count > 0);
    if (ChallengeUnlockedPopupView* view = _view.Get())
        view->Show();
}

void ChallengeUnlockedPopupController::Answer(bool aGo)
{
    // Emptied before the call: a second click reports nothing, Hide inside the callback does not
    // destroy the running function, and a callback set from within it is kept.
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
