// CallbackList: an editor-set list of calls (button clicks, animation events, trigger reactions).
//
// Each entry names a target object, a component type on it (registry name), a method name and an optional
// argument. Invoke calls them in list order on the main thread through the component's messages by name;
// an entry whose target is gone, or whose component or method does not exist, is skipped with a warning.
// Handlers may destroy objects or change the list: Invoke works on a snapshot.
//
// File form: [{"target": "Canvas/Button", "component": "MenuView", "method": "OnPlay", "argument": 3}]
// where "argument" is absent, a bool, a number, a string, or {"object": "path"}.
#pragma once

#include <platform/core/Ref.h>

#include <string>
#include <vector>

namespace platform
{

class GameObject;

struct CallbackArgument
{
    enum class Kind
    {
        None,
        Bool,
        Int,
        Float,
        String,
        Object,
    };
    Kind kind = Kind::None;
    bool boolValue = false;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
    Ref<GameObject> objectValue;
};

struct Callback
{
    Ref<GameObject> target;
    std::string component;
    std::string method;
    CallbackArgument argument;
};

class CallbackList
{
public:
    std::vector<Callback> callbacks;

    bool Empty() const { return callbacks.empty(); }
    void Invoke() const;
};

} // namespace platform
