/*
 * Registers the canvas screens below its object and passes each lifecycle call on to them in
 * registration order. Initialize has to run first, since the later calls reach only the screens it
 * collected.
 */
#include "shell/registry/UIManager.h"

#include <platform/core/GameObject.h>
#include <platform/data/FieldVisitor.h>
#include <platform/data/ReferenceSlot.h>

platform::Camera* UIManager::GetCamera()
{
    return _current ? _current->UICamera.Get() : nullptr;
}

void UIManager::Initialize()
{
    _current = this;
    // Clearing first keeps a repeated call from listing a screen twice.
    _controllers.clear();
    for (IControllerUI* found : gameObject().GetComponentsInChildren<IControllerUI>(true))
    {
        if (auto* component = dynamic_cast<platform::Component*>(found))
        {
            _controllers.push_back({platform::Ref<platform::Component>(component), found});
        }
    }
    // The list is complete before the first screen is initialized, and the loop runs over a copy
    // of it.
    for (IControllerUI* screen : Controllers())
    {
        screen->Initialize();
    }
}

void UIManager::OnFlintbodInitialized()
{
    for (IControllerUI* screen : Controllers())
    {
        screen->OnFlintboxInitialize();
    }
}

void UIManager::HideAll()
{
    for (IControllerUI* screen : Controllers())
    {
        screen->Hide();
    }
}

std::vector<IControllerUI*> UIManager::Controllers() const
{
    std::vector<IControllerUI*> out;
    for (const Entry& entry : _controllers)
    {
        if (entry.component.IsAlive())
        {
            out.push_back(entry.screen);
        }
    }
    return out;
}

void UIManager::Awake()
{
    // Set here as well, so GetCamera can answer before Initialize has run.
    _current = this;
}

void UIManager::OnDestroy()
{
    _controllers.clear();
    // Another manager may have become current meanwhile, and it must stay so.
    if (_current == this)
    {
        _current = nullptr;
    }
}

void UIManager::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("UICamera", UICamera);
}

void UIManager::WarnMissing()
{
    A::Warning("No UIManager in the loaded scenes; the screen lookup gives nothing.", "[UIManager]");
}
