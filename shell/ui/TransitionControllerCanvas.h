// TransitionControllerCanvas: an animator-driven transition kept for scenes that hold one; nothing in the
// game calls it. Show and Hide play the animator's "Show" or "Hide" state at the given playback speed;
// the animations' end events (OnAnimShowOver, OnAnimHideOver, by name) run the stored callbacks, which
// stay stored and run again at every later end until replaced. The object survives scene loads; Current
// is the last one created. Main thread only.
#pragma once

#include <platform/anim/Animator.h>
#include <platform/core/Behaviour.h>

#include <functional>

class TransitionControllerCanvas : public platform::Behaviour
{
public:
    static TransitionControllerCanvas* Current() { return _current; }

    void Show(float aSpeed);
    void Hide(float aSpeed);
    TransitionControllerCanvas& OnShowComplete(std::function<void()> aCallback);
    TransitionControllerCanvas& OnHideComplete(std::function<void()> aCallback);
    void OnAnimShowOver();
    void OnAnimHideOver();

    void Awake() override;
    void OnDestroy() override;

private:
    void Play(const char* aState, float aSpeed);

    static inline TransitionControllerCanvas* _current = nullptr;
    std::function<void()> _callbackShowComplete;
    std::function<void()> _callbackHideComplete;
    platform::Ref<platform::Animator> _anim;
};
