// ActiveObject: the three-step life shared by level controllers and most level actors.
//
// Initialize runs once (drivers read IsInitialized to know), Activate and Deactivate switch the object's
// work on and off. Overrides call the base first (after a once-guard where they have one), so the flags
// are already set while the rest of the override runs. The base never clears IsInitialized.
#pragma once

#include "shell/registry/IActiveObject.h"

#include <platform/core/Behaviour.h>

class ActiveObject : public platform::Behaviour, public IActiveObject
{
public:
    bool IsInitialized() const { return _isInitialized; }
    void SetIsInitialized(bool aValue) { _isInitialized = aValue; }
    bool IsActive() const { return _isActive; }
    void SetIsActive(bool aValue) { _isActive = aValue; }

    void Initialize() override { _isInitialized = true; }
    void Activate() override { _isActive = true; }
    void Deactivate() override { _isActive = false; }

private:
    bool _isInitialized = false;
    bool _isActive = false;
};
