// The template settings popup's view: sound and vibration switches (SettingsToggle), rate-us and
// restore-purchases buttons, the version and configuration texts, and three hidden buttons typing the
// digits 1, 2 and 3 of the developer access code (development builds only; a player build removes them
// when the view loads). A typed code that matches toggles the save record's debugMode once, raises
// EVENT_DEBUG_MODE and closes the popup; after a wrong digit nothing matches until the popup is shown
// again. The typed digits are never logged. Main thread only.
#pragma once

#include "shell/ui/DialogTweens.h"
#include "shell/ui/UIElement.h"

#include <framework/ZilInject.h>
#include <platform/core/Event.h>
#include <platform/tween/Tween.h>

#include <string>
#include <vector>

class ResizeScreenHandler;
class UIButtonTrigger;

class SettingsToggle : public UIElement
{
public:
    enum class State
    {
        On = 0,
        Off = 1,
    };
    struct StateItem
    {
        State state = State::On;
        float togglePosition = 0.0f;
        float backgroundAlpha = 0.0f;
        std::string iconSpriteName;
        void VisitFields(platform::FieldVisitor& aVisitor);
    };
    using SettingsToggleDelegate = platform::Event<SettingsToggle&>;

    SettingsToggleDelegate EventChange;

    // ---- editor fields ----
    platform::Ref<platform::UISprite> sprBackground;
    platform::Ref<platform::UISprite> sprIcon;
    platform::Ref<platform::UISprite> sprToggle;
    std::vector<StateItem> states;

    bool Value() const { return _value; }
    // Shows the value at once.
    void SetValueNow(bool aValue);
    // Shows the value animated.
    void SetValue(bool aValue);
    void Click();

    void Awake() override;
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void ShowValue(bool aAnimate);
    platform::Ref<UIButtonTrigger> _trigger;
    platform::EventSubscription _click = 0;
    bool _value = false;
    platform::Tween _tweenBackgroundAlpha, _tweenTogglePosition;
};

class SettingsView : public UIElement
{
public:
    static inline platform::Event<> EVENT_DEBUG_MODE;

    platform::Event<> EventClose;
    platform::Event<> EventRestorePurchases;
    platform::Event<> EventRateUs;
    platform::Event<SettingsToggle&> EventToggleSounds;
    platform::Event<SettingsToggle&> EventToggleVibro;

    // ---- editor fields ----
    platform::Ref<platform::UIWidget> top;
    platform::Ref<platform::UIWidget> popup;
    platform::Ref<platform::UISprite> background;
    platform::Ref<platform::UILabel> lblVersion;
    platform::Ref<platform::UILabel> lblConfig;
    platform::Ref<UIButtonTrigger> btnClose;
    platform::Ref<UIButtonTrigger> btnRestorePurchases;
    platform::Ref<UIButtonTrigger> btnRateUs;
    platform::Ref<UIButtonTrigger> debugBtn_1;
    platform::Ref<UIButtonTrigger> debugBtn_2;
    platform::Ref<UIButtonTrigger> debugBtn_3;
    platform::Ref<SettingsToggle> toggleSounds;
    platform::Ref<SettingsToggle> toggleVibro;

    ResizeScreenHandler* ResizeHandler = nullptr;
    static void InjectMembers(ZilInjectMembers<SettingsView>& aMembers);

    SettingsView& Show();
    SettingsView& Hide();
    void SetVersion(const std::string& aText);
    void SetConfig(const std::string& aText);
    void ShowRestorePurchases(bool aVisible);
    void UpdateVisual(platform::Vector2 aScreenSize, float aScale);
    // A hidden button's digit; does nothing in a player build.
    void TypeDigit(char aDigit);

    void Awake() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void AddHandlers();
    void RemoveHandlers();

    DialogTweens _tweens;
    platform::Tween _tweenRestorePurchases;
    bool _isHasHandlers = false;
    std::string _debugPassword;
    std::vector<std::pair<UIButtonTrigger*, platform::EventSubscription>> _clicks;
    std::vector<std::pair<SettingsToggle*, platform::EventSubscription>> _toggles;
};
