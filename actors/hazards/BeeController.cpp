/*
 * Releases the level's hives and later recalls them. Activate gathers hives and egg transforms,
 * has each hive spawn and send its bees, and schedules GoHome. The hive list is shared by release,
 * recall and OnAllBeesDied, which shrinks it as hives run out of bees.
 */
#include "actors/hazards/BeeController.h"

#include "actors/base/ActorServices.h"
#include "actors/eggs/Egg.h"
#include "actors/eggs/EggController.h"
#include "actors/hazards/Bee.h"
#include "actors/hazards/Beehive.h"
#include "shell/registry/ManagerControllers.h"

#include <platform/core/Engine.h>
#include <platform/core/GameObject.h>
#include <platform/data/FieldVisitor.h>

#include <algorithm>

using namespace platform;

void BeeController::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("TimeGoHome", TimeGoHome);
}

void BeeController::Awake()
{
    RegisterMessage("Activate", [this] { Activate(); });
    RegisterMessage("GoHome", [this] { GoHome(); });
}

void BeeController::Activate()
{
    std::vector<Beehive*> hives = gameObject().engine().FindObjectsOfType<Beehive>();
    // Leaves before any state changes, so a level without hives gets no subscription, event or
    // timer.
    if (hives.empty())
        return;
    _hasGoHome = false;
    // Drops an earlier subscription first, so activating again does not handle each hive's event
    // twice.
    Beehive::EventAllBeesDied.Unsubscribe(_allDiedSubscription);
    _allDiedSubscription = Beehive::EventAllBeesDied.Subscribe(this, [this](Beehive* aHive) { OnAllBeesDied(aHive); });
    _listBeehives.assign(hives.begin(), hives.end());

    _listAttackTargets.clear();
    // The registry is asked first; the scene search is the fallback. With neither, the target list
    // stays empty.
    EggController* eggs = ManagerControllers::GetController<EggController>();
    if (!eggs)
        eggs = gameObject().engine().FindObjectOfType<EggController>();
    if (eggs)
        for (const Ref<Egg>& egg : eggs->ListEggs())
            if (Egg* e = egg.Get())
                _listAttackTargets.emplace_back(&e->transform());

    for (const Ref<Beehive>& ref : _listBeehives)
        if (Beehive* hive = ref.Get())
        {
            // Spawning must come first, because GoToTargets deals targets to the bees already in
            // the hive's list.
            hive->Activate();
            hive->GoToTargets(_listAttackTargets);
        }
    GetAllBees();
    EventAttack.Raise();
    ActorServices::DelaySeconds(*this, kGoHomeDelay, [this] { GoHome(); });
}

void BeeController::GetAllBees()
{
    for (const Ref<Beehive>& ref : _listBeehives)
        if (Beehive* hive = ref.Get())
            _listAllBees.insert(_listAllBees.end(), hive->BeeList().begin(), hive->BeeList().end());
}

void BeeController::GoHome()
{
    // The message and the timer can both call this; whichever comes second does nothing until
    // Activate clears the flag.
    if (_hasGoHome)
        return;
    _hasGoHome = true;
    for (const Ref<Beehive>& ref : _listBeehives)
        if (Beehive* hive = ref.Get())
            hive->GoHome();
}

void BeeController::OnAllBeesDied(Beehive* aHive)
{
    std::erase_if(_listBeehives, [aHive](const Ref<Beehive>& aRef) { return aRef.Raw() == aHive; });
    if (!_listBeehives.empty())
        return;
    Beehive::EventAllBeesDied.Unsubscribe(_allDiedSubscription);
    _allDiedSubscription = 0;
}

void BeeController::OnDestroy()
{
    // The event is static and its handler captures this controller, so it must not stay subscribed
    // after destruction.
    Beehive::EventAllBeesDied.Unsubscribe(_allDiedSubscription);
    _allDiedSubscription = 0;
}
