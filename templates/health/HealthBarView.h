// Health bars over world points, drawn in the UI layer: HealthBarItem is one bar (the current value at
// once, a trailing fill that catches up along fillCurve, a player bar's background blinking below
// activateBlinkPercent of its maximum); HealthBarView holds the bars, handing out an index per bar for
// its life and reusing released ones. An empty blinkColors keeps the background at defaultColor.
// Main thread only.
#pragma once

#include "shell/ui/UIElement.h"

#include <platform/anim/AnimationCurve.h>
#include <platform/core/Transform.h>
#include <platform/data/TemplateRef.h>
#include <platform/tween/Tween.h>

#include <string>
#include <vector>

enum class HealthBarKind
{
    Player = 0,
    Enemy = 1,
};

class HealthBarItem : public UIElement
{
public:
    struct VisualItem
    {
        HealthBarKind kind = HealthBarKind::Player;
        std::string spriteName;
        void VisitFields(platform::FieldVisitor& aVisitor);
    };

    // ---- editor fields ----
    int offset = 16;
    float width = 168.0f;
    platform::Ref<platform::UISprite> background;
    platform::Ref<platform::UISprite> fill;
    platform::Ref<platform::UISprite> previousFill;
    float fillDuration = 0.25f;
    platform::AnimationCurve fillCurve;
    float activateBlinkPercent = 0.2f;
    float blinkInterval = 0.25f;
    platform::Color defaultColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<platform::Color> blinkColors;
    std::vector<VisualItem> visuals;

    platform::Vector3 Position() { return transform().localPosition(); }
    void SetPosition(const platform::Vector3& aPosition) { transform().SetLocalPosition(aPosition); }
    float MaxValue() const { return _maxValue; }
    void SetMaxValue(float aMax);
    float Value() const { return _value; }
    // No animation.
    void SetValueNow(float aValue);
    // Animated.
    void SetValue(float aValue);
    void SetKind(HealthBarKind aKind);
    void UpdateVisual();
    bool IsBlink() const { return _isBlink; }
    float VisualValue() const { return _visualValue; }

    void Update() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    bool ShouldBlink(float aValue) const;
    HealthBarKind _kind = HealthBarKind::Player;
    float _value = 1.0f, _visualValue = 1.0f, _prevValue = 1.0f, _maxValue = 1.0f;
    float _time = 0.0f;
    bool _isAnimate = false;
    float _blinkInterval = 0.0f;
    int _blinkIndex = 0;
    bool _isBlink = false;
};

class HealthBarView : public UIElement
{
public:
    // ---- editor fields ----
    platform::TemplateRef bar;
    platform::Ref<platform::Transform> container;

    void Show();
    void Hide();
    int RequestBar(HealthBarKind aKind);
    void UpdateBar(int aIndex, float aValue, const platform::Vector3& aPosition);
    void SetPosition(int aIndex, const platform::Vector3& aPosition);
    void SetValue(int aIndex, float aValue);
    void ReleaseBar(int aIndex);
    HealthBarItem* Bar(int aIndex) const;
    int Count() const { return static_cast<int>(_healthBars.size()); }

    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    HealthBarItem* MakeBar();
    std::vector<platform::Ref<HealthBarItem>> _healthBars;
    platform::Tween _tweenAlpha;
};
