// Blocks that act once, on their first frame.
//   HideMeshOnStart: with Hide, switches the mesh renderer off; then sets the object active to SetActive.
//   HideRendererOnStart: with Hide, switches the first renderer of any kind off.
//   ShowMaskOnStart: switches the object's sprite renderer on (the mask drawn over a level picture).
//   SleepBodyOnAwake: puts the object's rigid body to sleep.
#pragma once

#include <platform/core/Behaviour.h>

class HideMeshOnStart : public platform::Behaviour
{
public:
    bool Hide = true;
    bool SetActive = true;
    void Start() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;
};

class HideRendererOnStart : public platform::Behaviour
{
public:
    bool Hide = true;
    void Start() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;
};

class ShowMaskOnStart : public platform::Behaviour
{
public:
    void Start() override;
};

class SleepBodyOnAwake : public platform::Behaviour
{
public:
    void Start() override;
};
