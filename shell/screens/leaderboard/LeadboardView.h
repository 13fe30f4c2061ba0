// LeadboardView: the leaderboard popup: a dimmer, a popup with the list and the Next button.
// Show fades the dimmer to 0.75 and brings the popup in after 0.25 s; Hide fades both out and leaves the
// view active and fully transparent (the controller deactivates it once its fade is over, so the
// transparent list takes no presses). Main thread only.
#pragma once

#include "shell/ui/DialogTweens.h"
#include "shell/ui/UIElement.h"

#include <framework/ZilInject.h>
#include <platform/core/Event.h>
#include <platform/tween/Tween.h>

#include <string>
#include <vector>

class LeadboardList;
class ResizeScreenHandler;
class UIButtonTrigger;

enum class LanguageFlag
{
    English = 0,
    Russian = 1,
    Spanish = 2,
    German = 3,
    French = 4,
    Turkish = 5,
    Portuguese = 6,
    ChineseSimp = 7,
    Japanese = 8,
    Korean = 9,
    Indonesian = 10,
    Arabic = 11,
};

class LeadboardView : public UIElement
{
public:
    struct FlagItem
    {
        LanguageFlag language = LanguageFlag::English;
        std::string spriteName;
        void VisitFields(platform::FieldVisitor& aVisitor);
    };

    platform::Event<> EventNext;

    // ---- editor fields ----
    platform::Ref<platform::UIWidget> center;
    platform::Ref<platform::UISprite> fade;
    platform::Ref<platform::UIWidget> popup;
    platform::Ref<LeadboardList> list;
    std::vector<FlagItem> availableFlags;
    platform::Ref<UIButtonTrigger> btnNext;

    ResizeScreenHandler* ResizeHandler = nullptr;
    static void InjectMembers(ZilInjectMembers<LeadboardView>& aMembers);

    LeadboardView& Show();
    LeadboardView& Hide();
    void ShowNextButton(bool aVisible);
    // "" without flags; else a random entry's sprite.
    std::string GetRandomFlag() const;
    // The flag of the device's language (see the controller); "" without flags.
    std::string GetLocationFlag() const;
    // The same for a given system language name ("English", "ChineseTraditional", ...).
    std::string GetFlagForLanguage(const std::string& aSystemLanguage) const;

    void Awake() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void AddHandlers();
    void RemoveHandlers();

    bool _isHasHandlers = false;
    platform::EventSubscription _nextClick = 0;
    DialogTweens _tweens;
    platform::Tween _tweenNext;
};
