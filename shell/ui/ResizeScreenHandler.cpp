/*
 * Turns the screen's pixel size into a canvas size and tells subscribers when it changes. Awake
 * finds the UI root and clears the remembered pixel size; LateUpdate compares that size with the
 * screen, has Compute work out the new figures, stores them and raises the event. A new subscriber
 * hears later reports only, so it must read the current size itself.
 */
#include "shell/ui/ResizeScreenHandler.h"

#include <framework/A.h>
#include <platform/core/Engine.h>
#include <platform/data/FieldVisitor.h>
#include <platform/input/Screen.h>

#include <cmath>

// The screen height must not be zero; LateUpdate filters such sizes out. With root height 1792, a
// 500 x 896 screen and default width 828, k is 2, giving 1000 x 1792 and a scale of about 1.21.
ResizeScreenHandler::Report ResizeScreenHandler::Compute(int aRootHeight, int aScreenWidth, int aScreenHeight,
                                                         int aDefaultWidth)
{
    const float k = static_cast<float>(aRootHeight) / static_cast<float>(aScreenHeight);
    Report r;
    r.width = std::ceil(k * static_cast<float>(aScreenWidth));
    r.height = std::ceil(k * static_cast<float>(aScreenHeight));
    r.scale = aDefaultWidth != 0 ? r.width / static_cast<float>(aDefaultWidth) : 0.0f;
    return r;
}

void ResizeScreenHandler::Awake()
{
    _uiRoot = platform::FindObjectOfType<platform::UIRoot>(true);
    A::Assert(_uiRoot == nullptr, "ResizeScreenHandler: no UI root in the scene", "[ResizeScreenHandler]", this);
    _t = &transform();
    // No real screen has this size, so the first usable frame counts as a change.
    _prevWidth = -1;
    _prevHeight = -1;
    _width = static_cast<float>(defaultScreenWidth);
    _height = static_cast<float>(defaultScreenHeight);
}

void ResizeScreenHandler::LateUpdate()
{
    platform::UIRoot* root = _uiRoot.Get();
    if (root == nullptr)
        return;
    const int w = platform::Screen::width();
    const int h = platform::Screen::height();
    // The platform reports an empty surface (a minimised window) as 1 x 1; nothing sensible follows from it.
    if (w <= 1 || h <= 1)
        return;
    if (w == _prevWidth && h == _prevHeight)
        return;
    const Report r = Compute(root->activeHeight(), w, h, defaultScreenWidth);
    // Stored before the event is raised, so subscribers that read Width, Height or Scale get the
    // new values.
    _width = r.width;
    _height = r.height;
    _scale = r.scale;
    EventResized.Raise(platform::Vector2(_width, _height), _scale);
    _prevWidth = w;
    _prevHeight = h;
}

platform::EventSubscription ResizeScreenHandler::OnResizeEvent(std::function<void(platform::Vector2, float)> aCallback,
                                                               const platform::Object* aOwner)
{
    return aOwner ? EventResized.Subscribe(aOwner, std::move(aCallback)) : EventResized.Subscribe(std::move(aCallback));
}

void ResizeScreenHandler::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("defaultScreenWidth", defaultScreenWidth);
    aVisitor.Field("defaultScreenHeight", defaultScreenHeight);
}
