/*
 * Draws health bars as sprite widths and hands them out from a growing list. Setting a bar's value
 * stores it and starts an animation; Update then moves the trailing width and steps the blink
 * colours, while UpdateVisual turns the numbers into widths. An index is a position in
 * _healthBars, where entries are added but not removed, so it keeps naming the same bar object.
 */
#include "templates/health/HealthBarView.h"

#include "shell/ui/WidgetTweens.h"

#include <framework/A.h>
#include <framework/ZilMath.h>
#include <platform/core/GameObject.h>
#include <platform/core/Time.h>
#include <platform/data/FieldVisitor.h>
#include <platform/data/Instantiate.h>

namespace
{
const platform::EnumEntry<HealthBarKind> kKindNames[] = {
    {"Player", HealthBarKind::Player},
    {"Enemy", HealthBarKind::Enemy},
};
} // namespace

void HealthBarItem::VisualItem::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("kind", kind, kKindNames);
    aVisitor.Field("spriteName", spriteName);
}

// The test is strict: with a maximum of 100 and the default 0.2, a player bar blinks at 19 but not
// at 20. A zero maximum means no blinking and avoids the division.
bool HealthBarItem::ShouldBlink(float aValue) const
{
    return _kind == HealthBarKind::Player && _maxValue != 0.0f && aValue / _maxValue < activateBlinkPercent;
}

// Blinking is decided when a value is set, not here, so set the maximum before the value.
void HealthBarItem::SetMaxValue(float aMax)
{
    _maxValue = aMax;
    UpdateVisual();
}

void HealthBarItem::SetValueNow(float aValue)
{
    _value = _visualValue = aValue;
    _isBlink = ShouldBlink(aValue);
    UpdateVisual();
}

void HealthBarItem::SetValue(float aValue)
{
    _isBlink = ShouldBlink(aValue);
    // Saved before _value changes, as the trailing fill starts from it: going from 100 to 75, the
    // front fill shows 75 at once and the trailing one moves from 100 down to 75.
    _prevValue = _value;
    _value = aValue;
    _isAnimate = true;
    _time = 0.0f;
    UpdateVisual();
}

// The first entry of the kind wins. Without one the sprites stay as they are, but _kind still
// changes and with it the blink rule.
void HealthBarItem::SetKind(HealthBarKind aKind)
{
    _kind = aKind;
    for (const VisualItem& visual : visuals)
        if (visual.kind == aKind)
        {
            if (platform::UISprite* bg = background.Get())
                bg->color = defaultColor;
            if (platform::UISprite* f = fill.Get())
                f->spriteName = visual.spriteName;
            return;
        }
}

void HealthBarItem::UpdateVisual()
{
    // A zero maximum counts as 1, so the divisions below stay defined. With offset 16, width 168
    // and maximum 100, a value of 50 gives 16 + 84 = 100.
    const float max = _maxValue != 0.0f ? _maxValue : 1.0f;
    if (platform::UISprite* f = fill.Get())
        f->SetWidth(offset + RoundToEven(width * _value / max));
    if (platform::UISprite* f = previousFill.Get())
        f->SetWidth(offset + RoundToEven(width * _visualValue / max));
    // While the bar blinks, the background colour belongs to Update and must not be reset here.
    if (!_isBlink)
        if (platform::UISprite* bg = background.Get())
            bg->color = defaultColor;
}

void HealthBarItem::Update()
{
    const float dt = platform::Time::deltaTime();
    if (_isAnimate)
    {
        _time += dt;
        // The curve gets the elapsed share of the duration, such as 0.1 / 0.25 = 0.4. A duration
        // of zero goes straight to 1 and ends the animation in the same frame.
        _visualValue = ZilMath::Lerp(_prevValue, _value, fillCurve.Evaluate(fillDuration > 0.0f ? _time / fillDuration : 1.0f));
        if (_time >= fillDuration)
            _isAnimate = false;
        UpdateVisual();
    }
    if (_isBlink && !blinkColors.empty())
    {
        _blinkInterval += dt;
        if (_blinkInterval > blinkInterval)
        {
            // Steps before it is used and wraps round: with three colours the index runs 0, 1, 2,
            // 0. The timer restarts from zero, so a long frame still moves on by one colour only.
            _blinkIndex = (_blinkIndex + 1) % static_cast<int>(blinkColors.size());
            if (platform::UISprite* bg = background.Get())
                bg->color = blinkColors[static_cast<size_t>(_blinkIndex)];
            _blinkInterval = 0.0f;
        }
    }
}

void HealthBarItem::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("offset", offset);
    aVisitor.Field("width", width);
    aVisitor.Field("background", background);
    aVisitor.Field("fill", fill);
    aVisitor.Field("previousFill", previousFill);
    aVisitor.Field("fillDuration", fillDuration);
    aVisitor.Field("fillCurve", fillCurve);
    aVisitor.Field("activateBlinkPercent", activateBlinkPercent);
    aVisitor.Field("blinkInterval", blinkInterval);
    aVisitor.Field("defaultColor", defaultColor);
    aVisitor.Field("blinkColors", blinkColors);
    aVisitor.Field("visuals", visuals);
}

// ---- HealthBarView ----

void HealthBarView::Show()
{
    // A fade-out still running would otherwise end by deactivating the view just shown.
    _tweenAlpha.Kill();
    SetActive(true);
    if (platform::UIWidget* w = Widget())
        _tweenAlpha = UIWidgetExtension::DoAlpha(*w, 0.0f, 1.0f, 0.25f);
}

void HealthBarView::Hide()
{
    _tweenAlpha.Kill();
    platform::UIWidget* w = Widget();
    if (w == nullptr)
    {
        SetActive(false);
        return;
    }
    // The view stays active until the fade ends. The callback holds a plain this, so it must not
    // run after the view is gone.
    _tweenAlpha = UIWidgetExtension::DoAlpha(*w, 0.0f, 0.25f).OnComplete([this] { SetActive(false); });
}

// Appends the new bar at the end of the list, which RequestBar relies on to work out its index. On
// failure it gives null and the list is unchanged.
HealthBarItem* HealthBarView::MakeBar()
{
    if (!bar)
    {
        A::Error("The health bars have no bar template", "[HealthBars]");
        return nullptr;
    }
    platform::Transform* parent = container.Get() ? container.Get() : &transform();
    platform::GameObject* go = platform::Instantiate(bar, parent, false);
    HealthBarItem* item = go ? go->GetComponent<HealthBarItem>() : nullptr;
    if (item == nullptr)
    {
        // The instance was already made under the parent, so it is removed rather than left there
        // without a list entry.
        if (go)
            platform::Object::Destroy(go);
        A::Error("The health bar template has no HealthBarItem", "[HealthBars]");
        return nullptr;
    }
    _healthBars.emplace_back(item);
    return item;
}

int HealthBarView::RequestBar(HealthBarKind aKind)
{
    int index = -1;
    // The first inactive bar is reused. A slot whose bar no longer exists gives null and is passed
    // over, which keeps the other indices unchanged.
    for (size_t i = 0; i < _healthBars.size(); ++i)
        if (HealthBarItem* item = _healthBars[i].Get(); item != nullptr && !item->Active())
        {
            item->SetActive(true);
            index = static_cast<int>(i);
            break;
        }
    if (index < 0)
    {
        if (MakeBar() == nullptr)
            return -1;
        index = static_cast<int>(_healthBars.size()) - 1;
    }
    _healthBars[static_cast<size_t>(index)]->SetKind(aKind);
    return index;
}

// Gives null both for an index outside the list and for a bar that no longer exists; the index
// calls below test for that and do nothing.
HealthBarItem* HealthBarView::Bar(int aIndex) const
{
    if (aIndex < 0 || aIndex >= static_cast<int>(_healthBars.size()))
        return nullptr;
    return _healthBars[static_cast<size_t>(aIndex)].Get();
}

void HealthBarView::UpdateBar(int aIndex, float aValue, const platform::Vector3& aPosition)
{
    if (HealthBarItem* item = Bar(aIndex))
    {
        item->SetPosition(aPosition);
        // SetValue restarts the animation clock, so passing an unchanged value on every frame
        // would hold the trailing fill at its start.
        if (aValue != item->Value())
            item->SetValue(aValue);
    }
}

void HealthBarView::SetPosition(int aIndex, const platform::Vector3& aPosition)
{
    if (HealthBarItem* item = Bar(aIndex))
        item->SetPosition(aPosition);
}

void HealthBarView::SetValue(int aIndex, float aValue)
{
    if (HealthBarItem* item = Bar(aIndex); item != nullptr && aValue != item->Value())
        item->SetValue(aValue);
}

void HealthBarView::ReleaseBar(int aIndex)
{
    // Being inactive is what marks a bar as free. The next RequestBar may hand the same index to
    // someone else, so the caller must stop using it.
    if (HealthBarItem* item = Bar(aIndex))
        item->SetActive(false);
}

void HealthBarView::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("bar", bar);
    aVisitor.Field("container", container);
}
