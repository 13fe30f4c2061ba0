/*
 * Runs two banners, each a controller that shows and hides a LobbyViewCanvas found below it.
 * Initialize looks up that view, so it has to run before Show, which fills in the text and reveals
 * the view. Hide normally starts a badge fade or a panel slide and takes the view off a little
 * later, so ViewShown can stay true for a moment after Hide. While GameData's HideUI is set, Show
 * reveals nothing.
 */
#include "meta/hub/LobbyControllerCanvas.h"

#include "shell/presets/GameData.h"
#include "shell/save/SaveBox.h"
#include "shell/timing/Delay.h"

#include <framework/A.h>
#include <platform/core/Engine.h>
#include <platform/data/FieldVisitor.h>
#include <platform/tween/Tween.h>
#include <platform/ui/UiTweens.h>
#include <publisher_kit/Flintbox.h>

#include <string>

namespace
{
bool HideUi()
{
    return GameData::Current() != nullptr && GameData::Current()->HideUI;
}

// Before Flintbox is initialized the value comes from a default-constructed FlintboxConfig.
int ShowDiff()
{
    return Flintbox::Initialized() ? Flintbox::Data().GameConfig().ShowDiff : FlintboxConfig().ShowDiff;
}

DifficultyName LevelSceneDifficulty()
{
    if (auto* setting = platform::FindObjectOfType<DifficultySetting>())
        return setting->Difficulty;
    return DifficultyName::EASY;
}
} // namespace

// ---------------------------------------------------------------- LobbyControllerCanvas

void LobbyControllerCanvas::Initialize()
{
    _view = gameObject().GetComponentInChildren<LobbyViewCanvas>(true);
    if (LobbyViewCanvas* view = _view.Get())
        view->Hide();
    else
        A::Error("LobbyControllerCanvas: no LobbyViewCanvas below " + gameObject().Path());
    gameObject().SetActive(true);
    // The member LevelDifficulty hides the class of the same name, hence the leading :: on the
    // type.
    if (::LevelDifficulty* badge = LevelDifficulty.Get())
        badge->Initialize();
}

void LobbyControllerCanvas::Show()
{
    // A hide still waiting from an earlier Hide would otherwise take off the view shown below.
    StopAllRoutines();
    if (HideUi())
        return;
    const int n = SaveBoxLoader::Load().levelIndex + 1;
    const int s = ShowDiff();
    ::LevelDifficulty* badge = LevelDifficulty.Get();
    // With ShowDiff at 5, levelIndex 3 is level 4 and gets the plain text, levelIndex 4 is level 5
    // and gets the badge. A value of 0 or less, or a missing badge, means plain text at every
    // level.
    if (s <= 0 || n < s || badge == nullptr)
    {
        if (platform::GameObject* number = LevelNumber.Get())
            number->SetActive(true);
        if (badge)
            badge->gameObject().SetActive(false);
        if (platform::Text* text = TextLevel.Get())
            text->SetText("LEVEL " + std::to_string(n));
    }
    else
    {
        // Both branches set both objects, since an earlier Show may have left the other one on.
        if (platform::GameObject* number = LevelNumber.Get())
            number->SetActive(false);
        badge->gameObject().SetActive(true);
        badge->Show(LevelSceneDifficulty(), n);
    }
    if (LobbyViewCanvas* view = _view.Get())
        view->Show();
}

void LobbyControllerCanvas::Hide()
{
    StopAllRoutines();
    if (::LevelDifficulty* badge = LevelDifficulty.Get())
        badge->Hide();
    // No delayed step is started on an object that is not active in the scene.
    if (!gameObject().activeInHierarchy())
        return;
    // The short wait lets the badge begin its fade before the view goes.
    Delay::Second(*this, 0.05f, [this] {
        if (LobbyViewCanvas* view = _view.Get())
            view->Hide();
    }, true);
}

bool LobbyControllerCanvas::ViewShown() const
{
    LobbyViewCanvas* view = _view.Get();
    return view != nullptr && view->Active();
}

void LobbyControllerCanvas::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("LevelNumber", LevelNumber);
    aVisitor.Field("TextLevel", TextLevel);
    aVisitor.Field("LevelDifficulty", LevelDifficulty);
}

// ---------------------------------------------------------------- LobbyHardController

void LobbyHardController::Initialize()
{
    _view = gameObject().GetComponentInChildren<LobbyViewCanvas>(true);
    if (LobbyViewCanvas* view = _view.Get())
        view->Hide();
    gameObject().SetActive(true);
    // The panel's laid-out position becomes the place where Show brings it to rest. It has to be
    // read before the first Show, which moves the panel to StartPositionMovePanel.
    if (platform::RectTransform* panel = TargetMovePanel.Get())
        _endPositionMovePanel = panel->anchoredPosition;
}

void LobbyHardController::Show()
{
    StopAllRoutines();
    platform::RectTransform* panel = TargetMovePanel.Get();
    // Stops a slide-out begun by Hide, whose completion would hide the view again after this Show.
    if (panel)
        platform::Tweens::Kill(panel);
    if (HideUi())
        return;
    if (platform::Text* text = TextLevel.Get())
        text->SetText("CHALLENGE! ");
    if (panel)
    {
        panel->anchoredPosition = StartPositionMovePanel;
        platform::DoAnchorPos(*panel, _endPositionMovePanel, 0.35f).SetEase(platform::Ease::OutFlash);
    }
    if (LobbyViewCanvas* view = _view.Get())
        view->Show();
}

void LobbyHardController::Hide()
{
    StopAllRoutines();
    platform::RectTransform* panel = TargetMovePanel.Get();
    // With no panel to slide there is no completion to wait for, so the view goes at once.
    if (panel == nullptr)
    {
        if (LobbyViewCanvas* view = _view.Get())
            view->Hide();
        return;
    }
    platform::Tweens::Kill(panel);
    // The completion holds a Ref to the view and not this, so it does not depend on the controller
    // still being there and does nothing if the view is gone.
    platform::Ref<LobbyViewCanvas> view = _view;
    platform::DoAnchorPos(*panel, StartPositionMovePanel, 0.25f)
        .SetEase(platform::Ease::InFlash)
        .OnComplete([view] {
            if (LobbyViewCanvas* v = view.Get())
                v->Hide();
        });
}

bool LobbyHardController::ViewShown() const
{
    LobbyViewCanvas* view = _view.Get();
    return view != nullptr && view->Active();
}

void LobbyHardController::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("StartPositionMovePanel", StartPositionMovePanel);
    aVisitor.Field("TargetMovePanel", TargetMovePanel);
    aVisitor.Field("TextLevel", TextLevel);
}
