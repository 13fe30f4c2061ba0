// SideToSideSwinging: the start action of a free egg: an endless swing of the target's z angle between
// +ZAngle and -ZAngle, Delay seconds per swing, until StopAction. Successive swingers start toward
// alternate sides through the shared StartCours, which is never reset (it carries over between levels).
#pragma once

#include "actors/movers/IEggStartAction.h"

#include <platform/core/Behaviour.h>
#include <platform/core/Ref.h>
#include <platform/tween/Ease.h>
#include <platform/tween/Tween.h>

class SideToSideSwinging : public platform::Behaviour, public IEggStartAction
{
public:
    // ---- editor fields ----
    float ZAngle = 5.0f;
    float Delay = 1.0f;
    platform::Ease Ease = platform::Ease::InOutFlash;

    static inline int StartCours = 1;

    void Init(platform::Transform& aTarget) override;
    void StartAction() override;
    void StopAction() override;
    bool GetHasStarted() const override { return _hasStarted; }

    int CurrentCourse() const { return _curCours; }
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    platform::Ref<platform::Transform> _target;
    platform::Tween _swing;
    int _curCours = 1;
    bool _hasStarted = false;
};
