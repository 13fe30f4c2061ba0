// What pops the balls of a ball level.
//   Spikes: every ball that touches them is put away (back to its emitter's pool); other bodies, drawn
//     lines among them, bounce off as from any prop.
//   BubbleEnemyAction: pops the friendly balls that touch it, at most FrameLimitCollision contacts per
//     physics step; later contacts of that step leave their balls alone.
#pragma once

#include <platform/core/Behaviour.h>

class Spikes : public platform::Behaviour
{
public:
    void OnCollisionEnter(const platform::Collision& aCollision) override;
};

class BubbleEnemyAction : public platform::Behaviour
{
public:
    int FrameLimitCollision = 3;

    int CounterCollision() const { return _counterCollision; }

    void FixedUpdate() override;
    void OnCollisionEnter(const platform::Collision& aCollision) override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    int _counterCollision = 0;
};
