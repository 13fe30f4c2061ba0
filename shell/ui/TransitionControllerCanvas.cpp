/*
 * Plays a transition through an animator and reports its end to stored callbacks. Awake registers
 * the two end messages by name; Show and Hide start a state through Play, and the animation's own
 * event later leads back to the matching callback.
 */
#include "shell/ui/TransitionControllerCanvas.h"

#include <framework/A.h>
#include <platform/core/Engine.h>
#include <platform/core/GameObject.h>

void TransitionControllerCanvas::Awake()
{
    _current = this;
    _anim = gameObject().GetComponent<platform::Animator>();
    // These names must match the events set in the animation clips, or the callbacks are not
    // reached.
    RegisterMessage("OnAnimShowOver", [this] { OnAnimShowOver(); });
    RegisterMessage("OnAnimHideOver", [this] { OnAnimHideOver(); });
    platform::DontDestroyOnLoad(gameObject());
}

void TransitionControllerCanvas::OnDestroy()
{
    // A newer instance may have taken over as current; destroying an older one must not clear it.
    if (_current == this)
        _current = nullptr;
}

void TransitionControllerCanvas::Play(const char* aState, float aSpeed)
{
    platform::Animator* anim = _anim.Get();
    if (anim == nullptr)
    {
        A::Warning("TransitionControllerCanvas `" + gameObject().name() + "` has no animator", "[Transition]", this);
        return;
    }
    // Speed is set again on each play, so a show and a hide can run at different speeds.
    anim->SetSpeed(aSpeed);
    anim->Play(aState);
}

void TransitionControllerCanvas::Show(float aSpeed)
{
    Play("Show", aSpeed);
}

void TransitionControllerCanvas::Hide(float aSpeed)
{
    Play("Hide", aSpeed);
}

TransitionControllerCanvas& TransitionControllerCanvas::OnShowComplete(std::function<void()> aCallback)
{
    _callbackShowComplete = std::move(aCallback);
    return *this;
}

TransitionControllerCanvas& TransitionControllerCanvas::OnHideComplete(std::function<void()> aCallback)
{
    _callbackHideComplete = std::move(aCallback);
    return *this;
}

void TransitionControllerCanvas::OnAnimShowOver()
{
    if (_callbackShowComplete)
        _callbackShowComplete();
}

void TransitionControllerCanvas::OnAnimHideOver()
{
    if (_callbackHideComplete)
        _callbackHideComplete();
}
