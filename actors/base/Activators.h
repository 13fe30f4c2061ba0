// Activators: small drivers that switch an ActiveObject on and off.
// ActivatorCameraBecame: visible -> the target is initialised once, then activated (every time it comes
// into view); invisible to every camera -> deactivated. The target is the ActiveObject field, else the
// ActiveObject on the same object. Activator and ActivatorByCameraMover carry no behaviour.
#pragma once

#include "actors/base/ActiveObject.h"

#include <platform/core/GameObject.h>
#include <platform/core/Ref.h>

#include <vector>

class Activator : public platform::Behaviour
{
};

class ActivatorByCameraMover : public platform::Behaviour
{
public:
    platform::Ref<platform::GameObject> CameraMover;
    std::vector<platform::Ref<ActiveObject>> ListActiveObjects;
    bool OnStartMove = false;
    bool OnHalfMove = false;
    bool OnStopMove = false;

    void VisitFields(platform::FieldVisitor& aVisitor) override;
};

class ActivatorCameraBecame : public platform::Behaviour
{
public:
    platform::Ref<::ActiveObject> ActiveObject;
    bool ActivateOnVisible = true;
    bool DeactivateOninvisible = true;

    void OnBecameVisible() override;
    void OnBecameInvisible() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    ::ActiveObject* Target() const;
};
