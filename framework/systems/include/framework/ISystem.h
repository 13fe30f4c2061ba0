// The phase interfaces a system may implement, each independent of the others.
//
// A system is any object deriving from ISystem plus any subset of the phase interfaces below; a scenario
// finds the phases a system takes part in when it is added (dynamic_cast), so the phase interfaces do not
// derive from ISystem. All calls run on the main thread.
#pragma once

class ISystem
{
public:
    virtual ~ISystem() = default;
    // Called by the scenario that adds the system, after it is in every list it joins.
    virtual void AddedToEngine() = 0;
    // Called by the scenario on Remove, also when the system was not in it.
    virtual void RemovedFromEngine() = 0;
};

class IInitializeSystem
{
public:
    virtual ~IInitializeSystem() = default;
    virtual void Initialize() = 0;
};

class IDeinitializeSystem
{
public:
    virtual ~IDeinitializeSystem() = default;
    virtual void Deinitialize() = 0;
};

// Every rendered frame.
class IExecuteSystem
{
public:
    virtual ~IExecuteSystem() = default;
    virtual void Execute() = 0;
};

// Every physics step.
class IExecuteFixedSystem
{
public:
    virtual ~IExecuteFixedSystem() = default;
    virtual void ExecuteFixed() = 0;
};

class IExecuteLateSystem
{
public:
    virtual ~IExecuteLateSystem() = default;
    virtual void ExecuteLate() = 0;
};

class ICleanupSystem
{
public:
    virtual ~ICleanupSystem() = default;
    virtual void Cleanup() = 0;
};

class IEnableSystem
{
public:
    virtual ~IEnableSystem() = default;
    virtual void Enable() = 0;
};

class IDisableSystem
{
public:
    virtual ~IDisableSystem() = default;
    virtual void Disable() = 0;
};

class IResetSystem
{
public:
    virtual ~IResetSystem() = default;
    virtual void Reset() = 0;
};
