// UIElement: the base of every view built on the widget toolkit (the transition screen and its spinner,
// the template screens, flying labels, the meta-game's flying coins).
//
// The element caches the widget and the transform of its own object once, at creation (Awake) or at the
// first accessor that needs them. `Active` is the element's own flag: true at construction whatever the
// object's state in the scene; only the setter changes it, and the setter also (de)activates the object.
// Main thread only.
#pragma once

#include <platform/core/Behaviour.h>
#include <platform/core/Math.h>
#include <platform/ui/Widgets.h>

class UIElement : public platform::Behaviour
{
public:
    // Once per object: caches the transform and the widget. Later calls do nothing.
    void Initialize();

    // The widget on the element's own object (null when the object carries none).
    platform::UIWidget* Widget();
    float Alpha();
    void SetAlpha(float aAlpha);

    virtual bool Active() const { return _active; }
    virtual void SetActive(bool aActive);

    // Anchors the widget's sides to aTarget's edges plus the offsets (UI units, each taken to the nearest
    // integer, ties to even). The screens call it as (view, root, -10, 10, 10, -10): the view covers the
    // root and reaches 10 units beyond each edge.
    void SetAnchor(platform::Transform& aTarget, float aLeft, float aTop, float aRight, float aBottom);
    // Here the four floats are relative points on the target (0 left or bottom, 1 right or top); the offsets
    // are those of a box of the widget's current size centred on aPosition.
    void SetAnchor(platform::Transform& aTarget, platform::Vector2 aPosition, float aLeft, float aTop, float aRight,
                   float aBottom);

    void Awake() override;

protected:
    platform::Ref<platform::UIWidget> _widget;
    platform::Transform* _t = nullptr;

private:
    bool _active = true;
    bool _isInitialized = false;
};

// Nearest integer, ties to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
int RoundToEven(float aValue);
