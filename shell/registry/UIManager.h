// UIManager: the boot scene's registry of canvas screen controllers (IControllerUI).
//
// Becomes Current when its object is created. Initialize (called once by the boot's first frame) collects
// every component on its object and below that implements IControllerUI, inactive objects included, in
// hierarchy order, then calls Initialize on each in that order. A screen added after that is not
// registered. OnFlintbodInitialized (the kit is ready) calls OnFlintboxInitialize on each; HideAll calls
// Hide on each (the level start edges do, so no popup stays open into a level).
//
// Get<T> returns the first registered screen that is a T (derived types match), or null; with no
// UIManager alive it logs one warning and returns null, so callers fall back instead of crashing.
// Destroying the registry empties it and clears Current only when Current is this one. Screens destroyed
// meanwhile are skipped. Main thread only.
#pragma once

#include "shell/registry/IControllerUI.h"

#include <framework/A.h>
#include <platform/core/Component.h>
#include <platform/core/Ref.h>
#include <platform/core/RememberedCast.h>
#include <platform/render/Camera.h>

#include <vector>

class UIManager : public platform::Component
{
public:
    // The UI camera of the canvas screens (editor field "UICamera").
    platform::Ref<platform::Camera> UICamera;

    static UIManager* Current() { return _current; }

    template <class T> static T* Get()
    {
        if (!_current)
        {
            WarnMissing();
            return nullptr;
        }
        return _current->FindController<T>();
    }
    template <class T> T* FindController() const
    {
        for (const Entry& entry : _controllers)
        {
            if (!entry.component.IsAlive())
            {
                continue;
            }
            if (T* found = platform::RememberedCast<T>(entry.screen))
            {
                return found;
            }
        }
        return nullptr;
    }
    // The UI camera of Current, or null.
    static platform::Camera* GetCamera();

    void Initialize();
    void OnFlintbodInitialized();
    void HideAll();
    // The registered screens still alive, in registration order.
    std::vector<IControllerUI*> Controllers() const;

    void Awake() override;
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    struct Entry
    {
        platform::Ref<platform::Component> component;
        IControllerUI* screen = nullptr;
    };

    static void WarnMissing();

    static inline UIManager* _current = nullptr;
    std::vector<Entry> _controllers;
};
