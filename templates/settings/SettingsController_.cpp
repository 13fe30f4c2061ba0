/*
 * Connects the settings popup's view with the save record, the audio mixer and the rate-us dialog.
 * Show copies the saved values and texts into the view before it appears; a switch click comes
 * back as a view event, flips the saved flag and returns the new value to the switch. The
 * controller's subscriptions start in Show and end on close, on rate-us or on leaving the engine.
 * The callback given to OnNext waits in the controller until a close uses it.
 */
#include "templates/settings/SettingsController_.h"

#include "templates/settings/SettingsView.h"
#include "templates/settings/SettingsTypes.h"

#include "shell/boot/BuildVersion.h"
#include "shell/save/SaveBox.h"
#include "shell/screens/MenuLookup.h"
#include "shell/screens/rateus/RateUsController.h"
#include "shell/ui/ScreenSupport.h"

#include <framework/A.h>
#include <framework/ZilDelayed.h>
#include <framework/ZilMath.h>
#include <platform/audio/AudioMixer.h>
#include <platform/data/Resources.h>
#include <platform/io/DeviceInfo.h>
#include <publisher_kit/Flintbox.h>

void SettingsController_::ApplyVolume(bool aSoundOn)
{
    // The input is only ever 0 or 1, so just the two ends of the range are used: 1 gives 0 and 0
    // gives -80.
    platform::AudioMixer::Main().SetFloat("Volume", ZilMath::Remap(aSoundOn ? 1.0f : 0.0f, 0.0f, 1.0f, -80.0f, 0.0f));
}

std::string SettingsController_::VersionText(const std::string& aAppVersion, bool aHasBuild, const std::string& aBuild)
{
    return "Ver " + aAppVersion + (aHasBuild ? " (build " + aBuild + ")" : std::string(" (build ?)"));
}

void SettingsController_::AddedToEngine()
{
    screens::InjectSafely(this, "SettingsController_");
    // Applied on joining the engine, so a saved sound-off choice takes effect without the popup
    // being opened.
    ApplyVolume(SaveBoxLoader::Load().enableSounds);
    EnsureSettingsTypes();
    _view = screens::CreateTemplateView<SettingsView>(kViewPath);
}

void SettingsController_::RemovedFromEngine()
{
    // Needs the view still in place, so it runs before the destruction below.
    RemoveHandlers();
    if (SettingsView* view = _view.Get())
        platform::Object::Destroy(&view->gameObject());
    _view = nullptr;
}

SettingsController_& SettingsController_::OnNext(std::function<void()> aCallback)
{
    // Replaces a callback that is still waiting; only the latest one runs.
    _nextCallback = std::move(aCallback);
    return *this;
}

void SettingsController_::AddHandlers()
{
    SettingsView* view = _view.Get();
    // With no view the flag stays false, so a later call can still subscribe.
    if (_isHasHandlers || view == nullptr)
        return;
    _isHasHandlers = true;
    _close = view->EventClose.Subscribe([this] { CloseHandler(); });
    _sounds = view->EventToggleSounds.Subscribe([this](SettingsToggle& aToggle) { ToggleSoundsHandler(aToggle); });
    _vibro = view->EventToggleVibro.Subscribe([this](SettingsToggle& aToggle) { ToggleVibroHandler(aToggle); });
    _restore = view->EventRestorePurchases.Subscribe([this] { RestorePurchasesHandler(); });
    _rate = view->EventRateUs.Subscribe([this] { RateUsHandler(); });
}

void SettingsController_::RemoveHandlers()
{
    if (!_isHasHandlers)
        return;
    _isHasHandlers = false;
    if (SettingsView* view = _view.Get())
    {
        view->EventClose.Unsubscribe(_close);
        view->EventToggleSounds.Unsubscribe(_sounds);
        view->EventToggleVibro.Unsubscribe(_vibro);
        view->EventRestorePurchases.Unsubscribe(_restore);
        view->EventRateUs.Unsubscribe(_rate);
    }
}

void SettingsController_::Show()
{
    SettingsView* view = _view.Get();
    if (view == nullptr)
        return;
    AddHandlers();
    // Read again at each Show, so the switches follow changes saved while the popup was closed.
    // SetValueNow puts them in place without animation.
    const SaveBox box = SaveBoxLoader::Load();
    if (SettingsToggle* t = view->toggleSounds.Get())
        t->SetValueNow(box.enableSounds);
    if (SettingsToggle* t = view->toggleVibro.Get())
        t->SetValueNow(box.enableVibro);
    view->ShowRestorePurchases(false);
    const auto build = platform::Resources::Load<BuildVersion>(BuildVersion::ResourcePath);
    view->SetVersion(VersionText(platform::DeviceInfo::Current().AppVersion(), build != nullptr,
                                 build ? build->value : std::string()));
    // Until Flintbox is initialized the version part stays empty and the label reads just "config
    // ".
    const std::string config = Flintbox::Initialized() ? Flintbox::Data().CurrentConfigVersion() : std::string();
    view->SetConfig("config " + config);
    view->Show();
}

// Leaves the controller's own subscriptions in place. The view's Hide drops its button and switch
// subscriptions, so clicks stop arriving anyway.
void SettingsController_::Hide()
{
    if (SettingsView* view = _view.Get())
        view->Hide();
}

void SettingsController_::ToggleSoundsHandler(SettingsToggle& aToggle)
{
    // Carries the new value out of the update, so the mixer and the switch follow what was
    // written: a saved true becomes false, the volume goes to -80 and the switch shows Off.
    bool on = true;
    SaveBoxLoader::Update([&on](SaveBox& aBox) {
        aBox.enableSounds = !aBox.enableSounds;
        on = aBox.enableSounds;
    });
    ApplyVolume(on);
    aToggle.SetValue(on);
}

void SettingsController_::ToggleVibroHandler(SettingsToggle& aToggle)
{
    bool on = true;
    SaveBoxLoader::Update([&on](SaveBox& aBox) {
        aBox.enableVibro = !aBox.enableVibro;
        on = aBox.enableVibro;
    });
    // The new value is only saved and shown; no device call is made here.
    aToggle.SetValue(on);
}

void SettingsController_::RestorePurchasesHandler()
{
    A::Warning("Restore purchases handler not implemented yet!");
}

void SettingsController_::RateUsHandler()
{
    Hide();
    // Show subscribes again on the way back, whether from the dialog or from the fallback below.
    RemoveHandlers();
    RateUsController* rateUs = screens::FindInMenu<RateUsController>();
    if (rateUs == nullptr)
    {
        A::Warning("No rate-us dialog in the Menu scenario; the settings popup comes back", "[Settings]");
        Show();
        return;
    }
    // The dialog's number is ignored, and the popup is looked up when the dialog finishes. The
    // waiting OnNext callback is untouched by this detour, so it still runs on the later close.
    rateUs->OnNext([](int) {
        if (SettingsController_* settings = screens::FindInMenu<SettingsController_>())
            settings->Show();
    });
    rateUs->Show();
}

void SettingsController_::CloseHandler()
{
    // Unsubscribing first means a second close event cannot schedule another delayed call.
    RemoveHandlers();
    Hide();
    ZilDelayed::Call(0.25f, [this] {
        if (_nextCallback)
        {
            // Moved out and cleared before the call, so a callback that itself calls OnNext keeps
            // its new registration. The explicit null is needed because a moved-from std::function
            // has an unspecified state.
            auto callback = std::move(_nextCallback);
            _nextCallback = nullptr;
            callback();
        }
    });
}
