// A canvas screen controller of the boot scene (usually a BaseControllerCanvas of shell/ui owning a
// BaseViewCanvas). UIManager registers every component below it that implements this, and calls
// Initialize on each at start-up and OnFlintboxInitialize on each once the publisher kit is ready.
#pragma once

class IControllerUI
{
public:
    virtual ~IControllerUI() = default;
    // The publisher kit is ready (Flintbox getters may be used from here on).
    virtual void OnFlintboxInitialize() = 0;
    virtual void Initialize() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};
