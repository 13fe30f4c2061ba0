// ChallengeUnlockedPopupController: the modal popup the standard win screen offers when extra levels have
// become available: the count of levels the player could open now, "go" and "no thanks". The callback is
// told true for go; the caller hides the popup itself. It pauses the game while open (one token of the
// shared pause stack); HasShowed stays true for the rest of the run once it was shown.
#pragma once

#include "shell/registry/IControllerUI.h"
#include "shell/timing/PauseStack.h"
#include "shell/ui/BaseControllerCanvas.h"
#include "shell/ui/BaseViewCanvas.h"

#include <platform/core/GameObject.h>
#include <platform/core/Ref.h>
#include <platform/ui/Graphic.h>

#include <functional>

class ChallengeUnlockedPopupView : public BaseViewCanvas
{
};

class ChallengeUnlockedPopupController : public BaseControllerCanvas, public IControllerUI
{
public:
    // Whether it was shown in this run of the engine.
    static bool HasShowed();

    platform::Ref<platform::Text> TextCountOpenLevels;
    platform::Ref<platform::GameObject> ContentCount;

    bool Active() const { return _active; }
    ChallengeUnlockedPopupController& OnOver(std::function<void(bool)> aCallback);

    void OnFlintboxInitialize() override {}
    void Initialize() override;
    void Show() override;
    void Hide() override;

    void OnButtonClickGoChallenge() { Answer(true); }
    void OnButtonClickNoThanks() { Answer(false); }

    void Awake() override;
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void Answer(bool aGo);

    std::function<void(bool)> _callbackOnOver;
    platform::Ref<ChallengeUnlockedPopupView> _view;
    PauseStack::Token _pause = 0;
    bool _active = false;
};
