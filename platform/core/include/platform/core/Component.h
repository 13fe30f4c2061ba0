// Component: the base of everything attached to a GameObject.
//
// Lifecycle hooks (all virtual, empty by default; override them in a public section so the engine can see
// the override, see "Which hooks run" below). A hook runs only while the component is enabled and its object
// is active in the hierarchy. Awake is the exception: it runs once, when the object is first active in the
// hierarchy, even if the component itself is disabled (so a disabled component is still set up).
// Order for one component:
//   Awake (once) -> OnEnable -> Start (once, next frame at the earliest, before the first Update)
//   -> FixedUpdate / Update / LateUpdate each frame -> OnDisable -> ... -> OnDestroy (once, if awoken).
// In a creation batch (scene load, template instantiation, Engine::BeginCreation) every Awake of the batch
// runs first, in hierarchy order, then every OnEnable, so Awake may rely on nothing but its own object
// existing while OnEnable may rely on every object of the batch having awoken.
// A component added at run time to an active object gets Awake and OnEnable inside AddComponent.
// Deactivating an object runs OnDisable down its subtree (parents first); activating runs, per component,
// any pending Awake then OnEnable the same way.
// Start runs in the Update stage (see Engine.h); FixedUpdate, Update and LateUpdate are called only on
// started components, so a new component's first FixedUpdate is on the frame after its Start. Destroy runs OnDisable then OnDestroy at removal (end of frame); hooks stop
// the moment Destroy is called.
// Something enabled or added during a stage is first updated in that stage on the next frame.
//
// Which hooks run: the engine keeps per-stage lists of the components that override Update, FixedUpdate,
// LateUpdate, OnApplicationFocus and OnApplicationPause, so a component that does not override them costs
// nothing per frame. The overrides are found at compile time by AddComponent<T> (HooksOf<T>); a component
// added through AddComponent(std::unique_ptr<Component>) without a mask is assumed to override everything.
// The other hooks are called by the modules that raise them (physics, input, render) and may check HasHook.
//
// Hooks must not throw. Any hook may destroy, add, activate or deactivate anything (its own object too).
#pragma once

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace platform
{

class GameObject;
class Transform;
class Engine;
class Collision;   // defined by platform/physics
class Collider;    // defined by platform/physics
class FieldVisitor; // defined by platform/data

enum ComponentHook : uint32_t
{
    HookAwake = 1u << 0,
    HookOnEnable = 1u << 1,
    HookStart = 1u << 2,
    HookUpdate = 1u << 3,
    HookFixedUpdate = 1u << 4,
    HookLateUpdate = 1u << 5,
    HookOnDisable = 1u << 6,
    HookOnDestroy = 1u << 7,
    HookOnApplicationFocus = 1u << 8,
    HookOnApplicationPause = 1u << 9,
    HookOnCollisionEnter = 1u << 10,
    HookOnCollisionStay = 1u << 11,
    HookOnCollisionExit = 1u << 12,
    HookOnTriggerEnter = 1u << 13,
    HookOnTriggerStay = 1u << 14,
    HookOnTriggerExit = 1u << 15,
    HookOnMouseDown = 1u << 16,
    HookOnMouseUp = 1u << 17,
    HookOnMouseDrag = 1u << 18,
    HookOnBecameVisible = 1u << 19,
    HookOnBecameInvisible = 1u << 20,
    HookOnTransformParentChanged = 1u << 21,
    HookOnTransformChildrenChanged = 1u << 22,
};
using ComponentHookMask = uint32_t;
inline constexpr ComponentHookMask kAllComponentHooks = 0xffffffffu;

// Argument of a message sent by name (SendMessage, button bindings, animation events). A point and a
// list of objects serve the messages between game code and outside packages (a split mesh's pieces).
using MessageArg =
    std::variant<std::monostate, bool, int, float, std::string, Ref<Object>, Vector3, std::vector<Ref<GameObject>>>;
using MessageHandler = std::function<void(const MessageArg&)>;

class Component : public Object
{
public:
    Component();
    ~Component() override;

    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;
    // The object's name.
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view aTag) const;

    // Components that are not Behaviours are always enabled (unless they expose SetEnabled themselves).
    bool enabled() const { return _enabled; }
    // Enabled and the object is active in the hierarchy and not destroyed.
    bool isActiveAndEnabled() const;

    ComponentHookMask hooks() const { return _hooks; }
    bool HasHook(ComponentHook aHook) const { return (_hooks & aHook) != 0; }

    // Debug name of the concrete type (demangled where the compiler allows); the registry may set a nicer one.
    std::string_view TypeName() const;
    void SetTypeName(std::string_view aName) { _typeName = aName; }

    // Object path for logs: "Root/Child/Object (TypeName)".
    std::string Path() const;

    // Queries on the object (see GameObject.h); defined after GameObject.
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool aIncludeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool aIncludeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool aIncludeInactive = false) const;

    // ---- lifecycle hooks ----
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Delivered to every awoken component on an active object (enabled or not) that overrides them.
    virtual void OnApplicationFocus(bool /*aHasFocus*/) {}
    virtual void OnApplicationPause(bool /*aPaused*/) {}
    // Raised by physics after each step (see platform/physics), on the collider's object and its body's object.
    virtual void OnCollisionEnter(const Collision& /*aCollision*/) {}
    virtual void OnCollisionStay(const Collision& /*aCollision*/) {}
    virtual void OnCollisionExit(const Collision& /*aCollision*/) {}
    virtual void OnTriggerEnter(Collider& /*aOther*/) {}
    virtual void OnTriggerStay(Collider& /*aOther*/) {}
    virtual void OnTriggerExit(Collider& /*aOther*/) {}
    // Pointer pressed on, released after a press on, and dragged after a press on this object's collider.
    virtual void OnMouseDown() {}
    virtual void OnMouseUp() {}
    virtual void OnMouseDrag() {}
    // Raised by render when some camera starts / every camera stops seeing one of the object's renderers.
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    // The object's transform got a new parent / its direct children changed. Called even when disabled.
    virtual void OnTransformParentChanged() {}
    virtual void OnTransformChildrenChanged() {}

    // One call per editor field, in declaration order (see platform/data FieldVisitor.h).
    virtual void VisitFields(FieldVisitor& /*aVisitor*/) {}

    // ---- routines (see Routine.h) ----
    // Starts on this component; refused with a logged warning (null handle) when the object is inactive or
    // the component destroyed.
    RoutineHandle StartRoutine(Routine aRoutine);
    void StopRoutine(RoutineHandle aRoutine);
    void StopAllRoutines();
    // Number of routines running on this component.
    int RunningRoutineCount() const { return _routineCount; }

    // ---- messages by name ----
    // Registers (or replaces) the handler for aName on this component.
    void RegisterMessage(std::string_view aName, MessageHandler aHandler);
    void RegisterMessage(std::string_view aName, std::function<void()> aHandler);
    void UnregisterMessage(std::string_view aName);
    bool HasMessage(std::string_view aName) const;
    // Calls this component's handler for aName if it has one; returns whether it had one.
    bool ReceiveMessage(std::string_view aName, const MessageArg& aArg = {});
    // Sends to every component of this object (GameObject::SendMessage).
    int SendMessage(std::string_view aName, const MessageArg& aArg = {});

    // ---- timed calls by name (game time; the registered message handler for the name is called) ----
    // They run after the Update hooks, whatever the enabled flag and whether the object is active (a
    // component that switches itself off cancels its own); destroying the component cancels them.
    // A name with no handler when due is logged as a warning and dropped.
    void Invoke(std::string_view aName, float aDelaySeconds);
    // First call after aDelaySeconds, then every aRepeatSeconds (> 0; a smaller value is refused and logged).
    void InvokeRepeating(std::string_view aName, float aDelaySeconds, float aRepeatSeconds);
    void CancelInvoke();
    void CancelInvoke(std::string_view aName);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view aName) const;

protected:
    // For Behaviour and for components of other modules that have an enabled flag (colliders, renderers).
    // Runs OnEnable / OnDisable as the state changes.
    void SetEnabledState(bool aEnabled);

private:
    friend class Engine;
    friend class GameObject;
    friend class EngineImpl;

    struct NamedMessage
    {
        std::string name;
        std::shared_ptr<MessageHandler> handler; // shared so a handler may replace itself while it runs
    };

    GameObject* _gameObject = nullptr;
    ComponentHookMask _hooks = kAllComponentHooks;
    std::string_view _typeName;
    std::vector<NamedMessage> _messages;
    int32_t _slot[5] = {-1, -1, -1, -1, -1}; // positions in the engine's per-hook lists
    int _routineCount = 0;
    int _invokeCount = 0;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _live = false;         // OnEnable ran and OnDisable has not
    bool _startQueued = false;
    bool _marked = false;       // Destroy was called
    bool _removed = false;      // OnDestroy ran; memory goes at the end of the frame
    bool _batched = false;      // created in an open creation batch
};

namespace detail
{
// True when T does not redeclare Name (so it inherits Component's empty one). An ambiguous or inaccessible
// name counts as an override, which is always safe.
#define PLATFORM_HOOK_IS_BASE(Name, Sig)                                                                      \
    template <class T>                                                                                        \
    constexpr bool HookIsBase##Name()                                                                         \
    {                                                                                                         \
        if constexpr (requires { &T::Name; })                                                                 \
            return std::is_same_v<decltype(&T::Name), Sig>;                                                   \
        else                                                                                                  \
            return false;                                                                                     \
    }
PLATFORM_HOOK_IS_BASE(Awake, void (Component::*)())
PLATFORM_HOOK_IS_BASE(OnEnable, void (Component::*)())
PLATFORM_HOOK_IS_BASE(Start, void (Component::*)())
PLATFORM_HOOK_IS_BASE(Update, void (Component::*)())
PLATFORM_HOOK_IS_BASE(FixedUpdate, void (Component::*)())
PLATFORM_HOOK_IS_BASE(LateUpdate, void (Component::*)())
PLATFORM_HOOK_IS_BASE(OnDisable, void (Component::*)())
PLATFORM_HOOK_IS_BASE(OnDestroy, void (Component::*)())
PLATFORM_HOOK_IS_BASE(OnApplicationFocus, void (Component::*)(bool))
PLATFORM_HOOK_IS_BASE(OnApplicationPause, void (Component::*)(bool))
PLATFORM_HOOK_IS_BASE(OnCollisionEnter, void (Component::*)(const Collision&))
PLATFORM_HOOK_IS_BASE(OnCollisionStay, void (Component::*)(const Collision&))
PLATFORM_HOOK_IS_BASE(OnCollisionExit, void (Component::*)(const Collision&))
PLATFORM_HOOK_IS_BASE(OnTriggerEnter, void (Component::*)(Collider&))
PLATFORM_HOOK_IS_BASE(OnTriggerStay, void (Component::*)(Collider&))
PLATFORM_HOOK_IS_BASE(OnTriggerExit, void (Component::*)(Collider&))
PLATFORM_HOOK_IS_BASE(OnMouseDown, void (Component::*)())
PLATFORM_HOOK_IS_BASE(OnMouseUp, void (Component::*)())
PLATFORM_HOOK_IS_BASE(OnMouseDrag, void (Component::*)())
PLATFORM_HOOK_IS_BASE(OnBecameVisible, void (Component::*)())
PLATFORM_HOOK_IS_BASE(OnBecameInvisible, void (Component::*)())
PLATFORM_HOOK_IS_BASE(OnTransformParentChanged, void (Component::*)())
PLATFORM_HOOK_IS_BASE(OnTransformChildrenChanged, void (Component::*)())
#undef PLATFORM_HOOK_IS_BASE
} // namespace detail

// The hooks T overrides, found at compile time.
template <class T>
constexpr ComponentHookMask HooksOf()
{
    static_assert(std::is_base_of_v<Component, T>);
    ComponentHookMask m = 0;
#define PLATFORM_HOOK_BIT(Name)                                                                               \
    if (!detail::HookIsBase##Name<T>())                                                                       \
        m |= Hook##Name;
    PLATFORM_HOOK_BIT(Awake)
    PLATFORM_HOOK_BIT(OnEnable)
    PLATFORM_HOOK_BIT(Start)
    PLATFORM_HOOK_BIT(Update)
    PLATFORM_HOOK_BIT(FixedUpdate)
    PLATFORM_HOOK_BIT(LateUpdate)
    PLATFORM_HOOK_BIT(OnDisable)
    PLATFORM_HOOK_BIT(OnDestroy)
    PLATFORM_HOOK_BIT(OnApplicationFocus)
    PLATFORM_HOOK_BIT(OnApplicationPause)
    PLATFORM_HOOK_BIT(OnCollisionEnter)
    PLATFORM_HOOK_BIT(OnCollisionStay)
    PLATFORM_HOOK_BIT(OnCollisionExit)
    PLATFORM_HOOK_BIT(OnTriggerEnter)
    PLATFORM_HOOK_BIT(OnTriggerStay)
    PLATFORM_HOOK_BIT(OnTriggerExit)
    PLATFORM_HOOK_BIT(OnMouseDown)
    PLATFORM_HOOK_BIT(OnMouseUp)
    PLATFORM_HOOK_BIT(OnMouseDrag)
    PLATFORM_HOOK_BIT(OnBecameVisible)
    PLATFORM_HOOK_BIT(OnBecameInvisible)
    PLATFORM_HOOK_BIT(OnTransformParentChanged)
    PLATFORM_HOOK_BIT(OnTransformChildrenChanged)
#undef PLATFORM_HOOK_BIT
    return m;
}

} // namespace platform
