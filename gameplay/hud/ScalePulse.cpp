/*
 * Swells the object's scale along a cosine wave, relative to the scale found on enabling.
 */
#include "gameplay/hud/ScalePulse.h"

#include <platform/core/GameObject.h>
#include <platform/core/Time.h>
#include <platform/core/Transform.h>
#include <platform/data/FieldVisitor.h>

#include <algorithm>
#include <cmath>

using namespace platform;

void ScalePulse::OnEnable()
{
    _rest = transform().localScale();
    _time = 0.0f;
}

void ScalePulse::OnDisable()
{
    transform().SetLocalScale(_rest);
}

void ScalePulse::Update()
{
    // The floor keeps the modulo and the division below away from zero.
    const float period = std::max(Period, 0.01f);
    _time = std::fmod(_time + Time::unscaledDeltaTime(), period);
    // With Period 1 and Scale 1.1, a quarter second gives wave 0.5 and factor 1.05.
    const float wave = 0.5f - 0.5f * std::cos(6.2831853f * _time / period);
    transform().SetLocalScale(_rest * (1.0f + (Scale - 1.0f) * wave));
}

void ScalePulse::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("Scale", Scale);
    aVisitor.Field("Period", Period);
}
