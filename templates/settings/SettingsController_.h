// SettingsController_: the template settings popup, kept in the Menu scenario when a game creates it.
// Sound switches the audio mixer's "Volume" between 0 dB (on) and -80 dB (off) and saves enableSounds;
// vibration saves enableVibro; rate-us opens the rate-us dialog and comes back to the popup; restore
// purchases only logs that it is not built. Show writes "Ver <app> (build <n>)" (or "(build ?)" without
// the build-number resource) and "config <version>". Close runs the one-shot OnNext callback 0.25 s
// after the popup closes. Main thread only.
#pragma once

#include "shell/registry/IController.h"

#include <framework/ISystem.h>
#include <platform/core/Event.h>
#include <platform/core/Ref.h>

#include <functional>
#include <string>

class SettingsToggle;
class SettingsView;

class SettingsController_ : public IController, public ISystem
{
public:
    static constexpr const char* kViewPath = "UI/SettingsView/SettingsView";

    void AddedToEngine() override;
    void RemovedFromEngine() override;
    void Show() override;
    void Hide() override;
    SettingsController_& OnNext(std::function<void()> aCallback);

    static void ApplyVolume(bool aSoundOn);
    static std::string VersionText(const std::string& aAppVersion, bool aHasBuild, const std::string& aBuild);

    SettingsView* View() const { return _view.Get(); }

private:
    void AddHandlers();
    void RemoveHandlers();
    void CloseHandler();
    void ToggleSoundsHandler(SettingsToggle& aToggle);
    void ToggleVibroHandler(SettingsToggle& aToggle);
    void RestorePurchasesHandler();
    void RateUsHandler();

    platform::Ref<SettingsView> _view;
    bool _isHasHandlers = false;
    std::function<void()> _nextCallback;
    platform::EventSubscription _close = 0, _sounds = 0, _vibro = 0, _restore = 0, _rate = 0;
};
