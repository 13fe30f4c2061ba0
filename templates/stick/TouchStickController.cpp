/*
 * Owns the joystick's view and passes calls through to it. AddedToEngine creates the view under
 * the UI root and RemovedFromEngine destroys it; between the two, each call asks _view again. When
 * the view is absent, setters do nothing and getters return resting values, so callers need no
 * check of their own.
 */
#include "templates/stick/TouchStickController.h"

#include "templates/stick/TouchStickView.h"
#include "templates/stick/StickTypes.h"

#include "shell/ui/ScreenSupport.h"

void TouchStickController::AddedToEngine()
{
    screens::InjectSafely(this, "TouchStickController");
    // Must come before CreateView, because the view's type has to be in the registry by then.
    EnsureStickTypes();
    platform::UIRoot* root = screens::FindUiRoot();
    if (root == nullptr)
    {
        A::Error(std::string("No UI root to put `") + kViewPath + "` under; the touch stick is unavailable", "[Screens]");
        return;
    }
    _view = screens::CreateView<TouchStickView>(kViewPath, &root->transform());
}

void TouchStickController::RemovedFromEngine()
{
    // The whole game object goes, not just the component, since the view was created as an object
    // of its own.
    if (TouchStickView* view = _view.Get())
        platform::Object::Destroy(&view->gameObject());
    _view = nullptr;
}

void TouchStickController::Show()
{
    if (TouchStickView* view = _view.Get())
        view->Show();
}

void TouchStickController::Hide()
{
    if (TouchStickView* view = _view.Get())
        view->Hide();
}

TouchStickController& TouchStickController::SetEnable(bool aEnable)
{
    if (TouchStickView* view = _view.Get())
        view->SetEnable(aEnable);
    return *this;
}

TouchStickController& TouchStickController::SetVisible(bool aVisible)
{
    if (TouchStickView* view = _view.Get())
        view->SetVisible(aVisible);
    return *this;
}

TouchStickController& TouchStickController::Reset()
{
    if (TouchStickView* view = _view.Get())
        view->Reset();
    return *this;
}

TouchStickController& TouchStickController::OnTouch(std::function<void()> aCallback)
{
    // Without a view the callback is dropped, not kept for a later one.
    if (TouchStickView* view = _view.Get())
        view->OnTouch(std::move(aCallback));
    return *this;
}

TouchStickController& TouchStickController::OnRelease(std::function<void()> aCallback)
{
    if (TouchStickView* view = _view.Get())
        view->OnRelease(std::move(aCallback));
    return *this;
}

platform::Vector2 TouchStickController::Direction() const
{
    TouchStickView* view = _view.Get();
    return view ? view->Direction() : platform::Vector2(0.0f);
}

float TouchStickController::Angle() const
{
    TouchStickView* view = _view.Get();
    return view ? view->Angle() : 0.0f;
}

float TouchStickController::Force() const
{
    TouchStickView* view = _view.Get();
    // Force is the knob's distance as a share of the radius: 50 of 100 gives 0.5.
    return view ? view->Distance() : 0.0f;
}

bool TouchStickController::IsTouched() const
{
    TouchStickView* view = _view.Get();
    return view != nullptr && view->IsTouched();
}

float TouchStickController::StickOffset() const
{
    TouchStickView* view = _view.Get();
    // Matches the view's own starting _stickOffset, so the answer is the same before a view
    // exists.
    return view ? view->StickOffset() : 0.2f;
}

void TouchStickController::SetStickOffset(float aOffset)
{
    if (TouchStickView* view = _view.Get())
        view->SetStickOffset(aOffset);
}
