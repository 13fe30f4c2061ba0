// ScalePulse: a button's endless swell (1 -> Scale -> 1 every Period seconds of real time) while the
// component is enabled; disabling it, or hiding its object, puts the rest scale back.
#pragma once

#include <platform/core/Behaviour.h>
#include <platform/core/Math.h>

class ScalePulse : public platform::Behaviour
{
public:
    float Scale = 1.1f;
    float Period = 1.0f;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    platform::Vector3 _rest{1.0f};
    float _time = 0.0f;
};
