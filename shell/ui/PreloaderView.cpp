/*
 * Drives a ring of sprite copies whose brightness travels round the circle, and fades the whole
 * spinner in and out. The first Update builds the ring through Init; each Update then sets the
 * dots' alpha from their remaining time, runs that time down and refills one dot's time when the
 * step timer expires. Show and Hide work on the spinner's own widget instead.
 */
#include "shell/ui/PreloaderView.h"

#include "shell/ui/WidgetTweens.h"

#include <framework/A.h>
#include <platform/core/GameObject.h>
#include <platform/core/Time.h>
#include <platform/data/FieldVisitor.h>
#include <platform/data/Instantiate.h>

#include <cmath>

namespace
{
constexpr float kFade = 0.25f;
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
} // namespace

void PreloaderView::Init()
{
    // Set before the template check, so a missing template logs its error once and not on each
    // Update.
    _isInit = true;
    _nextIndex = 0;
    _interval = fadeTime * 0.5f;
    platform::GameObject* dot = item.Get();
    if (dot == nullptr)
    {
        A::Error("PreloaderView `" + gameObject().name() + "` has no dot template", "[PreloaderView]", this);
        return;
    }
    _items.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
    float angle = 0.0f;
    // A count of zero or less skips the loop, so the division by count is never reached. With
    // count 8 and radius 100, dot 2 stands at 90 degrees, at about (0, 100).
    for (int i = 0; i < count; ++i)
    {
        platform::GameObject* copy = platform::Instantiate(*dot, &transform(), false);
        if (copy == nullptr)
            break;
        copy->SetActive(true);
        platform::Transform& t = copy->transform();
        t.SetLocalEulerAngles({0.0f, 0.0f, angle});
        t.SetLocalPosition({std::cos(angle * kDegToRad) * radius, std::sin(angle * kDegToRad) * radius, 0.0f});
        LoaderItem entry;
        entry.sprite = copy->GetComponent<platform::UISprite>();
        if (platform::UISprite* s = entry.sprite.Get())
        {
            // Starts the ring with a trail: at fadeTime 0.25, dots 0, 1 and 2 begin at 0.25, 0.125
            // and about 0.083.
            s->SetAlpha(fadeTime / static_cast<float>(i + 1));
            entry.time = s->alpha();
        }
        _items.push_back(entry);
        angle += 360.0f / static_cast<float>(count);
    }
}

void PreloaderView::Update()
{
    if (!_isInit)
        Init();
    const float dt = platform::Time::deltaTime();
    for (LoaderItem& entry : _items)
    {
        if (platform::UISprite* s = entry.sprite.Get())
            s->SetAlpha(entry.time / fadeTime + 0.1f);
        entry.time -= fadeSpeed * dt;
        if (entry.time <= 0.0f)
            entry.time = 0.0f;
    }
    _interval -= dt;
    // The empty check keeps the wrap from giving index -1. The timer restarts without carrying the
    // overshoot, so a long frame lights one dot at most.
    if (_interval < 0.0f && !_items.empty())
    {
        _interval = fadeTime * 0.5f;
        _nextIndex = _nextIndex == 0 ? static_cast<int>(_items.size()) - 1 : _nextIndex - 1;
        _items[static_cast<std::size_t>(_nextIndex)].time = fadeTime;
    }
}

void PreloaderView::Show(bool aAnimate)
{
    gameObject().SetActive(true);
    platform::UIWidget* w = Widget();
    if (w == nullptr)
        return;
    if (aAnimate)
    {
        _tweenAlpha.Kill();
        _tweenAlpha = UIWidgetExtension::DoAlpha(*w, 0.0f, 1.0f, kFade).SetEase(platform::Ease::OutSine).SetUpdate(true);
    }
    else
    {
        w->SetAlpha(1.0f);
    }
}

void PreloaderView::Hide(bool aAnimate)
{
    platform::UIWidget* w = Widget();
    if (aAnimate && w != nullptr)
    {
        _tweenAlpha.Kill();
        // Held as a Ref so that the completion can tell when the object is gone.
        platform::Ref<platform::GameObject> self(gameObject());
        _tweenAlpha = UIWidgetExtension::DoAlpha(*w, 0.0f, kFade)
                          .SetEase(platform::Ease::InSine)
                          .SetUpdate(true)
                          .OnComplete([self] {
                              if (platform::GameObject* go = self.Get())
                                  go->SetActive(false);
                          });
    }
    else
    {
        gameObject().SetActive(false);
    }
}

void PreloaderView::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("item", item);
    aVisitor.Field("radius", radius);
    aVisitor.Field("count", count);
    aVisitor.Field("fadeTime", fadeTime);
    aVisitor.Field("fadeSpeed", fadeSpeed);
}
