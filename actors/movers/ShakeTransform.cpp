/*
 * Shakes an object vertically by chaining pairs of tweens, down and then back up. Shake makes sure
 * that nothing else is moving the transform and enters Cycle, which starts the down tween. Its
 * completion starts the up tween, whose completion either calls Cycle with a scaled depth or
 * resets the state. _tween holds the half that is running, so Stop can kill either one.
 */
#include "actors/movers/ShakeTransform.h"

#include "actors/base/EaseField.h"

#include <platform/core/Ref.h>
#include <platform/core/Transform.h>
#include <platform/data/FieldVisitor.h>
#include <platform/tween/TweenShortcuts.h>

using namespace platform;

void ShakeTransform::VisitFields(FieldVisitor& aVisitor)
{
    ActorFields::Ease(aVisitor, "ShakeEase", ShakeEase);
    aVisitor.Field("ShakeStepDelay", ShakeStepDelay);
    aVisitor.Field("ShakeMaxDist", ShakeMaxDist);
    aVisitor.Field("ShakeAmplitude", ShakeAmplitude);
    aVisitor.Field("ShakeCount", ShakeCount);
}

void ShakeTransform::Start()
{
    _maxDistShake = ShakeMaxDist;
}

void ShakeTransform::Shake()
{
    // The flag without a live tween means the completion that would clear it never ran; resetting
    // here lets a new shake begin.
    if (_shaking && !_tween.IsActive())
        Stop();
    if (_shaking || Tweens::IsTweening(&transform()))
        return;
    Cycle();
}

void ShakeTransform::Stop()
{
    _tween.Kill();
    _shaking = false;
    _countShake = 0;
    _maxDistShake = ShakeMaxDist;
}

void ShakeTransform::Cycle()
{
    _shaking = true;
    Transform& t = transform();
    // The up tween returns to exactly this height, so the cycles do not add up to a drift.
    const float y = t.position().y;
    Ref<ShakeTransform> self(this);
    _tween = DoMoveY(t, y - _maxDistShake, ShakeStepDelay)
                 .SetEase(ShakeEase)
                 .OnComplete([self, y] {
                     ShakeTransform* shaker = self.Get();
                     if (!shaker)
                         return;
                     shaker->_tween = DoMoveY(shaker->transform(), y, shaker->ShakeStepDelay)
                                          .SetEase(shaker->ShakeEase)
                                          .OnComplete([self] {
                                              ShakeTransform* s = self.Get();
                                              if (!s)
                                                  return;
                                              ++s->_countShake;
                                              // With ShakeCount 3, the counts 1, 2 and 3 start
                                              // another cycle and 4 ends the shake.
                                              if (s->_countShake <= s->ShakeCount)
                                              {
                                                  s->_maxDistShake *= s->ShakeAmplitude;
                                                  s->Cycle();
                                                  return;
                                              }
                                              s->_shaking = false;
                                              s->_countShake = 0;
                                              s->_maxDistShake = s->ShakeMaxDist;
                                          });
                 });
}
