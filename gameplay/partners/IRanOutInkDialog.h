// IRanOutInkDialog: what the level's fail edge and the HUD ask of the ran-out-of-ink dialog (a boot-scene
// screen, found through UIManager). A missing one is a level without it.
#pragma once

class IRanOutInkDialog
{
public:
    virtual ~IRanOutInkDialog() = default;
    virtual void ShowDialog() = 0;
    virtual bool DialogActive() const = 0;
};
