// BeeController: the level's one release and recall of the bees. Activate (an editor-bound call of the
// level, message "Activate") finds the active hives, takes the target eggs the egg controller lists at that
// moment as the attack targets, spawns every hive's bees and deals them the targets, and recalls them 10 s
// later (scaled time). The bees decide nothing about winning or failing; they only move bodies.
//
// It listens to Beehive::EventAllBeesDied from the release until no hive is left or it goes itself.
#pragma once

#include "shell/registry/IActiveObject.h"

#include <platform/core/Behaviour.h>
#include <platform/core/Event.h>
#include <platform/core/Ref.h>

#include <vector>

class Bee;
class Beehive;

class BeeController : public platform::Behaviour, public IActiveObject
{
public:
    static constexpr float kGoHomeDelay = 10.0f;

    // ---- editor fields ----
    float TimeGoHome = 1.5f; // kept for the scenes; nothing reads it

    platform::Event<> EventAttack;

    const std::vector<platform::Ref<Bee>>& ListAllBees() const { return _listAllBees; }
    const std::vector<platform::Ref<Beehive>>& Beehives() const { return _listBeehives; }
    bool HasGoHome() const { return _hasGoHome; }
    bool ListensToHives() const { return _allDiedSubscription != 0; }

    void Initialize() override {}
    void Activate() override;
    void Deactivate() override {}
    void GoHome();
    void GetAllBees();

    void Awake() override;
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void OnAllBeesDied(Beehive* aHive);

    std::vector<platform::Ref<Bee>> _listAllBees;
    std::vector<platform::Ref<Beehive>> _listBeehives;
    std::vector<platform::Ref<platform::Transform>> _listAttackTargets;
    platform::EventSubscription _allDiedSubscription = 0;
    bool _hasGoHome = false;
};
