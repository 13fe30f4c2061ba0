// A level controller or level object that the level's start edge drives: Initialize, then Activate, later
// Deactivate (no arguments, no result). Implemented by ActiveObject (actors/) and by some controllers
// directly; found through ManagerControllers::GetController<T>().
#pragma once

class IActiveObject
{
public:
    virtual ~IActiveObject() = default;
    virtual void Initialize() = 0;
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;
};
