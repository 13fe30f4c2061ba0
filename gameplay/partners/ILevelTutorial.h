// ILevelTutorial: what the level start edge and the HUD ask of a level's scripted tutorial (a level-scene
// component, found through LevelPartners::Tutorial). A missing one is a level without it.
//
// Every tutorial lists itself while it exists: the HUD asks for it on each of its arrangements (the level's
// start, its smash, its win screen), and a scene-wide search there cost more than the rest of those frames.
#pragma once

#include <vector>

// The consecutive-fail count a granted hint sets: the reloaded level shows its tutorial.
inline constexpr int kHintFailCount = 999;

class ILevelTutorial
{
public:
    ILevelTutorial() { Living().push_back(this); }
    ILevelTutorial(const ILevelTutorial&) : ILevelTutorial() {}
    ILevelTutorial& operator=(const ILevelTutorial&) { return *this; }
    virtual ~ILevelTutorial() { std::erase(Living(), this); }

    // Every tutorial object in existence, in the order they were made (destroyed ones included until
    // they are deleted; LevelPartners::Tutorial checks).
    static const std::vector<ILevelTutorial*>& All() { return Living(); }

    // Decides whether the tutorial shows now; otherwise drawing and waking are allowed at once.
    virtual void Initialize() = 0;
    virtual void Show() = 0;
    virtual bool Showing() const = 0;

private:
    static std::vector<ILevelTutorial*>& Living()
    {
        // Never freed: a tutorial torn down after the statics (an engine held in one) still takes itself out.
        static auto* living = new std::vector<ILevelTutorial*>();
        return *living;
    }
};
