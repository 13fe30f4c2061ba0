// The shooting tutorials of the first catapult levels: each shows its first child (a hand, an arrow) a
// moment after the level starts and ends when the player does the taught action (fires a core, the
// catapult begins to swing, the view moves to a side). An event before the hint is up is not seen. From
// level 6 on they switch themselves off. Chained through ActiveOnEnd (an inactive member is activated and
// starts its own delay) they make a multi-step tutorial.
#pragma once

#include <platform/core/Behaviour.h>
#include <platform/core/Event.h>
#include <platform/core/Ref.h>

#include <vector>

namespace platform
{
class GameObject;
}
class ShootController;

class ShootingTutorialBase : public platform::Behaviour
{
public:
    // From this saved level index on the tutorials stay off.
    static constexpr int kLastTutorialLevelIndex = 4;

    void Start() override;
    void OnDestroy() override;
    bool HintShown() const { return _listening; }

protected:
    enum class Awaited
    {
        Shoot,
        StartSwing,
        SideMove,
    };
    virtual float Delay() const = 0;
    virtual Awaited Event() const = 0;
    virtual void End() = 0;
    // The ending of the members with ActiveOnEnd: activate them, then remove the component's object.
    void EndByActivating(const std::vector<platform::Ref<platform::GameObject>>& aActiveOnEnd);

private:
    void Listen();
    void Unlisten();
    void OnAwaited();

    platform::Ref<ShootController> _shoot;
    std::vector<std::pair<platform::Event<>*, platform::EventSubscription>> _subs;
    bool _listening = false;
};

class Tutorial : public ShootingTutorialBase
{
protected:
    float Delay() const override { return 1.0f; }
    Awaited Event() const override { return Awaited::Shoot; }
    void End() override;
};

class TutorialClickShoot : public ShootingTutorialBase
{
public:
    std::vector<platform::Ref<platform::GameObject>> ActiveOnEnd;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

protected:
    float Delay() const override { return 0.2f; }
    Awaited Event() const override { return Awaited::Shoot; }
    void End() override { EndByActivating(ActiveOnEnd); }
};

class TutorialPatapultSwing : public ShootingTutorialBase
{
public:
    std::vector<platform::Ref<platform::GameObject>> ActiveOnEnd;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

protected:
    float Delay() const override { return 0.5f; }
    Awaited Event() const override { return Awaited::StartSwing; }
    void End() override { EndByActivating(ActiveOnEnd); }
};

class TutorialWaitCamMove : public ShootingTutorialBase
{
public:
    std::vector<platform::Ref<platform::GameObject>> ActiveOnEnd;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

protected:
    float Delay() const override { return 0.7f; }
    Awaited Event() const override { return Awaited::SideMove; }
    void End() override { EndByActivating(ActiveOnEnd); }
};
