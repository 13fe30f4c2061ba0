// The small self-contained tutorials of level scenes:
// - TutorialAllowSystem (on a TutorialController's object): during the CountHintToActivate-th shown step,
//   HintTarget is visible exactly while every collected IAllower allows (checked every physics step).
// - TutorialDraw: an animated hand; frozen and drawing closed for StartDelay seconds, then it plays and
//   drawing opens; the first line begun removes it. Shown only after CountFailsToShow consecutive fails.
// - TextTutorial: a caption shown ShowDelay seconds after the level starts, hidden at the first line.
// All in game time; each stops listening when it ends or dies.
#pragma once

#include <platform/core/Behaviour.h>
#include <platform/core/GameObject.h>
#include <platform/core/Ref.h>
#include <platform/core/Routine.h>

#include <vector>

class IAllower;
class TutorialController;
class DrawController;

class TutorialAllowSystem : public platform::Behaviour
{
public:
    std::vector<platform::Ref<platform::GameObject>> IAllowerObjects;
    platform::Ref<platform::GameObject> HintTarget;
    int CountHintToActivate = 1;

    bool ActiveNow() const { return _active; }

    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void StopListening();

    int _hintCounter = 0;
    bool _active = false;
    platform::Ref<platform::Component> _tutorial;
    std::vector<platform::Ref<platform::Component>> _allowers;
};

class TutorialDraw : public platform::Behaviour
{
public:
    float StartDelay = 1.0f;
    float SpeedAnim = 1.0f;
    int CountFailsToShow = 0;

    void Start() override;
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void OnLineStarted();

    platform::Ref<platform::Component> _draw;
};

class TextTutorial : public platform::Behaviour
{
public:
    platform::Ref<platform::GameObject> Text;
    float ShowDelay = 0.5f;

    void Start() override;
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    platform::Ref<platform::Component> _draw;
    platform::RoutineHandle _show;
};
