// Engine: owns the objects and scenes, runs the frame loop, keeps time.
//
// ======================= The frame, in order (RunFrame) =======================
// 1. Frame start
//    a. frameCount += 1; the unscaled delta (argument or clock, capped at maximumDeltaTime) and the scaled
//       delta (x timeScale) are taken; time and unscaledTime advance.
//    b. MainThread::Post callbacks drain.
//    c. Stage FrameStart hooks: input reads its devices (order StageOrder::Input), audio advances
//       (StageOrder::Audio), the UI dispatches pointer events (StageOrder::UI) and tells whether it took
//       the press, then physics raises pointer events on colliders (StageOrder::PhysicsPointer). Runs at
//       time scale 0 too.
// 2. Fixed steps. The accumulator takes the scaled delta; for each whole fixedDeltaTime (default 0.02 s),
//    at most maxFixedStepsPerFrame (8) a frame (the excess is dropped, never caught up), none at time scale 0:
//    a. fixedTime += fixedDeltaTime; FixedUpdate hooks (started components only);
//    b. Stage FixedStep hooks: physics-driven tweens (StageOrder::Tween), then physics (StageOrder::Physics):
//       sync transforms in, one step, joint-break events, contact and trigger events;
//    c. routines waiting for Wait::FixedStep.
// 3. Update
//    a. Start for every component that became live before this frame and has not started;
//    b. Update hooks;
//    c. routines waiting on frame waits; then timed calls by name (Invoke) that are due;
//    d. Stage AfterUpdate hooks: tweens (StageOrder::Tween), animators (StageOrder::Animator), then
//       particles (StageOrder::Particles);
//    e. LateUpdate hooks;
//    f. Stage AfterLateUpdate hooks: UI anchors and layout (StageOrder::Layout).
// 4. End of frame
//    a. delayed Destroy calls that came due are marked; the destroy queue is flushed (OnDisable, OnDestroy,
//       children before parents, then memory is freed); scenes unloaded this frame are dropped;
//    b. routines waiting for Wait::EndOfFrame;
//    c. Stage EndOfFrame hooks: scene loads and activation (StageOrder::SceneActivation), a headless
//       run's due screenshot (StageOrder::Screenshot), culling of frames not drawn (StageOrder::Culling).
// 5. Stage Render hooks: the renderer draws (StageOrder::Render; it reads the scene; only when a window or
//    screenshot exists).
//
// Within a sweep, something added or enabled during that sweep is first called on the next frame; something
// disabled or destroyed during it is not called again. Hooks of a stage with equal order run in
// registration order. Per-hook component lists are kept in enable order.
//
// Memory: a frame in steady state allocates nothing (lists grow only when components are added, and keep
// their capacity).
//
// The current engine: the most recently constructed engine that is still alive (or the one made current
// with MakeCurrent) is Engine::Current(); the static facades (Time, GameObject::Create/Find,
// Object::Destroy, FindObjectOfType) work on it. Tests construct one headless engine per test:
//
//     Engine engine;                     // manual clock, headless, becomes current
//     auto* go = GameObject::Create("Probe");
//     go->AddComponent<Recorder>();
//     engine.RunFrame(0.016f);           // one frame with that unscaled delta
//
// Destroying the engine destroys every object (OnDisable and OnDestroy run), then the modules in reverse
// order of adding. Main thread only.
#pragma once

#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace platform
{

enum class EngineStage
{
    FrameStart,
    FixedStep,
    AfterUpdate,
    AfterLateUpdate,
    EndOfFrame,
    Render,
};

// Orders of the modules' hooks within their stages (lower runs first): the one table of the frame's order.
// Every stage hook names its order here; the frame contract at the top of this file lists them.
namespace StageOrder
{
// FrameStart
inline constexpr int Input = 100;          // input reads its devices
inline constexpr int Audio = 110;          // audio advances its voices, before anything plays or polls one
inline constexpr int UI = 200;             // the UI dispatches pointer events
inline constexpr int PhysicsPointer = 250; // physics' pointer events, leaving out a press the UI took
// FixedStep (Tween too)
inline constexpr int Physics = 200;
// AfterUpdate (Tween too)
inline constexpr int Tween = 100;
inline constexpr int Animator = 200;
inline constexpr int Particles = 300; // after tweens and animators, so effects start where motion put them
// AfterLateUpdate
inline constexpr int Layout = 100;
// EndOfFrame
inline constexpr int SceneActivation = 100; // scene loads and unloads come due
inline constexpr int Screenshot = 1000;     // a due screenshot of a headless run draws its frame
inline constexpr int Culling = 2000;        // visibility callbacks of frames that are not drawn
// Render
inline constexpr int Render = 100;
} // namespace StageOrder

using StageHookId = uint64_t;

// Per-engine state of a module (the physics world, input devices, the UI tree, ...). Added once per engine;
// destroyed after every object, in reverse order of adding. Register stage hooks in Attach.
class IEngineModule
{
public:
    virtual ~IEngineModule() = default;
    virtual void Attach(Engine& /*aEngine*/) {}
};

struct EngineSettings
{
    float fixedDeltaTime = 0.02f;
    int maxFixedStepsPerFrame = 8;
    float maximumDeltaTime = 1.0f / 3.0f;
    // Null: a manual clock owned by the engine (RunFrame(delta) advances it). Not owned.
    IClock* clock = nullptr;
    // Null: the system clock. Not owned.
    IWallClock* wallClock = nullptr;
    // Whether the engine has a window (render hooks run only then, or on demand).
    bool headless = true;
};

class Engine
{
public:
    explicit Engine(EngineSettings aSettings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Null when no engine exists.
    static Engine* Current();
    void MakeCurrent();

    // ---- the frame ----
    // One frame with this unscaled delta in seconds (>= 0; the manual clock advances by it when the engine
    // owns its clock).
    void RunFrame(float aUnscaledDelta);
    // One frame with the delta measured on the clock since the previous frame.
    void RunFrame();
    // Runs aFrames frames of aUnscaledDelta each.
    void RunFrames(int aFrames, float aUnscaledDelta);
    bool inFrame() const;
    // Render hooks run when the engine is not headless, or for the next frame after RequestRender.
    void RequestRender();

    // ---- time (Time.h reads these) ----
    float deltaTime() const;
    float unscaledDeltaTime() const;
    double time() const;
    double unscaledTime() const;
    double realtimeSinceStartup() const;
    double fixedTime() const;
    float fixedDeltaTime() const;
    void SetFixedDeltaTime(float aSeconds);
    float maximumDeltaTime() const;
    void SetMaximumDeltaTime(float aSeconds);
    int maxFixedStepsPerFrame() const;
    void SetMaxFixedStepsPerFrame(int aSteps);
    float timeScale() const;
    void SetTimeScale(float aScale);
    int64_t frameCount() const;
    int64_t fixedStepCount() const;
    // Fixed steps run in the current (or last) frame.
    int fixedStepsThisFrame() const;
    bool inFixedTimeStep() const;
    // Drops the time gathered toward the next fixed step, so the steps start again in phase with the frames.
    // The scene manager does this at each scene load: a level then steps the same way whatever ran before.
    void RestartFixedStepPhase();
    UtcTime UtcNow() const;
    IClock& clock() const;
    // The engine's own manual clock, or null when a clock was given.
    ManualClock* manualClock() const;
    void SetWallClock(IWallClock* aWallClock); // null: system clock
    // Frame rate the app loop aims for (0: unlimited). The app's loop reads it; the engine does not sleep.
    int targetFrameRate() const;
    void SetTargetFrameRate(int aFps);

    // ---- module hook points ----
    StageHookId AddStageHook(EngineStage aStage, int aOrder, std::function<void()> aHook);
    void RemoveStageHook(StageHookId aId);
    // Takes ownership, calls Attach; returns the module.
    template <class T>
    T* AddModule(std::unique_ptr<T> aModule)
    {
        T* raw = aModule.get();
        AddModuleInternal(std::move(aModule));
        return raw;
    }
    template <class T>
    T* GetModule() const
    {
        // The last answer per module class and thread, for the engine that gave it: components look
        // their module up as they wake (a pool wakes hundreds in one frame), each lookup a cast per module.
        thread_local std::uint64_t answeredFor = 0;
        thread_local T* answer = nullptr;
        if (_moduleSerial != 0 && answeredFor == _moduleSerial)
            return answer;
        for (const auto& m : _modules)
            if (T* t = dynamic_cast<T*>(m.get()))
            {
                answeredFor = _moduleSerial;
                answer = t;
                return t;
            }
        return nullptr;
    }

    // ---- objects ----
    // In aScene (null: the active scene), or under aParent when given.
    GameObject* CreateGameObject(std::string_view aName = "GameObject", Scene* aScene = nullptr,
                                 Transform* aParent = nullptr);
    // Creation batch: objects and components created while a batch is open get no Awake / OnEnable until
    // the outermost EndCreation, which runs every Awake of the batch (hierarchy order), then every OnEnable.
    // Scene loads and template instantiation use it. Nested batches are joined into the outermost one.
    void BeginCreation();
    void EndCreation();
    bool inCreation() const;

    // See Object::Destroy / DestroyImmediate.
    void Destroy(Object* aObject, float aDelaySeconds = 0.0f);
    void DestroyImmediate(Object* aObject);
    // Objects and components marked but not yet removed.
    size_t pendingDestroyCount() const;

    // Calls aVisit for every game object in the loaded scenes (scene order, then hierarchy order, the
    // persistent scene last), skipping marked ones; aIncludeInactive includes inactive ones.
    void ForEachGameObject(const std::function<void(GameObject&)>& aVisit, bool aIncludeInactive = false) const;
    template <class T>
    T* FindObjectOfType(bool aIncludeInactive = false) const
    {
        T* found = nullptr;
        ForEachGameObjectUntil(
            [&](GameObject& aObject) {
                found = aObject.GetComponent<T>();
                return found != nullptr;
            },
            aIncludeInactive);
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool aIncludeInactive = false) const
    {
        std::vector<T*> out;
        ForEachGameObjectUntil(
            [&](GameObject& aObject) {
                aObject.GetComponents<T>(out);
                return false;
            },
            aIncludeInactive);
        return out;
    }
    void ForEachGameObjectUntil(const std::function<bool(GameObject&)>& aVisit, bool aIncludeInactive) const;
    size_t gameObjectCount() const;

    // ---- scenes ----
    // A new empty loaded scene (appended to the loaded list). The engine starts with one scene "Untitled"
    // (build index -1), which is active.
    Scene& CreateScene(std::string_view aName, int aBuildIndex = -1);
    // Destroys every object of the scene (as Destroy: hooks run at the end of the frame) and takes it out
    // of the loaded list at once. The persistent scene cannot be unloaded. When the active scene goes, the
    // first remaining loaded scene becomes active (a new "Untitled" one if none is left).
    void UnloadScene(Scene& aScene);
    int sceneCount() const; // loaded scenes, the persistent scene not counted
    Scene* GetSceneAt(int aIndex) const;
    Scene* GetSceneByName(std::string_view aName) const;
    Scene* GetSceneByBuildIndex(int aBuildIndex) const;
    Scene* FindScene(uint32_t aId) const;
    Scene& activeScene() const;
    // Refused (logged) for an unloaded scene or the persistent scene.
    bool SetActiveScene(Scene& aScene);
    // Moves aObject's root (its whole tree) to the persistent scene, which no single-mode load unloads.
    // Works only on root objects; for a child the root of its tree moves (logged as a warning).
    void DontDestroyOnLoad(GameObject& aObject);
    Scene& persistentScene() const;
    // Moves a root object (and its tree) to another loaded scene.
    void MoveGameObjectToScene(GameObject& aObject, Scene& aScene);

    // ---- application state ----
    // Delivered to every awoken component on an active object that overrides the hook (hierarchy order).
    // Repeating the current state is ignored.
    void SetApplicationFocus(bool aHasFocus);
    void SetApplicationPause(bool aPaused);
    bool hasFocus() const;
    bool isPaused() const;
    void RequestQuit();
    bool quitRequested() const;

    // ---- exception entries of the log ----
    // An exception caught at a top level (the game loop, the kit's error path), which the caller has
    // logged already: raised on EventException with its text and stack trace, on the calling thread.
    void ReportException(std::string_view aText, std::string_view aStackTrace = {});
    Event<const std::string&, const std::string&>& EventException() { return _eventException; }

    // ---- diagnostics ----
    size_t runningRoutineCount() const;
    size_t liveComponentCount(ComponentHook aHook) const; // size of the Update / FixedUpdate / LateUpdate list

    struct Impl;
    Impl& impl() const { return *_impl; }

private:
    void AddModuleInternal(std::unique_ptr<IEngineModule> aModule);

    std::unique_ptr<Impl> _impl;
    std::vector<std::unique_ptr<IEngineModule>> _modules;
    // Unique per engine, never reused; 0 once the modules are being torn down (no lookup is remembered).
    // Modules are only ever added before that, so a remembered answer stays valid while the serial holds.
    std::uint64_t _moduleSerial = 0;
    Event<const std::string&, const std::string&> _eventException;
};

// Free facades over the current engine.
template <class T>
T* FindObjectOfType(bool aIncludeInactive = false)
{
    Engine* e = Engine::Current();
    return e ? e->FindObjectOfType<T>(aIncludeInactive) : nullptr;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool aIncludeInactive = false)
{
    Engine* e = Engine::Current();
    return e ? e->FindObjectsOfType<T>(aIncludeInactive) : std::vector<T*>{};
}
inline void DontDestroyOnLoad(GameObject& aObject)
{
    aObject.engine().DontDestroyOnLoad(aObject);
}

// Opens a creation batch on the current engine for its lifetime.
class CreationBatch
{
public:
    explicit CreationBatch(Engine& aEngine) : _engine(aEngine) { _engine.BeginCreation(); }
    ~CreationBatch() { _engine.EndCreation(); }
    CreationBatch(const CreationBatch&) = delete;
    CreationBatch& operator=(const CreationBatch&) = delete;

private:
    Engine& _engine;
};

} // namespace platform
