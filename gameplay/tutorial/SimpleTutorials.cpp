/*
 * Drives three level hints that listen to a tutorial or drawing controller and switch scene
 * objects on and off. Each keeps its event source in a Ref, so a controller that dies first is not
 * touched. Handlers capture a raw this, so they are dropped when the hint's job is done and again
 * in OnDestroy. The two drawing hints end at the first EventLineStartDraw; the third follows the
 * steps of a TutorialController.
 */
#include "gameplay/tutorial/SimpleTutorials.h"

#include "actors/base/ITapAction.h"
#include "gameplay/draw/DrawController.h"
#include "gameplay/level/LevelFailController.h"
#include "gameplay/tutorial/TutorialController.h"
#include "shell/save/SaveBox.h"
#include "shell/timing/Delay.h"
#include "shell/registry/ManagerControllers.h"

#include <platform/anim/Animator.h>
#include <platform/data/FieldVisitor.h>

using namespace platform;

// ---------------------------------------------------------------- TutorialAllowSystem

void TutorialAllowSystem::Awake()
{
    // One object can contribute several allowers. They are held as Ref<Component> and cast back at
    // each use, which lets FixedUpdate skip one that has died.
    for (auto& object : IAllowerObjects)
        if (GameObject* o = object.Get())
            for (Component* c : o->GetComponents<Component>())
                if (dynamic_cast<IAllower*>(c))
                    _allowers.emplace_back(c);
    TutorialController* tutorial = gameObject().GetComponent<TutorialController>();
    // Without a TutorialController on the same object nothing is subscribed, so _active stays
    // false and FixedUpdate does nothing.
    if (!tutorial)
        return;
    _tutorial = Ref<Component>(tutorial);
    tutorial->EventShowTutorial.Subscribe(this, [this] {
        // With CountHintToActivate 2 the shown steps give 1 (off), 2 (on), 3 (off), so the next
        // step also ends an active one that had no hide event. The target starts each step hidden
        // until FixedUpdate decides.
        ++_hintCounter;
        _active = _hintCounter == CountHintToActivate;
        if (GameObject* target = HintTarget.Get())
            target->SetActive(false);
    });
    tutorial->EventHideTutorial.Subscribe(this, [this] {
        // A hide of an earlier step must not end the listening, or the awaited step would not be
        // counted.
        if (_active)
            StopListening();
    });
    tutorial->EventOver.Subscribe(this, [this] { StopListening(); });
}

void TutorialAllowSystem::FixedUpdate()
{
    if (!_active)
        return;
    // Starts true, so with no living allower the target is shown; a single refusal hides it.
    bool allow = true;
    for (auto& ref : _allowers)
        if (Component* c = ref.Get())
            allow = allow && dynamic_cast<IAllower*>(c)->Allow();
    if (GameObject* target = HintTarget.Get())
        target->SetActive(allow);
}

void TutorialAllowSystem::StopListening()
{
    if (auto* tutorial = dynamic_cast<TutorialController*>(_tutorial.Get()))
    {
        tutorial->EventShowTutorial.Unsubscribe(this);
        tutorial->EventHideTutorial.Unsubscribe(this);
        tutorial->EventOver.Unsubscribe(this);
    }
    _active = false;
}

void TutorialAllowSystem::OnDestroy()
{
    StopListening();
}

void TutorialAllowSystem::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("IAllowerObjects", IAllowerObjects);
    aVisitor.Field("HintTarget", HintTarget);
    aVisitor.Field("CountHintToActivate", CountHintToActivate);
}

// ---------------------------------------------------------------- TutorialDraw

void TutorialDraw::Start()
{
    Animator* anim = gameObject().GetComponent<Animator>();
    // Returns before drawing is closed, because the delay that opens it again would not be
    // started. With CountFailsToShow 2 and one fail, 1 < 2 switches the object off.
    if (SaveBoxLoader::Load().levelIndex >= 100 || LevelFailController::CountFailRecurring < CountFailsToShow)
    {
        gameObject().SetActive(false);
        return;
    }
    if (anim)
        anim->SetSpeed(0.0f);
    DrawController* draw = ManagerControllers::GetController<DrawController>();
    if (draw)
        draw->SetAllowlDraw(false);
    Delay::Second(*this, StartDelay, [this] {
        if (Animator* a = gameObject().GetComponent<Animator>())
            a->SetSpeed(SpeedAnim);
        DrawController* d = ManagerControllers::GetController<DrawController>();
        if (!d)
            return;
        d->SetAllowlDraw(true);
        _draw = Ref<Component>(d);
        d->EventLineStartDraw.Subscribe(this, [this] { OnLineStarted(); });
    });
}

void TutorialDraw::OnLineStarted()
{
    if (Animator* a = gameObject().GetComponent<Animator>())
        a->SetSpeed(0.0f);
    if (auto* d = dynamic_cast<DrawController*>(_draw.Get()))
        d->EventLineStartDraw.Unsubscribe(this);
    // Cleared so that OnDestroy finds nothing left to unsubscribe.
    _draw = {};
    gameObject().SetActive(false);
}

void TutorialDraw::OnDestroy()
{
    if (auto* d = dynamic_cast<DrawController*>(_draw.Get()))
        d->EventLineStartDraw.Unsubscribe(this);
}

void TutorialDraw::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("StartDelay", StartDelay);
    aVisitor.Field("SpeedAnim", SpeedAnim);
    aVisitor.Field("CountFailsToShow", CountFailsToShow);
}

// ---------------------------------------------------------------- TextTutorial

void TextTutorial::Start()
{
    if (GameObject* text = Text.Get())
        text->SetActive(false);
    _show = Delay::Second(*this, ShowDelay, [this] {
        if (GameObject* text = Text.Get())
            text->SetActive(true);
    });
    if (DrawController* d = ManagerControllers::GetController<DrawController>())
    {
        _draw = Ref<Component>(d);
        // Subscribed at once, not after ShowDelay, so a line begun early counts too.
        d->EventLineStartDraw.Subscribe(this, [this] {
            if (auto* draw = dynamic_cast<DrawController*>(_draw.Get()))
                draw->EventLineStartDraw.Unsubscribe(this);
            _draw = {};
            // Cancels a caption still waiting: with ShowDelay 0.5 and a line begun at 0.3 s, the
            // text would otherwise appear after the line.
            StopAllRoutines();
            if (GameObject* text = Text.Get())
                text->SetActive(false);
        });
    }
}

void TextTutorial::OnDestroy()
{
    if (auto* d = dynamic_cast<DrawController*>(_draw.Get()))
        d->EventLineStartDraw.Unsubscribe(this);
}

void TextTutorial::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("Text", Text);
    aVisitor.Field("ShowDelay", ShowDelay);
}
