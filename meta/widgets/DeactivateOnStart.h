// DeactivateOnStart: on its first frame the object becomes active exactly when Deactivate is false.
#pragma once

#include <platform/core/Behaviour.h>

class DeactivateOnStart : public platform::Behaviour
{
public:
    bool Deactivate = true;

    void Start() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;
};
