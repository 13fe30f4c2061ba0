#include "shell/screens/leaderboard/LeadboardView.h"

#include "shell/screens/leaderboard/LeadboardList.h"
#include "shell/ui/ResizeScreenHandler.h"
#include "shell/ui/ScreenSupport.h"
#include "shell/ui/UIButtonTrigger.h"
#include "shell/ui/WidgetTweens.h"

#include <framework/ZilRandom.h>
#include <platform/core/GameObject.h>
#include <platform/data/FieldVisitor.h>
#include <platform/io/DeviceInfo.h>

#include <array>

using platform::Ease;
using platform::Vector3;

namespace
{
constexpr platform::EnumEntry<LanguageFlag> kLanguageNames[] = {
    {"English", LanguageFlag::English},         {"Russian", LanguageFlag::Russian},
    {"Spanish", LanguageFlag::Spanish},         {"German", LanguageFlag::German},
    {"French", LanguageFlag::French},           {"Turkish", LanguageFlag::Turkish},
    {"Portuguese", LanguageFlag::Portuguese},   {"ChineseSimp", LanguageFlag::ChineseSimp},
    {"Japanese", LanguageFlag::Japanese},       {"Korean", LanguageFlag::Korean},
    {"Indonesian", LanguageFlag::Indonesian},   {"Arabic", LanguageFlag::Arabic},
};
} // namespace

void LeadboardView::FlagItem::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("language", language, kLanguageNames);
    aVisitor.Field("spriteName", spriteName);
}

void LeadboardView::InjectMembers(ZilInjectMembers<LeadboardView>& aMembers)
{
    aMembers.Field(&LeadboardView::ResizeHandler);
}

void LeadboardView::Awake()
{
    UIElement::Awake();
    screens::InjectSafely(this, "LeadboardView");
}

void LeadboardView::AddHandlers()
{
    if (_isHasHandlers)
        return;
    _isHasHandlers = true;
    if (UIButtonTrigger* next = btnNext.Get())
        _nextClick = next->EventClick.Subscribe([this] {
            if (!EventNext.Empty())
                EventNext.Raise();
        });
}

void LeadboardView::RemoveHandlers()
{
    if (!_isHasHandlers)
        return;
    _isHasHandlers = false;
    if (UIButtonTrigger* next = btnNext.Get())
        next->EventClick.Unsubscribe(_nextClick);
}

LeadboardView& LeadboardView::Show()
{
    AddHandlers();
    SetActive(true);
    if (UIButtonTrigger* next = btnNext.Get())
        next->gameObject().SetActive(false);
    if (platform::UISprite* dim = fade.Get())
    {
        _tweenFadeAlpha.Kill();
        _tweenFadeAlpha = UIWidgetExtension::DoAlpha(*dim, 0.0f, 0.75f, 0.25f).SetEase(Ease::OutSine);
    }
    if (platform::UIWidget* body = popup.Get())
    {
        _tweenPopupAlpha.Kill();
        _tweenPopupAlpha = UIWidgetExtension::DoAlpha(*body, 0.0f, 1.0f, 0.25f).SetDelay(0.25f).SetEase(Ease::OutSine);
        _tweenPopupScale.Kill();
        _tweenPopupScale =
            UIWidgetExtension::DoScale(*body, Vector3(0.5f), Vector3(1.0f), 0.25f).SetDelay(0.25f).SetEase(Ease::OutBack);
    }
    return *this;
}

LeadboardView& LeadboardView::Hide()
{
    RemoveHandlers();
    if (platform::UISprite* dim = fade.Get())
    {
        _tweenFadeAlpha.Kill();
        _tweenFadeAlpha = UIWidgetExtension::DoAlpha(*dim, 0.0f, 0.25f).SetDelay(0.25f).SetEase(Ease::InSine);
    }
    if (platform::UIWidget* body = popup.Get())
    {
        _tweenPopupAlpha.Kill();
        _tweenPopupAlpha = UIWidgetExtension::DoAlpha(*body, 0.0f, 0.25f).SetEase(Ease::OutSine);
        _tweenPopupScale.Kill();
        _tweenPopupScale = UIWidgetExtension::DoScale(*body, Vector3(0.5f), 0.25f).SetEase(Ease::InSine);
    }
    return *this;
}

void LeadboardView::ShowNextButton(bool aVisible)
{
    UIButtonTrigger* next = btnNext.Get();
    if (next == nullptr)
        return;
    _tweenNext.Kill();
    if (aVisible)
    {
        next->gameObject().SetActive(true);
        _tweenNext = UIButtonTriggerExtension::DoAlpha(*next, 0.0f, 1.0f, 0.25f).SetEase(Ease::OutSine);
    }
    else
    {
        platform::Ref<UIButtonTrigger> button(*next);
        _tweenNext = UIButtonTriggerExtension::DoAlpha(*next, 0.0f, 0.25f).SetEase(Ease::InSine).OnComplete([button] {
            if (UIButtonTrigger* b = button.Get())
                b->gameObject().SetActive(false);
        });
    }
}

std::string LeadboardView::GetRandomFlag() const
{
    if (availableFlags.empty())
        return "";
    const int i = ZilRandom::Range(0, static_cast<int>(availableFlags.size()) - 1);
    return availableFlags[static_cast<std::size_t>(i)].spriteName;
}

std::string LeadboardView::GetFlagForLanguage(const std::string& aSystemLanguage) const
{
    if (availableFlags.empty())
        return "";
    std::string name = aSystemLanguage;
    if (name == "Chinese" || name == "ChineseSimplified" || name == "ChineseTraditional")
        name = "ChineseSimp";
    LanguageFlag language = LanguageFlag::English;
    for (const auto& entry : kLanguageNames)
        if (entry.name == name)
            language = entry.value;
    for (const FlagItem& item : availableFlags)
        if (item.language == language)
            return item.spriteName;
    return availableFlags.front().spriteName;
}

std::string LeadboardView::GetLocationFlag() const
{
    return GetFlagForLanguage(platform::DeviceInfo::Current().SystemLanguage());
}

void LeadboardView::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("center", center);
    aVisitor.Field("fade", fade);
    aVisitor.Field("popup", popup);
    aVisitor.Field("list", list);
    aVisitor.Field("availableFlags", availableFlags);
    aVisitor.Field("btnNext", btnNext);
}
