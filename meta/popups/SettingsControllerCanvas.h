// SettingsControllerCanvas: the modal settings popup (sound and vibration, saved at once; the version and
// configuration texts; in a development build only, the hidden developer panel).
//
//     UIManager::Get<SettingsControllerCanvas>()->OnClose([this] { ShowMenuButtons(true); }).Show();
//
// The popup pauses through the shared PauseStack: its token is released 0.25 s of real time after the
// close button (then the close callback runs), or at once when the popup is hidden any other way (the
// level start's HideAll), so it can never leave the level frozen.
#pragma once

#include "gameplay/hud/ISettingsPopup.h"
#include "gameplay/partners/IDeveloperPanel.h"
#include "shell/timing/PauseStack.h"
#include "shell/ui/BaseControllerCanvas.h"
#include "shell/ui/BaseViewCanvas.h"
#include "shell/registry/IControllerUI.h"

#include <platform/core/Ref.h>

#include <functional>
#include <string>
#include <vector>

namespace platform
{
class GameObject;
class Text;
class Toggle;
} // namespace platform

class SettingsViewCanvas : public BaseViewCanvas
{
};

class SettingsControllerCanvas : public BaseControllerCanvas,
                                 public IControllerUI,
                                 public ISettingsPopup,
                                 public IDeveloperPanel
{
public:
    void ShowSettings(std::function<void()> aOnClose) override { OnClose(std::move(aOnClose)).Show(); }
    // Raised when the developer panel opens, after debugMode is stored (development builds only).
    platform::Event<>& EventDebugMode() override { return _eventDebugMode; }
    // The developer panel was opened in this run (never saved).
    static inline bool DebugMode = false;

    platform::Ref<platform::Toggle> toggleSound;
    platform::Ref<platform::Toggle> toggleVibro;
    platform::Ref<platform::Text> TextVersion;
    platform::Ref<platform::Text> TextConfig;
    std::vector<platform::Ref<platform::GameObject>> DebugButtons;
    // The hidden buttons that type the developer code; a player build removes them from the view, so a
    // tap there is not a message nobody receives.
    std::vector<platform::Ref<platform::GameObject>> DeveloperCodeButtons;
    // The five digits that open the developer panel (scene data; read only in a development build).
    std::string DeveloperCode;

    SettingsControllerCanvas& OnClose(std::function<void()> aCallback);

    void OnFlintboxInitialize() override {}
    void Initialize() override;
    void Show() override;
    void Hide() override;

    void OnToggleSoundsHandler();
    void OnToggleVibroHandler();
    void OnCloseHandler();
    void OnInvisibleDebugButton(const std::string& aDebugKey);
    void OnNextLevelButton();
    void OnClear();
    void OnCoins();
    void OnAddFreeHintButton();

    bool Active() const { return _active; }
    // "Ver 1.0.0 (build 7)" / "Ver 1.0.0 (build ?)".
    static std::string VersionText(const std::string& aAppVersion, const std::string& aBuild);
    static void ApplyVolume(bool aSoundOn);

    void Awake() override;
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void ReleasePause();

    platform::Ref<SettingsViewCanvas> _view;
    platform::Event<> _eventDebugMode;
    std::function<void()> _nextCallback;
    std::string _debugCode;
    PauseStack::Token _pause = 0;
    bool _active = false;
    bool _closing = false;
};
