// The level-scene hints of the first levels of two level kinds.
//
// Hint (path-drawing levels): frozen and without its text when created. Activate() (bound in level data,
// no code calls it) removes it from level 3 on (saved levelIndex > 1); otherwise its animation runs, its
// text shows 1 s later, and the first path begun removes it.
// HintRotate (rotating-tube levels): removes itself from level 4 on (levelIndex > 2); otherwise it plays
// "RotateTruePosition" once turning starts, "TapTube" once the pointer is released, and goes when the
// ball emitter releases its balls.
// HintDraw: a placeholder that does nothing.
// A missing partner (path controller, rotation controller, ball emitter) is one warning; the hint then
// simply stays. Main thread only.
#pragma once

#include <platform/anim/Animator.h>
#include <platform/core/Behaviour.h>
#include <platform/core/Event.h>
#include <platform/core/GameObject.h>
#include <platform/core/Ref.h>

class Hint : public platform::Behaviour
{
public:
    static constexpr float kTextDelay = 1.0f;

    platform::Ref<platform::GameObject> Text;
    platform::Ref<platform::Animator> Animator;

    void Activate();

    void Awake() override;
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void StopListening();

    platform::Ref<platform::Component> _path;
    platform::EventSubscription _startDraw = 0;
};

class HintRotate : public platform::Behaviour
{
public:
    platform::Ref<platform::GameObject> BallsGenerator;

    void Start() override;
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void StopRotateStart();
    void StopRotateEnd();
    void StopBalls();

    platform::Ref<platform::Animator> _anim;
    platform::Ref<platform::Component> _rotController;
    platform::Ref<platform::Component> _balls;
    platform::EventSubscription _startRotating = 0, _endRotating = 0, _activate = 0;
};

class HintDraw : public platform::Behaviour
{
public:
    void Start() override {}
    void Update() override {}
};
