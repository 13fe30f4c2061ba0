// IControllerUI: a canvas screen controller, the registry key of UIManager (beside it, so the UI base
// and the registry need not include each other).
//
// Call order the screens rely on: Initialize once on every registered screen on the boot object's first
// frame (hierarchy order, inactive screens included, before the publisher kit is ready); then
// OnFlintboxInitialize once, in the same order, when the kit is ready (the kit's services may be used
// from that call on); Show and Hide any time after Initialize (UIManager::HideAll hides every screen in
// registration order). Main thread only.
#pragma once

class IControllerUI
{
public:
    virtual ~IControllerUI() = default;
    virtual void OnFlintboxInitialize() = 0;
    virtual void Initialize() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};
