// What the ran-out-of-ink dialog and the refill overlay ask of the in-level HUD. The HUD implements it
// and is found through UIManager; without a HUD they log one warning and still end in a level reload.
#pragma once

class IInkHud
{
public:
    virtual ~IInkHud() = default;
    virtual void RefillInk(float aInkLength, float aDuration) = 0;
    virtual void ShowPaidInk(bool aVisible) = 0;
    virtual void ReloadScene() = 0;
};
