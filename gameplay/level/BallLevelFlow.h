// BallLevelFlow: the level's answer to the ball-level actors (IBallLevelFlow). The full basket stops the
// settle test and the drawing and opens the win edge; while a prop is turned no line can be begun and
// Cursor (a scene object, optional) follows the pointer on the level's plane. One per ball level, beside
// the edges.
#pragma once

#include "actors/base/IBallLevelFlow.h"

#include <platform/core/Behaviour.h>
#include <platform/core/Ref.h>

class BallLevelFlow : public platform::Behaviour, public IBallLevelFlow
{
public:
    platform::Ref<platform::GameObject> Cursor;

    bool IsTurning() const { return _turning; }

    void StopLevelForWin() override;
    void ActivateLevelWin() override;
    void ActivateLevelFail() override;
    void SetTurning(bool aTurning) override;

    void Start() override;
    void Update() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void FollowPointer();

    bool _turning = false;
};
