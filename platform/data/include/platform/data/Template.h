// Template: an object hierarchy loaded once from a template file and copied by Instantiate.
//
// The loaded hierarchy (the prototype) lives in the engine's template holder scene, inactive, so none of
// its hooks ever run and scene queries of active objects never see it; its editor values can be read
// without copying it (a pen point's scale, a bubble's size). Do not change the prototype: every later copy
// would get the change. Templates are cached by path in the ContentLibrary and live while referenced.
#pragma once

#include <platform/core/Ref.h>
#include <platform/data/TemplateRef.h>

#include <string>

namespace platform
{

class GameObject;

class Template
{
public:
    Template(std::string aPath, GameObject* aRoot, bool aRootActive);
    ~Template();
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;

    const std::string& Path() const { return _path; }
    // The prototype root; null once its engine is gone.
    GameObject* Root() const { return _root.Get(); }
    // The active flag the file gives the root (the prototype itself is kept inactive).
    bool RootActive() const { return _rootActive; }

private:
    std::string _path;
    Ref<GameObject> _root;
    bool _rootActive;
};

} // namespace platform
