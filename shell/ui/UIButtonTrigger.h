// UIButtonTrigger: the button of the widget-toolkit views, with five events and a press animation.
//
// The UI camera calls OnHover, OnPress and OnClick (IWidgetEvents). A disabled button swallows all three:
// no event, no animation. A press shrinks the button to 0.9 over 0.1 s and a release grows it back to 1
// over 0.25 s (OutCubic, on the game's time scale), each killing the running one where it stands.
// The look (alpha 0.5 while disabled, the preloader shown and the icon hidden while loading) is refreshed
// only by the IsDisabled and IsLoading setters, so an authored look stays until one of them is used.
// The UI sends the release to the button that got the press even when it was hidden meanwhile, so a
// holder of EventDown always hears EventUp (unless the button is disabled by then).
// Main thread only.
#pragma once

#include <platform/core/Behaviour.h>
#include <platform/core/Event.h>
#include <platform/tween/Tween.h>
#include <platform/ui/PointerEvents.h>
#include <platform/ui/Widgets.h>

#include <string>

class PreloaderView;

class UIButtonTrigger : public platform::Behaviour, public platform::IWidgetEvents
{
public:
    using TriggerDelegate = platform::Event<>;

    TriggerDelegate EventOver;
    TriggerDelegate EventOut;
    TriggerDelegate EventDown;
    TriggerDelegate EventUp;
    TriggerDelegate EventClick;

    // ---- editor fields ----
    bool isAnimate = true;
    platform::Ref<platform::UILabel> label;
    platform::Ref<PreloaderView> preloader;
    platform::Ref<platform::UISprite> icon;

    virtual void Initialize();

    bool IsDisabled() const { return _isDisabled; }
    void SetIsDisabled(bool aDisabled);
    bool IsLoading() const { return _isLoading; }
    void SetIsLoading(bool aLoading);
    float Alpha();
    void SetAlpha(float aAlpha);
    float Scale();
    void SetScale(float aScale);
    platform::UIWidget* Widget();
    bool Active() const { return _isActive; }
    void SetActive(bool aActive);
    std::string Caption() const;
    void SetCaption(const std::string& aCaption);

    void OnHover(bool aIsOver) override;
    void OnPress(bool aIsDown) override;
    void OnClick() override;

    void Awake() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void UpdateVisual();

    platform::Tween _tween;
    bool _isActive = true;
    bool _isDisabled = false;
    bool _isLoading = false;
    platform::Transform* _t = nullptr;
    platform::Ref<platform::UIWidget> _widget;
    bool _isInitialized = false;
};
