// The engine: one root scenario named "Systems" that the game drives, used only through static members.
//
// The boot object calls Execute once per rendered frame and ExecuteFixed once per physics step; level
// loading calls Initialize after a level scene has loaded and Cleanup when one starts to unload. Each call
// forwards to the root scenario (see ZilBaseScenario.h for order and ownership).
// Main thread only.
#pragma once

#include "framework/ZilBaseScenario.h"

class ZilEngine
{
public:
    ZilEngine() = delete;

    // The root. SetScenario swaps in another root the caller keeps alive (tests start from a fresh one);
    // null restores the built-in "Systems" root.
    static ZilBaseScenario& Scenario();
    static void SetScenario(ZilBaseScenario* aScenario);

    template <class T> static T* Add(int aPriority) { return Scenario().Add<T>(aPriority); }
    template <class T> static T* Add(T* aSystem, int aPriority)
    {
        Scenario().Add(static_cast<ISystem*>(aSystem), aPriority);
        return aSystem;
    }
    template <class T> static T* Remove() { return Scenario().Remove<T>(); }
    template <class T> static T* Remove(T* aSystem)
    {
        Scenario().Remove(static_cast<ISystem*>(aSystem));
        return aSystem;
    }
    template <class T> static T* Get() { return Scenario().Get<T>(); }

    static void Initialize() { Scenario().Initialize(); }
    static void Deinitialize() { Scenario().Deinitialize(); }
    static void Execute() { Scenario().Execute(); }
    static void ExecuteFixed() { Scenario().ExecuteFixed(); }
    static void ExecuteLate() { Scenario().ExecuteLate(); }
    static void Cleanup() { Scenario().Cleanup(); }
    static void Disable() { Scenario().Disable(); }
    static void Enable() { Scenario().Enable(); }
    static void Reset() { Scenario().Reset(); }
};
