/*
 * Shows a tutorial hint after a delay and ends it when the awaited shooting event comes. Start
 * schedules Listen, which subscribes to the events chosen by Event(); the first one runs
 * OnAwaited, which unsubscribes and calls End. Subscriptions exist only from Listen to Unlisten,
 * so an event raised during the delay is missed and the next one counts.
 */
#include "shell/registry/ManagerControllers.h"
#include "gameplay/tutorial/ShootingTutorials.h"

#include "gameplay/partners/LevelPartners.h"
#include "gameplay/shooting/ShootController.h"
#include "shell/save/SaveBox.h"
#include "shell/timing/Delay.h"

#include <framework/A.h>
#include <platform/core/GameObject.h>
#include <platform/core/Transform.h>
#include <platform/data/FieldVisitor.h>

using namespace platform;

namespace
{
GameObject* FirstChild(const Component& aOwner)
{
    const auto& children = aOwner.transform().children();
    return children.empty() ? nullptr : &children.front()->gameObject();
}
} // namespace

void ShootingTutorialBase::Start()
{
    if (SaveBoxLoader::Load().levelIndex > kLastTutorialLevelIndex)
    {
        gameObject().SetActive(false);
        return;
    }
    if (GameObject* hint = FirstChild(*this))
        hint->SetActive(false);
    // `Delay::` names the timing helper and `Delay()` this class's own method: a name before `::`
    // is looked up only among types and namespaces.
    Delay::Second(*this, Delay(), [this] {
        // Looked up again, since the child may have gone during the wait.
        if (GameObject* hint = FirstChild(*this))
            hint->SetActive(true);
        Listen();
    });
}

void ShootingTutorialBase::Listen()
{
    ShootController* shoot = ManagerControllers::GetController<ShootController>();
    if (!shoot)
    {
        A::Warning("Shooting tutorial on `" + gameObject().name() + "`: the level has no shooting", "[Tutorial]");
        return;
    }
    // _subs holds raw addresses of events inside the ShootController; this handle tells Unlisten
    // whether they still exist.
    _shoot.Reset(shoot);
    auto add = [this](platform::Event<>& aEvent) {
        _subs.emplace_back(&aEvent, aEvent.Subscribe(this, [this] { OnAwaited(); }));
    };
    switch (Event())
    {
    case Awaited::Shoot:
        add(shoot->EventShoot);
        break;
    case Awaited::StartSwing:
        add(shoot->EventStartSwing);
        break;
    case Awaited::SideMove:
        // Either side is enough: the first event drops both subscriptions.
        add(shoot->EventMoveLeftSide);
        add(shoot->EventMoveRightSide);
        break;
    }
    _listening = true;
}

void ShootingTutorialBase::Unlisten()
{
    if (_shoot.Get())
        for (auto& [event, id] : _subs)
            event->Unsubscribe(id);
    _subs.clear();
    _listening = false;
}

void ShootingTutorialBase::OnAwaited()
{
    if (!_listening)
        return;
    // Comes before End, which may switch off or destroy this object, so no later event reaches a
    // finished tutorial.
    Unlisten();
    End();
}

void ShootingTutorialBase::EndByActivating(const std::vector<Ref<GameObject>>& aActiveOnEnd)
{
    for (const Ref<GameObject>& next : aActiveOnEnd)
        if (GameObject* object = next.Get())
            object->SetActive(true);
    // Done last, so the next steps are already active when this one goes.
    Object::Destroy(&gameObject());
}

void ShootingTutorialBase::OnDestroy()
{
    // Covers a tutorial destroyed before its event came; after a normal end the list is already
    // empty.
    Unlisten();
}

// Only switches the object off, where EndByActivating destroys it.
void Tutorial::End()
{
    gameObject().SetActive(false);
}

void TutorialClickShoot::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("ActiveOnEnd", ActiveOnEnd);
}

void TutorialPatapultSwing::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("ActiveOnEnd", ActiveOnEnd);
}

void TutorialWaitCamMove::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("ActiveOnEnd", ActiveOnEnd);
}
