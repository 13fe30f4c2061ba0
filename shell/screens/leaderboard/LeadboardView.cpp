/*
 * Opens and closes the board with tweens, passes presses of Next on as EventNext, and chooses flag
 * sprites. Show subscribes the button but leaves it hidden until ShowNextButton is called; Hide
 * unsubscribes it and starts the closing tweens. Flags come from availableFlags, picked at random
 * for the generated rows or through the device language for the player.
 */
#include "shell/screens/leaderboard/LeadboardView.h"

#include "shell/screens/leaderboard/LeadboardList.h"
#include "shell/ui/DialogTweens.h"
#include "shell/ui/ResizeScreenHandler.h"
#include "shell/ui/ScreenSupport.h"
#include "shell/ui/UIButtonTrigger.h"

#include <framework/ZilRandom.h>
#include <platform/core/GameObject.h>
#include <platform/data/FieldVisitor.h>
#include <platform/io/DeviceInfo.h>

#include <array>

namespace
{
// These names serve twice, as the spelling of the language field and as the keys
// GetFlagForLanguage compares with, so a changed name affects both.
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
    // The flag makes a repeated Show keep its one subscription, so a press raises EventNext once.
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
    // The board opens without Next, whatever state the last showing left it in, so it cannot be
    // pressed before the scroll ends.
    if (UIButtonTrigger* next = btnNext.Get())
        next->gameObject().SetActive(false);
    _tweens.BackdropIn(fade.Get(), 0.75f);
    _tweens.BodyIn(popup.Get(), 0.25f);
    return *this;
}

LeadboardView& LeadboardView::Hide()
{
    RemoveHandlers();
    _tweens.BackdropOut(fade.Get(), 0.25f);
    _tweens.BodyOut(popup.Get());
    return *this;
}

void LeadboardView::ShowNextButton(bool aVisible)
{
    DialogTweens::FadeButton(btnNext.Get(), _tweenNext, aVisible);
}

std::string LeadboardView::GetRandomFlag() const
{
    if (availableFlags.empty())
        return "";
    // The upper argument is the last index, which would be -1 for an empty list, hence the early
    // return above.
    const int i = ZilRandom::Range(0, static_cast<int>(availableFlags.size()) - 1);
    return availableFlags[static_cast<std::size_t>(i)].spriteName;
}

// Falls back in two steps. "Italian" is not in the table, so the language stays English; if no
// item has the language found, the first item is used. The three Chinese names are folded into the
// table's ChineseSimp before the lookup.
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
