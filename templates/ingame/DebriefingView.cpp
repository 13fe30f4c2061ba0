/*
 * Shows the reward popup and turns its button clicks into three events, which are hooked up in
 * Show and unhooked in Hide. The reward is held twice: a target that callers set and read, and a
 * displayed value that Update moves towards it and writes to the label. The view decides nothing
 * about the flow; whoever subscribes to its events does.
 */
#include "templates/ingame/DebriefingView.h"

#include "meta/win/RollerEnlarger.h"
#include "shell/ui/ResizeScreenHandler.h"
#include "shell/ui/ScreenSupport.h"
#include "shell/ui/UIButtonTrigger.h"

#include <framework/ZilMath.h>
#include <platform/core/GameObject.h>
#include <platform/core/Time.h>
#include <platform/data/FieldVisitor.h>

#include <cmath>

void DebriefingView::InjectMembers(ZilInjectMembers<DebriefingView>& aMembers)
{
    aMembers.Field(&DebriefingView::ResizeHandler);
}

void DebriefingView::Awake()
{
    UIElement::Awake();
    screens::InjectSafely(this, "DebriefingView");
    screens::FollowScreenSize(ResizeHandler, *this,
                              [this](platform::Vector2 aSize, float aScale) { UpdateVisual(aSize, aScale); });
}

void DebriefingView::SetLevelValue(int aLevel)
{
    _levelValue = aLevel;
    if (platform::UILabel* label = lblLevel.Get())
        label->SetText("level " + std::to_string(aLevel));
}

// Reads the target and not the number on screen, so a caller that subtracts in quick steps loses
// nothing while the label is still catching up.
int DebriefingView::RewardValue() const
{
    return RoundToEven(_rewardValue);
}

// Only sets the target and wakes Update, which writes the label. Negative values become 0.
void DebriefingView::SetRewardValue(int aValue)
{
    _rewardValue = static_cast<float>(aValue < 0 ? 0 : aValue);
    _isAnimate = true;
}

void DebriefingView::WriteReward()
{
    if (platform::UILabel* label = lblReward.Get())
        label->SetText(std::to_string(static_cast<long long>(std::lround(_displayRewardValue))));
}

void DebriefingView::Update()
{
    if (!_isAnimate)
        return;
    // Covers a fixed share of the remaining gap per frame. With a step of 0.02 the share is 0.08,
    // so from 0 towards 50 it shows 4, then 7.68, slowing as it nears.
    _displayRewardValue =
        ZilMath::Lerp(_displayRewardValue, _rewardValue, platform::Time::fixedDeltaTime() * 4.0f);
    // Easing by a share only creeps closer, so the last 0.1 is jumped: 49.95 becomes 50 and the
    // updates stop.
    if (ZilMath::Equal(_displayRewardValue, _rewardValue, 0.1f))
    {
        _displayRewardValue = _rewardValue;
        _isAnimate = false;
    }
    WriteReward();
}

void DebriefingView::AddHandlers()
{
    if (_isHasHandlers)
        return;
    _isHasHandlers = true;
    // Forwards a button's click to one of the view's events and records the subscription for
    // RemoveHandlers. Missing buttons are skipped, and both No thanks buttons feed the same event.
    auto hook = [this](UIButtonTrigger* aButton, platform::Event<>& aEvent) {
        if (aButton != nullptr)
            _clicks.emplace_back(aButton, aButton->EventClick.Subscribe([&aEvent] {
                if (!aEvent.Empty())
                    aEvent.Raise();
            }));
    };
    hook(btnClaim.Get(), EventClaim);
    hook(btnNoThanks.Get(), EventNoThanks);
    hook(btnNoThanksSingle.Get(), EventNoThanks);
    hook(btnShop.Get(), EventShop);
}

void DebriefingView::RemoveHandlers()
{
    if (!_isHasHandlers)
        return;
    _isHasHandlers = false;
    // _clicks holds raw pointers, so a button is touched only if one of the four fields still
    // resolves to it.
    const platform::Ref<UIButtonTrigger>* buttons[] = {&btnClaim, &btnNoThanks, &btnNoThanksSingle, &btnShop};
    for (auto& [button, id] : _clicks)
        for (const auto* ref : buttons)
            if (ref->Get() == button)
                button->EventClick.Unsubscribe(id);
    _clicks.clear();
}

DebriefingView& DebriefingView::Show()
{
    AddHandlers();
    SetActive(true);
    _tweens.BackdropIn(background.Get(), 0.75f);
    _tweens.BodyIn(popup.Get(), 0.5f);
    _tweens.BarIn(Widget(), top.Get());
    return *this;
}

DebriefingView& DebriefingView::Hide()
{
    // Unhooked before the tweens start, so clicks during the fade raise nothing.
    RemoveHandlers();
    _tweens.BackdropOut(background.Get(), 0.25f);
    _tweens.BodyOut(popup.Get());
    _tweens.BarOut(*this, top.Get(), 0.25f);
    return *this;
}

void DebriefingView::ShowClaimButton(bool aVisible)
{
    if (UIButtonTrigger* b = btnClaim.Get())
        b->gameObject().SetActive(aVisible);
}

void DebriefingView::ShowShopButton(bool aVisible)
{
    if (UIButtonTrigger* b = btnShop.Get())
        b->gameObject().SetActive(aVisible);
}

// At most one of the two variants is shown, chosen by the mode that ShowMainMenuGroupBtns stored
// last; until that is called, it is the single button.
void DebriefingView::ShowNoThanksButton(bool aVisible)
{
    if (UIButtonTrigger* b = btnNoThanks.Get())
        b->gameObject().SetActive(aVisible && _mainMenuGroupMode);
    if (UIButtonTrigger* b = btnNoThanksSingle.Get())
        b->gameObject().SetActive(aVisible && !_mainMenuGroupMode);
}

void DebriefingView::ShowMainMenuGroupBtns(bool aVisible)
{
    if (platform::GameObject* group = MainmenuGroupBtns.Get())
        group->SetActive(aVisible);
    if (UIButtonTrigger* b = btnNoThanksSingle.Get())
        b->gameObject().SetActive(!aVisible);
    _mainMenuGroupMode = aVisible;
}

// Adds up local positions from the icon to this view inclusive, giving a point in the space of the
// view's parent. An icon at (10, 5) in a popup at (0, 100) under a view at the origin gives (10,
// 105). Scale and rotation are not applied. Without an icon, the view's own position is returned.
platform::Vector3 DebriefingView::GetCoinsIconPosition()
{
    platform::Vector3 sum{0.0f};
    platform::UISprite* icon = coins.Get();
    if (icon == nullptr)
        return transform().localPosition();
    for (platform::Transform* t = &icon->transform(); t != nullptr; t = t->parent())
    {
        sum = sum + t->localPosition();
        if (t == &transform())
            break;
    }
    return sum;
}

// Ignores both arguments and works out the bar's shown height from the widgets themselves.
void DebriefingView::UpdateVisual(platform::Vector2, float)
{
    if (platform::UIWidget* bar = top.Get())
        bar->transform().SetLocalPosition({0.0f, DialogTweens::BarShownY(Widget(), bar), 0.0f});
}

// A new editor field needs its own line here for visitors to reach it; ResizeHandler is injected
// instead.
void DebriefingView::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("MainmenuGroupBtns", MainmenuGroupBtns);
    aVisitor.Field("top", top);
    aVisitor.Field("popup", popup);
    aVisitor.Field("background", background);
    aVisitor.Field("roller", roller);
    aVisitor.Field("coins", coins);
    aVisitor.Field("lblReward", lblReward);
    aVisitor.Field("lblLevel", lblLevel);
    aVisitor.Field("lblBackLevel", lblBackLevel);
    aVisitor.Field("btnClaim", btnClaim);
    aVisitor.Field("btnNoThanks", btnNoThanks);
    aVisitor.Field("btnShop", btnShop);
    aVisitor.Field("btnNoThanksSingle", btnNoThanksSingle);
}
