// PreloaderView: the transition screen's spinner, a ring of `count` dots that light one after another.
//
// On its first frame it makes `count` copies of the dot template (`item`, an object carrying a sprite,
// usually an inactive child of the spinner) around a circle of `radius`; dot i stands at i * 360 / count
// degrees. A new dot lights every fadeTime / 2 seconds of game time, stepping down through the indices
// (clockwise), and each lit dot dims from alpha 1.1 to 0.1 at fadeSpeed per second; with the defaults
// that is a full turn per second. The dot cycle runs on game time and stands still at time scale 0; the
// spinner's own fades (Show/Hide with aAnimate) run on unscaled time.
// Main thread only.
#pragma once

#include "shell/ui/UIElement.h"

#include <platform/tween/Tween.h>

#include <vector>

class PreloaderView : public UIElement
{
public:
    struct LoaderItem
    {
        platform::Ref<platform::UISprite> sprite;
        float time = 0.0f;
    };

    // ---- editor fields ----
    platform::Ref<platform::GameObject> item;
    float radius = 100.0f;
    int count = 8;
    float fadeTime = 0.25f;
    float fadeSpeed = 0.25f;

    void Show(bool aAnimate);
    void Hide(bool aAnimate);

    // The dot lit last (-1 before the first frame) and the dots, for the look and for tests.
    int NextIndex() const { return _isInit ? _nextIndex : -1; }
    const std::vector<LoaderItem>& Items() const { return _items; }

    void Update() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void Init();

    std::vector<LoaderItem> _items;
    int _nextIndex = 0;
    float _interval = 0.0f;
    bool _isInit = false;
    platform::Tween _tweenAlpha;
};
