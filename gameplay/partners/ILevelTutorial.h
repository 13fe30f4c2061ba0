// ILevelTutorial: what the level start edge and the HUD ask of a level's scripted tutorial (a level-scene
// component, found with FindObjectOfType). A missing one is a level without it.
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
