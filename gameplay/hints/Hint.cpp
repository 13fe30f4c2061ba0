/*
 * Shows the hints of the first levels and takes them away once the player has done what they
 * teach. Each hint finds its partner through an interface, subscribes to its events and keeps the
 * partner as a weak Component reference beside the subscription id. An id of 0 means no
 * subscription, and the Stop methods set it back to 0, so they can be called again at any time,
 * also from OnDestroy.
 */
#include "gameplay/hints/Hint.h"

#include "actors/balls/IBallEmitterEvents.h"
#include "actors/props/IRotationEvents.h"
#include "gameplay/path/IDrawWayEvents.h"
#include "shell/registry/ManagerControllers.h"
#include "shell/save/SaveBox.h"
#include "shell/timing/Delay.h"

#include <framework/A.h>
#include <platform/data/FieldVisitor.h>

using namespace platform;

namespace
{
// The partner's component, kept by a weak reference so a partner destroyed first is never touched.
template <class T> Component* AsComponent(T* aPartner)
{
    // The partner interfaces are not Components themselves, so the cast goes across to the
    // object's Component side. It gives null for a null partner and for one that is no Component.
    return dynamic_cast<Component*>(aPartner);
}
} // namespace

// ---------------------------------------------------------------- Hint

void Hint::Awake()
{
    if (platform::Animator* animator = Animator.Get())
        animator->SetSpeed(0.0f);
    if (GameObject* text = Text.Get())
        text->SetActive(false);
}

void Hint::Activate()
{
    if (SaveBoxLoader::Load().levelIndex > 1)
    {
        gameObject().SetActive(false);
        return;
    }
    if (platform::Animator* animator = Animator.Get())
        animator->SetSpeed(1.0f);
    // Drops the subscription of an earlier Activate, so that a repeated call leaves one handler
    // and not two.
    StopListening();
    auto* path = ManagerControllers::GetController<IDrawWayEvents>();
    Component* host = AsComponent(path);
    if (path == nullptr || host == nullptr)
        A::Warning("Hint: no path-drawing controller in " + gameObject().Path() + "; the hint stays until the level ends");
    else
    {
        _path = host;
        // The first path ends the subscription before the object is switched off, so later paths
        // no longer reach this hint.
        _startDraw = path->EventStartDraw().Subscribe(this, [this] {
            StopListening();
            gameObject().SetActive(false);
        });
    }
    // The delayed step gets its own copy of the weak reference and tests it when it runs, because
    // the text may be destroyed within that second.
    platform::Ref<GameObject> text = Text;
    Delay::Second(*this, kTextDelay, [text] {
        if (GameObject* object = text.Get())
            object->SetActive(true);
    });
}

void Hint::StopListening()
{
    // Unsubscribing needs both a live id and a live partner. If the partner was destroyed first,
    // its event went with it and only the two fields are cleared.
    if (_startDraw != 0 && _path.Get() != nullptr)
        if (auto* path = dynamic_cast<IDrawWayEvents*>(_path.Get()))
            path->EventStartDraw().Unsubscribe(_startDraw);
    _startDraw = 0;
    _path = nullptr;
}

void Hint::OnDestroy()
{
    StopListening();
}

void Hint::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("Text", Text);
    aVisitor.Field("Animator", Animator);
}

// ---------------------------------------------------------------- HintRotate

void HintRotate::Start()
{
    if (SaveBoxLoader::Load().levelIndex > 2)
    {
        gameObject().SetActive(false);
        return;
    }
    _anim = gameObject().GetComponent<platform::Animator>();
    auto* rotation = ManagerControllers::GetController<IRotationEvents>();
    if (Component* host = AsComponent(rotation))
    {
        _rotController = host;
        // Each of the two rotation handlers unsubscribes itself first, so only the first turn and
        // the first release change the animation. Later turns leave the running one alone.
        _startRotating = rotation->EventStartRotating().Subscribe(this, [this] {
            StopRotateStart();
            if (platform::Animator* anim = _anim.Get())
                anim->Play("RotateTruePosition");
        });
        _endRotating = rotation->EventEndRotating().Subscribe(this, [this] {
            StopRotateEnd();
            if (platform::Animator* anim = _anim.Get())
                anim->Play("TapTube");
        });
    }
    else
        A::Warning("HintRotate: no rotation controller in the level of " + gameObject().Path());

    GameObject* emitterObject = BallsGenerator.Get();
    auto* emitter = emitterObject != nullptr ? emitterObject->GetComponent<IBallEmitterEvents>() : nullptr;
    if (Component* host = AsComponent(emitter))
    {
        _balls = host;
        // The balls may be released before the tube was ever turned, so all three subscriptions
        // end here and not just this one.
        _activate = emitter->EventActivate().Subscribe(this, [this] {
            StopRotateStart();
            StopRotateEnd();
            StopBalls();
            gameObject().SetActive(false);
        });
    }
    else
        A::Warning("HintRotate: no ball emitter set on " + gameObject().Path());
}

void HintRotate::StopRotateStart()
{
    if (_startRotating != 0 && _rotController.Get() != nullptr)
        if (auto* rotation = dynamic_cast<IRotationEvents*>(_rotController.Get()))
            rotation->EventStartRotating().Unsubscribe(_startRotating);
    _startRotating = 0;
}

void HintRotate::StopRotateEnd()
{
    if (_endRotating != 0 && _rotController.Get() != nullptr)
        if (auto* rotation = dynamic_cast<IRotationEvents*>(_rotController.Get()))
            rotation->EventEndRotating().Unsubscribe(_endRotating);
    _endRotating = 0;
}

void HintRotate::StopBalls()
{
    if (_activate != 0 && _balls.Get() != nullptr)
        if (auto* emitter = dynamic_cast<IBallEmitterEvents*>(_balls.Get()))
            emitter->EventActivate().Unsubscribe(_activate);
    _activate = 0;
}

void HintRotate::OnDestroy()
{
    StopRotateStart();
    StopRotateEnd();
    StopBalls();
}

void HintRotate::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("BallsGenerator", BallsGenerator);
}
