// RateUsView: the rate-us dialog: a dimmed backdrop, a title bar that slides in from above the screen, a
// body with five stars, a rate button and a maybe-later button, and a smile that flies up after a rating.
//
// Show subscribes the buttons and stars, activates the view and animates it in (backdrop 0 -> 0.75 over
// 0.25 s; body alpha and scale after 0.25 s; title bar in over 0.5 s); Hide unsubscribes and animates it
// out, deactivating the view when the title bar's slide ends. Each animated property has its own tween
// slot; a new tween kills the slot's running one without completing it. All on the game's time scale.
// Main thread only.
#pragma once

#include "shell/ui/DialogTweens.h"
#include "shell/ui/UIElement.h"

#include <framework/ZilInject.h>
#include <platform/core/Event.h>
#include <platform/tween/Tween.h>

#include <string>
#include <vector>

class ResizeScreenHandler;
class StarButton;
class UIButtonTrigger;

class RateUsView : public UIElement
{
public:
    static constexpr int kStars = 5;

    platform::Event<int> EventRate;
    platform::Event<> EventMaybeLater;

    // ---- editor fields ----
    platform::Ref<platform::UIWidget> top;
    platform::Ref<platform::UIWidget> popup;
    platform::Ref<platform::UISprite> background;
    platform::Ref<platform::UILabel> lblTitle;
    platform::Ref<platform::UILabel> lblDesc;
    platform::Ref<UIButtonTrigger> btnRate;
    platform::Ref<UIButtonTrigger> btnMaybeLater;
    // The star prototype (usually an inactive child of the container), copied five times.
    platform::Ref<platform::GameObject> star;
    platform::Ref<platform::UIWidget> container;
    float interval = 86.0f;
    platform::Ref<platform::UISprite> sprSmile;
    // Smile sprite per star count, indexed by the count itself (entry 0 is never shown).
    std::vector<std::string> ratingSmiles;

    // Injected (the boot registers it); else the scene's one.
    ResizeScreenHandler* ResizeHandler = nullptr;
    static void InjectMembers(ZilInjectMembers<RateUsView>& aMembers);

    RateUsView& Show();
    RateUsView& Hide();
    // Every star off.
    void Reset();
    void ShowMaybeLaterButton(bool aVisible);
    void SpawnSmile(int aRating);
    int GetStarsAmount() const;
    void UpdateVisual(platform::Vector2 aScreenSize, float aScale);

    StarButton* Star(int aIndex) const;
    // Raised by a click on the rate button and the maybe-later button (the buttons call them).
    void RateHandler();
    void MaybeLaterHandler();
    void StarTapHandler(int aIndex);

    void Awake() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void AddHandlers();
    void RemoveHandlers();

    platform::Ref<StarButton> _stars[kStars];
    bool _isHasHandlers = false;
    platform::EventSubscription _rateClick = 0;
    platform::EventSubscription _laterClick = 0;
    platform::EventSubscription _starClicks[kStars] = {};
    DialogTweens _tweens;
    platform::Tween _tweenMaybeLater, _tweenSmilePosition, _tweenSmileScale, _tweenSmileAlpha;
};
