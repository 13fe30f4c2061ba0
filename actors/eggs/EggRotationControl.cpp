#include "actors/eggs/EggRotationControl.h"

#include "actors/base/ActorServices.h"

#include <platform/core/Transform.h>
#include <platform/tween/TweenShortcuts.h>

#include <cmath>

using namespace platform;

void EggRotationControl::Init(Transform& aTarget)
{
    _target.Reset(&aTarget);
    _active = false;
}

void EggRotationControl::StartCorrectYRotation()
{
    _active = true;
    StopRoutine(_pending);
    _pending = ActorServices::DelaySeconds(*this, kCheckDelay, [this] { Check(); });
}

void EggRotationControl::Check()
{
    Transform* target = _target.Get();
    if (!_active || !target)
        return;
    const Vector3 euler = target->eulerAngles();
    if (std::fabs(euler.z) > kMaxTilt)
    {
        _turn = DoRotate(*target, Vector3(euler.x, euler.y, 0.0f), kTurnDuration).OnComplete([self = Ref<EggRotationControl>(this)] {
            if (EggRotationControl* control = self.Get(); control && control->_active)
                control->StartCorrectYRotation();
        });
        return;
    }
    StartCorrectYRotation();
}

void EggRotationControl::Stop()
{
    if (Transform* target = _target.Get())
        TweenManager::Current().Kill(target);
    StopRoutine(_pending);
    _pending = {};
    _active = false;
}
