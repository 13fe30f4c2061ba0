// TutorialHintController: a pointer hand (view TutorialHintView) that teaches the hint button right after
// the first fail of a level, at most twice in the player's life, never once the hint button was used or
// when no free hint is left, and never over a scripted tutorial. It glides to the button over 1 s, taps,
// jumps back and repeats until a pen point is placed or a hint is granted. Game time; main thread only.
#pragma once

#include "shell/registry/IControllerUI.h"
#include "shell/ui/BaseControllerCanvas.h"
#include "shell/ui/BaseViewCanvas.h"

#include <platform/core/Math.h>
#include <platform/core/Ref.h>

class HintSystem;

class TutorialHintView : public BaseViewCanvas
{
};

class TutorialHintController : public BaseControllerCanvas, public IControllerUI
{
public:
    bool Active() const { return _active; }

    void OnFlintboxInitialize() override {}
    void Initialize() override;
    void Show() override;
    void Hide() override;
    void StartAnim();
    void OnAnimationOver();

    // Whether the pointer may show now (the saved counters, the fail count, the hint button, tutorials).
    static bool MayShow(int aFreeHints, int aShowed, int aHintUsed, int aLevelNumber, int aTotalLevels, int aFails,
                        bool aHintButtonActive, bool aTutorialShowing);

    void OnDestroy() override;

private:
    void Unsubscribe();

    platform::Ref<TutorialHintView> _view;
    platform::Ref<platform::Component> _hintSystem;
    platform::Ref<platform::Component> _drawController;
    platform::Vector3 _startViewPosition{0, 0, 0};
    bool _active = false;
};
