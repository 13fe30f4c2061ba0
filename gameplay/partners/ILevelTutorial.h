// What the level start edge and the HUD ask of a level's scripted tutorial (a level-scene component,
// found with FindObjectOfType), and of the boot scene's screens around a level start in paid-ink and hint
// play (found through UIManager). A missing one is a level without it.
#pragma once

// The consecutive-fail count a granted hint sets: the reloaded level shows its tutorial.
inline constexpr int kHintFailCount = 999;

class ILevelTutorial
{
public:
    virtual ~ILevelTutorial() = default;
    // Decides whether the tutorial shows now; otherwise drawing and waking are allowed at once.
    virtual void Initialize() = 0;
    virtual void Show() = 0;
    virtual bool Showing() const = 0;
};

// The ran-out-of-ink dialog.
class IRanOutInkDialog
{
public:
    virtual ~IRanOutInkDialog() = default;
    virtual void ShowDialog() = 0;
    virtual bool DialogActive() const = 0;
};

// The screens offered half a second after a main level started: the hint pack and the hint-button pointer.
class ILevelStartOffers
{
public:
    virtual ~ILevelStartOffers() = default;
    // aOutOfInk: the ran-out-of-ink dialog opens instead of any offer.
    virtual void OnMainLevelStarted(bool aOutOfInk) = 0;
};
