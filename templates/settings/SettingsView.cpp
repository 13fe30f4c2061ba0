/*
 * Displays the settings popup and turns its clicks into events, leaving the decisions to
 * listeners. A switch click goes from the trigger to SettingsToggle::Click, through EventChange to
 * the view's sound or vibration event, and the listener answers with SetValue. The view's
 * subscriptions last from Show to Hide, while each switch keeps its own from Awake to OnDestroy.
 * In development builds the digit buttons collect a typed text that can also raise the close
 * event.
 */
#include "templates/settings/SettingsView.h"

#include "shell/save/SaveBox.h"
#include "shell/ui/ResizeScreenHandler.h"
#include "shell/ui/ScreenSupport.h"
#include "shell/ui/UIButtonTrigger.h"
#include "shell/ui/WidgetTweens.h"

#include <platform/core/GameObject.h>
#include <platform/data/FieldVisitor.h>

using platform::Ease;

#if GAME_DEVELOPMENT
namespace
{
// The developer access code; a player build holds none.
constexpr const char* kDeveloperCode = "23113";
} // namespace
#endif

// ---- SettingsToggle ----

namespace
{
// Gives the visitor a name for each state, so the field is handled by name and not by bare number.
const platform::EnumEntry<SettingsToggle::State> kStateNames[] = {
    {"On", SettingsToggle::State::On},
    {"Off", SettingsToggle::State::Off},
};
} // namespace

void SettingsToggle::StateItem::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("state", state, kStateNames);
    aVisitor.Field("togglePosition", togglePosition);
    aVisitor.Field("backgroundAlpha", backgroundAlpha);
    aVisitor.Field("iconSpriteName", iconSpriteName);
}

void SettingsToggle::Awake()
{
    UIElement::Awake();
    // The trigger is expected on the switch's own game object. Without one the switch still shows
    // values but gets no clicks from it.
    _trigger = gameObject().GetComponent<UIButtonTrigger>();
    if (UIButtonTrigger* trigger = _trigger.Get())
        _click = trigger->EventClick.Subscribe([this] { Click(); });
}

void SettingsToggle::OnDestroy()
{
    // The subscription captures this switch, so it must end before the switch is gone.
    if (UIButtonTrigger* trigger = _trigger.Get())
        trigger->EventClick.Unsubscribe(_click);
}

void SettingsToggle::Click()
{
    // The listener decides the new value and shows it.
    if (!EventChange.Empty())
        EventChange.Raise(*this);
}

void SettingsToggle::SetValueNow(bool aValue)
{
    _value = aValue;
    ShowValue(false);
}

void SettingsToggle::SetValue(bool aValue)
{
    _value = aValue;
    ShowValue(true);
}

void SettingsToggle::ShowValue(bool aAnimate)
{
    const State state = _value ? State::On : State::Off;
    // The first entry for the state wins. If the list has none, the defaults apply: position 0 and
    // alpha 0.
    StateItem look;
    for (const StateItem& item : states)
        if (item.state == state)
        {
            look = item;
            break;
        }
    if (platform::UISprite* icon = sprIcon.Get())
        icon->spriteName = look.iconSpriteName;
    // Only x depends on the state; y stays at -2 in both.
    const platform::Vector3 knob{look.togglePosition, -2.0f, 0.0f};
    // Done before both branches: a tween left running would overwrite the values set at once
    // below.
    _tweenBackgroundAlpha.Kill();
    _tweenTogglePosition.Kill();
    if (!aAnimate)
    {
        if (platform::UISprite* bg = sprBackground.Get())
            bg->SetAlpha(look.backgroundAlpha);
        if (platform::UISprite* toggle = sprToggle.Get())
            toggle->transform().SetLocalPosition(knob);
        return;
    }
    if (platform::UISprite* bg = sprBackground.Get())
        _tweenBackgroundAlpha = UIWidgetExtension::DoAlpha(*bg, look.backgroundAlpha, 0.25f);
    if (platform::UISprite* toggle = sprToggle.Get())
        _tweenTogglePosition = UIWidgetExtension::DoPosition(*toggle, knob, 0.25f).SetEase(Ease::OutSine);
}

void SettingsToggle::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("sprBackground", sprBackground);
    aVisitor.Field("sprIcon", sprIcon);
    aVisitor.Field("sprToggle", sprToggle);
    aVisitor.Field("states", states);
}

// ---- SettingsView ----

void SettingsView::InjectMembers(ZilInjectMembers<SettingsView>& aMembers)
{
    // Awake runs this injection before it starts following the screen size, which needs the
    // handler.
    aMembers.Field(&SettingsView::ResizeHandler);
}

void SettingsView::Awake()
{
    UIElement::Awake();
#if !GAME_DEVELOPMENT
    // A player build has no developer code: its buttons go with the view's loading.
    for (platform::Ref<UIButtonTrigger>* button : {&debugBtn_1, &debugBtn_2, &debugBtn_3})
    {
        // Clearing the reference after the destruction makes AddHandlers pass over the button.
        if (UIButtonTrigger* b = button->Get())
            platform::Object::Destroy(&b->gameObject());
        *button = nullptr;
    }
#endif
    screens::InjectSafely(this, "SettingsView");
    screens::FollowScreenSize(ResizeHandler, *this,
                              [this](platform::Vector2 aSize, float aScale) { UpdateVisual(aSize, aScale); });
}

void SettingsView::AddHandlers()
{
    // Showing an already shown popup must not subscribe twice, or one click would raise its event
    // twice and flip a setting back.
    if (_isHasHandlers)
        return;
    _isHasHandlers = true;
    // Skips a missing button and keeps each button with its subscription id, so RemoveHandlers
    // undoes exactly what was made here.
    auto click = [this](UIButtonTrigger* aButton, std::function<void()> aRun) {
        if (aButton != nullptr)
            _clicks.emplace_back(aButton, aButton->EventClick.Subscribe(std::move(aRun)));
    };
    click(btnClose.Get(), [this] { if (!EventClose.Empty()) EventClose.Raise(); });
    click(btnRestorePurchases.Get(), [this] { if (!EventRestorePurchases.Empty()) EventRestorePurchases.Raise(); });
    click(btnRateUs.Get(), [this] { if (!EventRateUs.Empty()) EventRateUs.Raise(); });
    click(debugBtn_1.Get(), [this] { TypeDigit('1'); });
    click(debugBtn_2.Get(), [this] { TypeDigit('2'); });
    click(debugBtn_3.Get(), [this] { TypeDigit('3'); });
    // The reference captured by the inner callback is to an event that is a member of this view,
    // so it stays valid after this helper returns.
    auto toggle = [this](SettingsToggle* aToggle, platform::Event<SettingsToggle&>& aEvent) {
        if (aToggle != nullptr)
            _toggles.emplace_back(aToggle, aToggle->EventChange.Subscribe([&aEvent](SettingsToggle& aWhich) {
                if (!aEvent.Empty())
                    aEvent.Raise(aWhich);
            }));
    };
    toggle(toggleSounds.Get(), EventToggleSounds);
    toggle(toggleVibro.Get(), EventToggleVibro);
}

void SettingsView::RemoveHandlers()
{
    if (!_isHasHandlers)
        return;
    _isHasHandlers = false;
    // The buttons are this view's own children: alive as long as the view.
    for (auto& [button, id] : _clicks)
        button->EventClick.Unsubscribe(id);
    for (auto& [toggle, id] : _toggles)
        toggle->EventChange.Unsubscribe(id);
    // Emptied so that the next Show starts new lists and old ids are not unsubscribed a second
    // time.
    _clicks.clear();
    _toggles.clear();
}

void SettingsView::TypeDigit(char aDigit)
{
#if GAME_DEVELOPMENT
    // The whole text typed since Show is compared, not just its last digits. A match does not
    // clear it, so one more digit makes it too long to match again.
    _debugPassword += aDigit;
    if (_debugPassword != kDeveloperCode)
        return;
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.debugMode = !aBox.debugMode; });
    if (!EVENT_DEBUG_MODE.Empty())
        EVENT_DEBUG_MODE.Raise();
    // Uses the same event as the close button, so the controller follows its normal closing path.
    if (!EventClose.Empty())
        EventClose.Raise();
#else
    (void)aDigit;
#endif
}

SettingsView& SettingsView::Show()
{
    AddHandlers();
    SetActive(true);
    // Each opening starts with no digits typed, whatever was entered before.
    _debugPassword.clear();
    if (UIButtonTrigger* close = btnClose.Get())
    {
        // Brings the button back to full alpha and active, whatever state it was left in.
        close->SetAlpha(1.0f);
        close->gameObject().SetActive(true);
    }
    _tweens.BackdropIn(background.Get(), 0.75f);
    _tweens.BodyIn(popup.Get(), 0.25f);
    _tweens.BarIn(Widget(), top.Get());
    return *this;
}

SettingsView& SettingsView::Hide()
{
    // Comes before the closing tweens, so clicks during the animation raise nothing.
    RemoveHandlers();
    _tweens.BackdropOut(background.Get(), 0.1f);
    _tweens.BodyOut(popup.Get());
    _tweens.BarOut(*this, top.Get(), 0.1f);
    return *this;
}

void SettingsView::SetVersion(const std::string& aText)
{
    if (platform::UILabel* label = lblVersion.Get())
        label->SetText(aText);
}

void SettingsView::SetConfig(const std::string& aText)
{
    if (platform::UILabel* label = lblConfig.Get())
        label->SetText(aText);
}

void SettingsView::ShowRestorePurchases(bool aVisible)
{
    // This fade has a tween of its own, apart from the popup's shared tweens, because the button
    // can be shown or hidden separately.
    DialogTweens::FadeButton(btnRestorePurchases.Get(), _tweenRestorePurchases, aVisible);
}

void SettingsView::UpdateVisual(platform::Vector2, float)
{
    // The size and scale passed in are ignored; the resting height comes from the view's widget
    // and the bar.
    if (platform::UIWidget* bar = top.Get())
        bar->transform().SetLocalPosition({0.0f, DialogTweens::BarShownY(Widget(), bar), 0.0f});
}

void SettingsView::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("top", top);
    aVisitor.Field("popup", popup);
    aVisitor.Field("background", background);
    aVisitor.Field("lblVersion", lblVersion);
    aVisitor.Field("lblConfig", lblConfig);
    aVisitor.Field("btnClose", btnClose);
    aVisitor.Field("btnRestorePurchases", btnRestorePurchases);
    aVisitor.Field("btnRateUs", btnRateUs);
    // Visited in player builds too, since Awake needs these references to find the buttons it
    // destroys.
    aVisitor.Field("debugBtn_1", debugBtn_1);
    aVisitor.Field("debugBtn_2", debugBtn_2);
    aVisitor.Field("debugBtn_3", debugBtn_3);
    aVisitor.Field("toggleSounds", toggleSounds);
    aVisitor.Field("toggleVibro", toggleVibro);
}
