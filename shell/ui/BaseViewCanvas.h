// BaseViewCanvas: the base of the canvas views of the level flow and the meta-game.
// `Active` is a plain flag, false at construction; only Show and Hide change it.
#pragma once

#include <platform/core/Behaviour.h>

class BaseViewCanvas : public platform::Behaviour
{
public:
    bool Active() const { return _active; }
    void SetActive(bool aActive) { _active = aActive; }

    // Activates the view's object, then sets Active.
    virtual void Show();
    // Deactivates the view's object, then clears Active.
    virtual void Hide();

private:
    bool _active = false;
};
