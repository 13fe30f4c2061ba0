/*
 * Runs the settings popup: it loads the saved switches into the view, writes each change back to
 * the save and holds a pause while open. Buttons reach the handlers by the message names
 * registered in Awake. Show takes the pause token; Hide gives it back unless OnCloseHandler has
 * set _closing, in which case the delayed step releases it and runs the close callback. _active
 * and _closing together decide whether a click still counts. The developer handlers have an effect
 * only in a development build.
 */
#include "meta/popups/SettingsControllerCanvas.h"

#include "gameplay/hints/HintSystem.h"

#include "gameplay/partners/IWinScreen.h"
#include "shell/boot/BuildVersion.h"
#include "shell/registry/UIManager.h"
#include "shell/save/LevelData.h"
#include "shell/save/SaveBox.h"
#include "shell/timing/Delay.h"

#include <framework/A.h>
#include <platform/audio/AudioMixer.h>
#include <platform/core/Engine.h>
#include <platform/core/GameObject.h>
#include <platform/data/FieldVisitor.h>
#include <platform/data/Resources.h>
#include <platform/io/DeviceInfo.h>
#include <platform/prefs/PlayerPrefs.h>
#include <platform/sdk/Sdk.h>
#include <platform/ui/Graphic.h>
#include <platform/ui/Selectable.h>
#include <publisher_kit/Flintbox.h>

namespace
{
constexpr float kCloseDelay = 0.25f;
const char* Bool(bool aValue)
{
    return aValue ? "True" : "False";
}

// The switch's "on" look is a whole object (track, knob, label): shown with the state.
void ShowState(platform::Toggle* aToggle)
{
    // Both references may be empty: a toggle without a graphic keeps working, just without this
    // visual switch.
    if (aToggle)
        if (platform::Graphic* look = aToggle->graphic.Get())
            look->gameObject().SetActive(aToggle->isOn());
}
} // namespace

void SettingsControllerCanvas::Awake()
{
    RegisterMessage("OnToggleSoundsHandler", [this] { OnToggleSoundsHandler(); });
    RegisterMessage("OnToggleVibroHandler", [this] { OnToggleVibroHandler(); });
    RegisterMessage("OnCloseHandler", [this] { OnCloseHandler(); });
#if GAME_DEVELOPMENT
    // The scene may send the key as text or as a number; both end up as the same string, so 7 and
    // "7" type the same digit. Other argument types are ignored.
    RegisterMessage("OnInvisibleDebugButton", [this](const platform::MessageArg& aArg) {
        if (const std::string* key = std::get_if<std::string>(&aArg))
            OnInvisibleDebugButton(*key);
        else if (const int* digit = std::get_if<int>(&aArg))
            OnInvisibleDebugButton(std::to_string(*digit));
    });
    RegisterMessage("OnNextLevelButton", [this] { OnNextLevelButton(); });
    RegisterMessage("OnClear", [this] { OnClear(); });
    RegisterMessage("OnCoins", [this] { OnCoins(); });
    RegisterMessage("OnAddFreeHintButton", [this] { OnAddFreeHintButton(); });
#endif
}

void SettingsControllerCanvas::OnDestroy()
{
    // Covers a popup destroyed while open or during the close delay, when nothing else would give
    // the pause back.
    PauseStack::Release(_pause);
}

SettingsControllerCanvas& SettingsControllerCanvas::OnClose(std::function<void()> aCallback)
{
    // Kept for one close only: OnCloseHandler empties it before the call, so each opening that
    // needs a callback sets it again. A second call before closing replaces the first callback.
    _nextCallback = std::move(aCallback);
    return *this;
}

void SettingsControllerCanvas::ApplyVolume(bool aSoundOn)
{
    // 1 (on) maps to 0 dB, 0 (off) to -80 dB.
    const float level = aSoundOn ? 1.0f : 0.0f;
    platform::AudioMixer::Main().SetFloat("Volume", -80.0f + level * 80.0f);
}

std::string SettingsControllerCanvas::VersionText(const std::string& aAppVersion, const std::string& aBuild)
{
    return "Ver " + aAppVersion + " (build " + (aBuild.empty() ? std::string("?") : aBuild) + ")";
}

void SettingsControllerCanvas::Initialize()
{
    _view = gameObject().GetComponentInChildren<SettingsViewCanvas>(true);
    if (SettingsViewCanvas* view = _view.Get())
        view->Hide();
    else
        A::Error("SettingsControllerCanvas: no SettingsViewCanvas below " + gameObject().Path());
    // The controller's own object is active while the popup is closed; opening and closing go
    // through the view alone.
    gameObject().SetActive(true);
    for (const auto& button : DebugButtons)
        if (platform::GameObject* go = button.Get())
            go->SetActive(false);
#if !GAME_DEVELOPMENT
    for (const auto& button : DeveloperCodeButtons)
        if (platform::GameObject* go = button.Get())
            platform::Object::Destroy(go);
    // The list must not keep references to the objects just destroyed.
    DeveloperCodeButtons.clear();
#endif
    // The saved sound choice has to take effect at start, before the popup is ever opened.
    ApplyVolume(SaveBoxLoader::Load().enableSounds);
}

void SettingsControllerCanvas::Show()
{
    // A token already held is kept, so calling Show twice does not take a second pause that one
    // release could not undo.
    if (_pause == 0)
        _pause = PauseStack::Take("SettingsPopup");
    _closing = false;
    _active = true;
    // Each opening starts with an empty code, so digits typed earlier do not count.
    _debugCode.clear();
    const SaveBox box = SaveBoxLoader::Load();
    if (platform::Toggle* toggle = toggleSound.Get())
        toggle->SetIsOnWithoutNotify(box.enableSounds);
    if (platform::Toggle* toggle = toggleVibro.Get())
        toggle->SetIsOnWithoutNotify(box.enableVibro);
    ShowState(toggleSound.Get());
    ShowState(toggleVibro.Get());

    if (platform::Text* text = TextVersion.Get())
    {
        // A missing build resource is not an error; VersionText prints a question mark for it.
        const auto build = platform::Resources::Load<BuildVersion>(BuildVersion::ResourcePath);
        text->SetText(VersionText(platform::DeviceInfo::Current().AppVersion(), build ? build->value : ""));
    }
    if (platform::Text* text = TextConfig.Get())
    {
        std::string version = "-";
        try
        {
            if (Flintbox::Initialized())
                version = Flintbox::Data().CurrentConfigVersion();
        }
        catch (const std::exception&)
        {
            // Shown before the kit's data service exists: the dash stands for "not known yet".
        }
        text->SetText("config " + version);
    }
    if (SettingsViewCanvas* view = _view.Get())
        view->Show();
}

void SettingsControllerCanvas::Hide()
{
    _debugCode.clear();
    _active = false;
    if (SettingsViewCanvas* view = _view.Get())
        view->Hide();
    // Hidden by anything but the close button (the level start hides every screen): nobody would release
    // the pause later.
    if (!_closing)
        ReleasePause();
}

void SettingsControllerCanvas::ReleasePause()
{
    PauseStack::Release(_pause);
}

void SettingsControllerCanvas::OnToggleSoundsHandler()
{
    const platform::Toggle* toggle = toggleSound.Get();
    if (!toggle)
        return;
    const bool on = toggle->isOn();
    ShowState(toggleSound.Get());
    A::Log(std::string("SettingsControllerCanvas OnToggleSoundsHandler=") + Bool(on));
    // The value is saved first and then applied to the mixer, so this run and the next start
    // agree.
    SaveBoxLoader::Update([on](SaveBox& aBox) { aBox.enableSounds = on; });
    ApplyVolume(on);
}

void SettingsControllerCanvas::OnToggleVibroHandler()
{
    const platform::Toggle* toggle = toggleVibro.Get();
    if (!toggle)
        return;
    const bool on = toggle->isOn();
    ShowState(toggleVibro.Get());
    A::Log(std::string("SettingsControllerCanvas OnToggleVibroHandler=") + Bool(on));
    SaveBoxLoader::Update([on](SaveBox& aBox) { aBox.enableVibro = on; });
    platform::Sdk::Haptics().SetHapticsActive(on);
}

void SettingsControllerCanvas::OnCloseHandler()
{
    // Ignores a click when the popup is not open, and a second click within the delay, which would
    // otherwise schedule the callback twice.
    if (!_active || _closing)
        return;
    // Must be set before Hide: it tells Hide to leave the pause alone, so the game stays paused
    // until the delay has passed.
    _closing = true;
    Hide();
    Delay::Second(
        *this, kCloseDelay,
        [this] {
            _closing = false;
            // The pause is released before the callback, so the callback runs without this popup's
            // hold on the game.
            ReleasePause();
            // Moved out and cleared before the call, so the callback may open the popup again with
            // a new OnClose without losing it afterwards.
            auto callback = std::move(_nextCallback);
            _nextCallback = nullptr;
            if (callback)
                callback();
        },
        true);
}

void SettingsControllerCanvas::OnInvisibleDebugButton(const std::string& aDebugKey)
{
#if GAME_DEVELOPMENT
    if (!_active)
        return;
    // The whole input since opening must equal the code. With the code 123, typing 1, 2, 2, 3 does
    // not match and further digits cannot repair it; the popup has to be reopened.
    _debugCode += aDebugKey;
    // An unset code keeps the panel shut instead of matching an empty input.
    if (DeveloperCode.empty() || _debugCode != DeveloperCode)
        return;
    for (const auto& button : DebugButtons)
        if (platform::GameObject* go = button.Get())
            go->SetActive(true);
    DebugMode = true;
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.debugMode = true; });
    A::Log("SettingsControllerCanvas: developer panel open");
    _eventDebugMode.Raise();
#else
    (void)aDebugKey;
#endif
}

void SettingsControllerCanvas::OnNextLevelButton()
{
#if GAME_DEVELOPMENT
    // Skips one level on in the save. From index 4, level 4 is marked Open and the index becomes
    // 5; level 5 is opened, and readyForOpen set, only if it was still Close.
    SaveBoxLoader::Update([](SaveBox& aBox) {
        LevelData& current = LevelDataLoader::LoadLevelByIndex(aBox.levelIndex);
        current.LevelMode = LevelModeId::Open;
        LevelDataLoader::SaveLevel(current);
        aBox.levelIndex += 1;
        LevelData& next = LevelDataLoader::LoadLevelByIndex(aBox.levelIndex);
        if (next.LevelMode == LevelModeId::Close)
        {
            next.LevelMode = LevelModeId::Open;
            LevelDataLoader::SaveLevel(next);
            aBox.readyForOpen = true;
        }
    });
    // With _closing false, Hide releases the pause at once, so the next level does not load
    // frozen.
    _closing = false;
    Hide();
    if (IWinScreen* win = UIManager::Get<IWinScreen>())
        win->LoadNextLevel();
    else
        A::Warning("SettingsControllerCanvas: no win screen to load the next level");
#endif
}

void SettingsControllerCanvas::OnClear()
{
#if GAME_DEVELOPMENT
    platform::PlayerPrefs::DeleteAll();
    platform::PlayerPrefs::Save();
    // The engine is asked to quit after the wipe, so the run does not carry on with state read
    // before it.
    gameObject().engine().RequestQuit();
#endif
}

void SettingsControllerCanvas::OnCoins()
{
#if GAME_DEVELOPMENT
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.coins += 1000; });
#endif
}

void SettingsControllerCanvas::OnAddFreeHintButton()
{
#if GAME_DEVELOPMENT
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.freeHintCount += 5; });
    // A hint button on screen shows the new count at once.
    if (HintSystem* hint = platform::FindObjectOfType<HintSystem>(true))
        hint->Show();
#endif
}

void SettingsControllerCanvas::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("toggleSound", toggleSound);
    aVisitor.Field("toggleVibro", toggleVibro);
    aVisitor.Field("TextVersion", TextVersion);
    aVisitor.Field("TextConfig", TextConfig);
    aVisitor.Field("DebugButtons", DebugButtons);
    aVisitor.Field("DeveloperCodeButtons", DeveloperCodeButtons);
    aVisitor.Field("DeveloperCode", DeveloperCode);
}
