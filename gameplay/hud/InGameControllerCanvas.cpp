/*
 * Runs the HUD by funnelling each arrangement request into Apply, which gathers the switches, has
 * HudRules compute the elements and pushes the result to the buttons, hint, meter and ink bar. The
 * place of the last arrangement is remembered, so the HUD can be hidden and brought back
 * unchanged. Widgets are optional: each Ref is tested where it is used, and a missing one costs
 * only its own part. The skip flow hangs on _skipToken, which ties an ad answer or a timeout to
 * the press that asked for it. Initialize must run before the view can be shown or hidden.
 */
#include "gameplay/hud/InGameControllerCanvas.h"

#include "gameplay/hud/IChallengeButton.h"
#include "gameplay/hud/ScalePulse.h"

#include <platform/input/Input.h>
#include <platform/ui/RectTransform.h>
#include <platform/ui/Graphic.h>

#include "gameplay/draw/DrawController.h"
#include "gameplay/hints/HintPopupController.h"
#include "gameplay/hints/HintSystem.h"
#include "gameplay/hud/LinesCount.h"
#include "gameplay/ink/DrawProgress.h"
#include "gameplay/ink/PaidInkController.h"
#include "gameplay/partners/IWinScreen.h"
#include "gameplay/partners/LevelPartners.h"
#include "gameplay/level/LevelFailController.h"
#include "gameplay/level/LevelWinController.h"
#include "gameplay/level/WakeupItemController.h"
#include "gameplay/tutorial/TutorialHintController.h"
#include "shell/config/GameConfig.h"
#include "shell/presets/GameData.h"
#include "shell/registry/UIManager.h"
#include "shell/save/LevelData.h"
#include "shell/save/SaveBox.h"
#include "shell/stats/RewardPlaceTo.h"
#include "shell/timing/Delay.h"
#include "shell/registry/ManagerControllers.h"

#include <framework/A.h>
#include <platform/core/Engine.h>
#include <platform/core/Log.h>
#include <platform/data/FieldVisitor.h>
#include <publisher_kit/Flintbox.h>

using namespace platform;

namespace
{
// Hides the screen registered under T, if there is one. T need not derive from IControllerUI: the
// cast goes across to that interface at run time, and a null manager, an unregistered screen or a
// screen without the interface all end in doing nothing.
template <class T> void HideScreen()
{
    if (auto* screen = dynamic_cast<IControllerUI*>(UIManager::Current() ? UIManager::Current()->FindController<T>() : nullptr))
        screen->Hide();
}
} // namespace

// ---------------------------------------------------------------- screen

void InGameControllerCanvas::Awake()
{
    // The view's buttons call these by name.
    RegisterMessage("OnRestartButton", [this] { OnRestartButton(); });
    RegisterMessage("OnSkipButton", [this] { OnSkipButton(); });
    RegisterMessage("OnHomeButton", [this] { OnHomeButton(); });
    RegisterMessage("OnLevelsButton", [this] { OnLevelsButton(); });
    RegisterMessage("OnSettingsButton", [this] { OnSettingsButton(); });
    RegisterMessage("OnShopButton", [this] { OnShopButton(); });
    // The challenge click has two ways in, this name and the widget's Clicked event. The hint
    // click has no name here and comes only through HintSystem's event.
    RegisterMessage("OnChallengeButtonClicked", [this] { OnChallengeButtonClicked(); });
    RegisterMessage("OnSpecialButtonClicked", [this] { OnSpecialButtonClicked(); });
}

void InGameControllerCanvas::Initialize()
{
    _view = gameObject().GetComponentInChildren<InGameViewCanvas>(true);
    if (InGameViewCanvas* view = _view.Get())
        view->Hide();
    else
        A::Error("InGameControllerCanvas: no InGameViewCanvas below " + gameObject().Path());
    gameObject().SetActive(true);
    // Inside this class the plain name HintSystem means the member, so the type needs the leading
    // ::. The same holds for LinesCount, DrawProgress, PaidInkController and ScalePulse's
    // neighbours that share a name with their field.
    if (::HintSystem* hint = HintSystem.Get())
        hint->EventClicked.Subscribe(this, [this] { OnHintButtonClicked(); });
    if (IChallengeButton* challenge = ChallengeWidget())
        challenge->Clicked().Subscribe(this, [this] { OnChallengeButtonClicked(); });
}

// Looks the widget up anew on each call and returns null both without a button object and without
// a widget on it, so callers need a single test.
IChallengeButton* InGameControllerCanvas::ChallengeWidget() const
{
    GameObject* object = ChallengeButton.Get();
    return object ? object->GetComponent<IChallengeButton>() : nullptr;
}

// The handlers capture this, so both subscriptions made in Initialize are taken back here;
// otherwise a later click would call into a destroyed HUD.
void InGameControllerCanvas::OnDestroy()
{
    if (::HintSystem* hint = HintSystem.Get())
        hint->EventClicked.Unsubscribe(this);
    if (IChallengeButton* challenge = ChallengeWidget())
        challenge->Clicked().Unsubscribe(this);
}

void InGameControllerCanvas::OnFlintboxInitialize()
{
    const FlintboxConfig& config = GameConfig::Current();
    if (config.ShowShopButton > 0 || config.ShowChallenge > 0)
        if (::LinesCount* lines = LinesCount.Get())
            if (auto* rect = lines->gameObject().GetComponent<RectTransform>())
                rect->anchoredPosition.x = kLinesCountShiftedX;
    if (::ScalePulse* pulse = SpecialButtonPulse.Get())
        pulse->SetEnabled(SaveBoxLoader::Load().hasClickOnHardButton == 0);
    // Keeps the authored position for ShowCashbarValue, which starts from it each time. Until this
    // has run the stored position is (0, 0), and the bar would be placed there.
    if (GameObject* bar = Cashbar.Get())
        if (auto* rect = bar->GetComponent<RectTransform>())
            _startCashbarPosition = rect->anchoredPosition;
}

void InGameControllerCanvas::ShowCashbarValue()
{
    GameObject* bar = Cashbar.Get();
    if (bar == nullptr)
        return;
    if (auto* value = bar->transform().Find("Value"))
        if (auto* text = value->gameObject().GetComponent<Text>())
            text->SetText(std::to_string(SaveBoxLoader::Load().coins));
    // Resets to the stored position before replacing y, so repeated calls don't add up: a start of
    // (10, -100) becomes (10, -32) in the debriefing on every call.
    if (auto* rect = bar->GetComponent<RectTransform>())
    {
        rect->anchoredPosition = _startCashbarPosition;
        if (_currentPlace == ShowPlace::InDebriefing)
            rect->anchoredPosition.y = kCashbarDebriefingY;
    }
}

// Shows the hand only in the level arrangement, with the remote switch at exactly 1, on the chosen
// levels, and while the save has no visit to the challenge tab. Indices 5, 7 and 8 are levels 6, 8
// and 9.
void InGameControllerCanvas::TryShowChallengeTutorial()
{
    GameObject* object = ChallengeButton.Get();
    if (object == nullptr || _currentPlace != ShowPlace::InLevel || GameConfig::Current().ShowChallengeTutor != 1)
        return;
    const SaveBox box = SaveBoxLoader::Load();
    if (!ChallengeTutorialLevel(box.levelIndex) || box.hasGoChallengeTab != 0)
        return;
    // The level's tutorial goes first: while it is showing, the challenge hand stays away.
    if (ILevelTutorial* tutorial = Tutorial(); tutorial && tutorial->Showing())
        return;
    auto* button = object->GetComponent<IChallengeButton>();
    // The routine below holds the widget by a Ref to Component, so the interface pointer is cast
    // across. A null button gives a null host, so this one test covers a missing widget too.
    auto* host = dynamic_cast<Component*>(button);
    if (host == nullptr)
    {
        if (!_warnedChallengeButton)
            LogWarning("HUD", "the challenge button has no widget: no tutorial hand");
        _warnedChallengeButton = true;
        return;
    }
    button->ShowTutorial();
    // A rerun of Apply can get here while the earlier routine still waits for a touch; stopping it
    // keeps one waiter at a time.
    if (_challengeTutorial.IsRunning())
        StopRoutine(_challengeTutorial);
    _challengeTutorial = StartRoutine(HideChallengeTutorialOnTouch(host));
}

// Polls once per frame until the primary button or a touch is down. If it is already down at the
// start, the hand goes away without waiting.
Routine InGameControllerCanvas::HideChallengeTutorialOnTouch(Ref<Component> aButton)
{
    while (!Input::GetMouseButton(0))
        co_await Wait::EndOfFrame();
    // Frames may have passed since the start, so the Ref is resolved again here instead of keeping
    // a raw pointer across the waits.
    if (auto* button = dynamic_cast<IChallengeButton*>(aButton.Get()))
        button->HideTutorial();
}

const char* InGameControllerCanvas::EntryPoint() const
{
    switch (_currentPlace)
    {
    case ShowPlace::InLevel:
        return "Level";
    case ShowPlace::InDebriefing:
        return "Debriefing";
    default:
        return "";
    }
}

// Refreshes the cached hideUI flag and level number and shows the view, but leaves the single
// elements as they are; Apply sets those.
void InGameControllerCanvas::Show()
{
    _hideUI = GameData::Current() && GameData::Current()->HideUI;
    _levelNumber = SaveBoxLoader::Load().levelIndex + 1;
    if (InGameViewCanvas* view = _view.Get())
        view->Show();
}

// Leaves _currentPlace and the element states alone, so ShowInLastPlace can bring the same
// arrangement back.
void InGameControllerCanvas::Hide()
{
    ++_skipToken; // the level moved on: a skip answer from now on pays nothing
    if (::HintSystem* hint = HintSystem.Get())
        hint->Hide();
    HideScreen<ILevelBanner>();
    if (InGameViewCanvas* view = _view.Get())
        view->Hide();
}

// Null without an ink bar, so callers must test the pointer before subscribing.
platform::Event<>* InGameControllerCanvas::EventInkOver()
{
    ::PaidInkController* ink = PaidInkController.Get();
    return ink ? &ink->EventInkOver : nullptr;
}

bool InGameControllerCanvas::ViewShown() const
{
    InGameViewCanvas* view = _view.Get();
    return view && view->Active();
}

ILevelTutorial* InGameControllerCanvas::Tutorial() const
{
    return LevelPartners::Tutorial();
}

// ---------------------------------------------------------------- arrangements

HudSwitches InGameControllerCanvas::Switches() const
{
    // Config, save and tutorial are read afresh for each arrangement; only hideUI comes from the
    // value Show cached.
    const FlintboxConfig& config = GameConfig::Current();
    HudSwitches s;
    s.hideUI = _hideUI;
    s.showMenu = config.ShowMenu;
    s.showSelector = config.ShowSelector;
    s.showChallenge = config.ShowChallenge;
    s.showShopButton = config.ShowShopButton;
    s.showPaidInk = config.ShowPaidInk;
    s.showSpecialLevels = config.ShowSpecialLevels;
    s.levelIndex = SaveBoxLoader::Load().levelIndex;
    // Looks at the record of level 1 whatever level is being played. Modes ordered before Skiped
    // count as unfinished.
    s.firstLevelUnfinished = LevelDataLoader::LoadLevelByIndex(0).LevelMode < LevelModeId::Skiped;
    ILevelTutorial* tutorial = Tutorial();
    s.hasTutorial = tutorial != nullptr;
    s.tutorialShowing = tutorial && tutorial->Showing();
    return s;
}

void InGameControllerCanvas::Set(Ref<GameObject>& aButton, bool aVisible)
{
    if (GameObject* button = aButton.Get())
        button->SetActive(aVisible);
}

// The one place that switches the whole set of elements. With aAll false it keeps the remembered
// place and doesn't call Show, so HideAll clears the elements while the view itself stays as it
// was.
void InGameControllerCanvas::Apply(ShowPlace aPlace, bool aAll)
{
    if (aAll)
    {
        // Both steps must come before Switches: the place feeds the rules, and Show refreshes the
        // _hideUI that Switches copies.
        _currentPlace = aPlace;
        Show();
    }
    const HudElements e = HudRules::Compute(_currentPlace, Switches(), aAll);
    _elements = e;
    Set(RestartButton, e.restart);
    Set(SkipButton, e.skip);
    Set(SettingsButton, e.settings);
    Set(HomeButton, e.home);
    Set(LevelsButton, e.levels);
    if (IChallengeButton* challenge = ChallengeWidget())
    {
        // The widget keeps its badge and pulse with its own visibility.
        if (e.challenge)
            challenge->Show();
        else
            challenge->Hide();
    }
    else
        Set(ChallengeButton, e.challenge);
    Set(ShopButton, e.shop);
    Set(SpecialButton, e.special);
    Set(Cashbar, e.cashbar);
    if (e.cashbar)
        ShowCashbarValue();
    if (e.challenge)
        TryShowChallengeTutorial();
    if (::HintSystem* hint = HintSystem.Get())
    {
        if (e.hint)
        {
            hint->Show();
            // The button flashes once the player has failed or reset the level at least once by
            // these counters.
            if (LevelFailController::CountFailRecurring > 0 || GameData::LevelResetCount > 0)
                hint->ShowButtonHintFlash();
        }
        else
            hint->Hide();
    }
    if (::DrawProgress* meter = DrawProgress.Get())
    {
        if (e.drawProgress)
            meter->Show();
        else
            meter->Hide();
    }
    // Set again by each arrangement, so on an unfinished level 1 the bar goes back to waiting for
    // the next pen point.
    _hidePaidInkOn_1_Level = e.hidePaidInkOnFirstLevel;
    ShowPaidInk(e.paidInk);
}

void InGameControllerCanvas::ShowElementsInLevel()
{
    Apply(ShowPlace::InLevel, true);
}

void InGameControllerCanvas::ShowElementsInDebriefing()
{
    Apply(ShowPlace::InDebriefing, true);
}

// Switches the object only; the coin text and the position stay as ShowCashbarValue last left
// them.
void InGameControllerCanvas::ShowCashbar(bool aVisible)
{
    Set(Cashbar, aVisible);
}

void InGameControllerCanvas::ShowElementsInRoller()
{
    Apply(ShowPlace::InRoller, true);
}

// Works on the restart button alone, past HudRules, so Elements() still reports the last
// arrangement.
void InGameControllerCanvas::ShowReset(bool aVisible)
{
    if (aVisible)
        Show();
    Set(RestartButton, aVisible);
}

void InGameControllerCanvas::ShowInLastPlace()
{
    Apply(_currentPlace, true);
}

void InGameControllerCanvas::HideAll()
{
    Apply(_currentPlace, false);
}

// Showing also needs the remote switch, so a caller passing true can't bring up a bar that is
// turned off; hiding needs no condition.
void InGameControllerCanvas::ShowPaidInk(bool aVisible)
{
    ::PaidInkController* ink = PaidInkController.Get();
    if (!ink)
        return;
    if (aVisible && GameConfig::Current().ShowPaidInk > 0)
        ink->Show();
    else
        ink->Hide();
}

// ---------------------------------------------------------------- skip and hint

void InGameControllerCanvas::OnSkipButton()
{
    if (_navigation.HasLoadScene())
        return;
    HideAll();
    // Each press takes a new number. From 0, a press makes it 1 and its answer carries 1;
    // OnSkipAnswer accepts it and moves on to 2, so a second answer carrying 1 is dropped. Another
    // press after the timeout outdates the earlier request in the same way.
    const uint32_t token = ++_skipToken;
    _delayedCallLockUI = Delay::Second(*this, kSkipFallbackSeconds, [this, token] {
        // Hide or an answer within the two seconds has changed the token, and then the arrangement
        // must not come back over what followed.
        if (token != _skipToken)
            return;
        // The HUD comes back; the token stays until the level ends or is left, so a long ad still pays.
        ShowElementsInLevel();
    });
    // Without the SDK the failure answer is given at once with the matching token, which stops the
    // timer just started and restores the HUD.
    if (!Flintbox::Initialized())
    {
        OnSkipAnswer(token, false);
        return;
    }
    // The ad can outlast the HUD, so the callback holds a Ref and tests it instead of capturing
    // this.
    Ref<InGameControllerCanvas> self(this);
    Flintbox::Ads().ShowRewardedAd(RewardPlaceTo::String(RewardPlace::IngameSkipLevel), [self, token](bool aEarned) {
        if (InGameControllerCanvas* hud = self.Get())
            hud->OnSkipAnswer(token, aEarned);
    });
}

void InGameControllerCanvas::OnSkipAnswer(uint32_t aToken, bool aEarned)
{
    if (aToken != _skipToken || _navigation.HasLoadScene())
    {
        LogInfo("HUD", "a late skip ad answer pays nothing");
        return;
    }
    // Uses the token up before anything else happens, so this request can be answered once.
    ++_skipToken;
    if (_delayedCallLockUI.IsRunning())
        StopRoutine(_delayedCallLockUI);
    _delayedCallLockUI = {};
    if (!aEarned)
    {
        ShowElementsInLevel();
        return;
    }
    // The timeout may have brought the buttons back while the ad ran, so they are cleared again
    // before the view is hidden and the win starts.
    HideAll();
    Hide();
    if (LevelWinController* win = ManagerControllers::GetController<LevelWinController>())
        win->Activate();
    else
        LogWarning("HUD", "skip paid, but the level has no win edge");
}

// Shows the tutorial straight away only on an untouched level. Once drawing or the wake-up has
// begun, the scene is reloaded instead.
void InGameControllerCanvas::OnHintButtonClicked()
{
    if (::HintSystem* hint = HintSystem.Get())
        hint->Hide();
    // Set before the reload on purpose of order: the counter is static and so outlasts the scene
    // change.
    LevelFailController::CountFailRecurring = kHintFailCount;
    DrawController* draw = ManagerControllers::GetController<DrawController>();
    WakeupItemController* wakeup = ManagerControllers::GetController<WakeupItemController>();
    if ((draw && draw->HasStartDrawing()) || (wakeup && wakeup->HasStartWakeup()))
    {
        ReloadScene();
        return;
    }
    if (ILevelTutorial* tutorial = Tutorial())
        tutorial->Show();
}

// ---------------------------------------------------------------- level pass-through

void InGameControllerCanvas::OnDrawIteration()
{
    if (::DrawProgress* meter = DrawProgress.Get())
        meter->DrawStep();
    ::PaidInkController* ink = PaidInkController.Get();
    if (!ink)
        return;
    // Ends the wait set up by Apply: the first pen point shows the bar, and clearing the flag
    // keeps later points from showing it again. The flag is set only with ShowPaidInk above 0, so
    // the switch needs no second test.
    if (_hidePaidInkOn_1_Level)
    {
        ink->Show();
        _hidePaidInkOn_1_Level = false;
    }
    ink->OnDrawPointCreated();
}

void InGameControllerCanvas::OnDrawLineCreated()
{
    if (::PaidInkController* ink = PaidInkController.Get())
        ink->OnDrawLineCreated();
}

void InGameControllerCanvas::IntializePaidInk()
{
    if (GameConfig::Current().ShowPaidInk > 0)
        if (::PaidInkController* ink = PaidInkController.Get())
            ink->InitializeFromPayierPrefs();
}

// Without a bar the refill goes straight into the save, with current and total length equal: a
// refill of 12 is stored as 12 of 12, and aDuration has no effect.
void InGameControllerCanvas::RefillInk(float aInkLength, float aDuration)
{
    if (::PaidInkController* ink = PaidInkController.Get())
        ink->RefillInk(aInkLength, aDuration);
    else
        SaveBoxLoader::Update([aInkLength](SaveBox& aBox) {
            aBox.currentInkLenght = aInkLength;
            aBox.allInkLenght = aInkLength;
        });
}

// A level without a meter counts as one star.
int InGameControllerCanvas::GetStarsTaken() const
{
    ::DrawProgress* meter = DrawProgress.Get();
    return meter ? meter->GetStarsTaken() : 1;
}

float InGameControllerCanvas::GetCurInkLength() const
{
    ::PaidInkController* ink = PaidInkController.Get();
    return ink ? ink->GetCurInkLength() : 0.0f;
}

// Chooses between counter with short meter position and no counter with long position. With t = 8,
// level index 6 (n = 7) shows no counter, index 7 shows it with a flash, and index 8 shows it
// without. A t of 0 or less turns this rule off, as does paid ink; AllwaysShowLinesCount overrides
// both, but not a line count of 0.
void InGameControllerCanvas::TryShowLinesCount(int aCountLines)
{
    const int t = GameData::FirstLevelWithTwoLines;
    const int n = SaveBoxLoader::Load().levelIndex + 1;
    const bool always = GameData::Current() && GameData::Current()->AllwaysShowLinesCount;
    ::LinesCount* counter = LinesCount.Get();
    if (aCountLines > 0 && (always || (n >= t && t > 0 && GameConfig::Current().ShowPaidInk == 0)))
    {
        if (counter)
        {
            counter->Show(aCountLines);
            if (n == t)
                counter->PlayFlashAnim();
        }
        SetDrawProgressPosition(DrawProgressShortPosition.Get());
        return;
    }
    if (counter)
        counter->Hide();
    SetDrawProgressPosition(DrawProgressLongPosition.Get());
}

// Leaves the meter where it is; only TryShowLinesCount moves it.
void InGameControllerCanvas::HideLinesCount()
{
    if (::LinesCount* counter = LinesCount.Get())
        counter->Hide();
}

// Copies position and scale from a marker object. A missing marker or meter leaves things as they
// are.
void InGameControllerCanvas::SetDrawProgressPosition(GameObject* aPosition)
{
    ::DrawProgress* meter = DrawProgress.Get();
    if (!meter || !aPosition)
        return;
    meter->gameObject().transform().SetPosition(aPosition->transform().position());
    meter->gameObject().transform().SetLocalScale(aPosition->transform().localScale());
}

// ---------------------------------------------------------------- level start offers

void InGameControllerCanvas::OnMainLevelStarted(bool aOutOfInk)
{
    // The popup hears of every level start, even one that ends in the ink dialog, and before it is
    // asked whether it needs to show.
    HintPopupController* popup = UIManager::Get<HintPopupController>();
    if (popup)
        popup->OnLevelStarted();
    if (aOutOfInk)
    {
        if (IRanOutInkDialog* dialog = UIManager::Get<IRanOutInkDialog>())
            dialog->ShowDialog();
        else
            LogWarning("HUD", "out of ink, and no ran-out-of-ink dialog is registered with UIManager");
        return;
    }
    if (popup && popup->GetInNeedToShow())
    {
        Hide();
        // The close handler is attached before Show. It undoes the Hide above, since
        // ShowElementsInLevel shows the view again through Apply.
        popup->OnHide([this] { ShowElementsInLevel(); }).Show();
        return;
    }
    if (UIManager::Current())
        if (TutorialHintController* pointer = UIManager::Current()->FindController<TutorialHintController>())
            pointer->Show();
}

// Hands each reference to the visitor under its field name; a Ref missing from this list would not
// be seen by it.
void InGameControllerCanvas::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("Cashbar", Cashbar);
    aVisitor.Field("SpecialButtonPulse", SpecialButtonPulse);
    aVisitor.Field("RestartButton", RestartButton);
    aVisitor.Field("SpecialButton", SpecialButton);
    aVisitor.Field("HomeButton", HomeButton);
    aVisitor.Field("LevelsButton", LevelsButton);
    aVisitor.Field("SettingsButton", SettingsButton);
    aVisitor.Field("SkipButton", SkipButton);
    aVisitor.Field("ShopButton", ShopButton);
    aVisitor.Field("ChallengeButton", ChallengeButton);
    aVisitor.Field("LinesCount", LinesCount);
    aVisitor.Field("HintSystem", HintSystem);
    aVisitor.Field("DrawProgress", DrawProgress);
    aVisitor.Field("PaidInkController", PaidInkController);
    aVisitor.Field("DrawProgressShortPosition", DrawProgressShortPosition);
    aVisitor.Field("DrawProgressLongPosition", DrawProgressLongPosition);
}
