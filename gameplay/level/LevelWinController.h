// LevelWinController: the win edge of a main level. It saves the win in the step that decides it (level
// passed, stars only rising, levelIndex + 1, the next level opened), celebrates, and one second later in
// real time freezes the scene and opens the win screen. Without a win screen it logs one warning and
// loads the next level itself, so progress and play go on.
#pragma once

#include "gameplay/level/BaseLevelEdge.h"

#include <platform/core/Routine.h>

class LevelEffectController;

class LevelWinController : public BaseLevelEdge
{
public:
    void Initialize() override;
    void Activate() override;
    void ShowEmoji();

private:
    platform::Routine ShowWinLater();

    platform::Ref<LevelEffectController> _levelEffectController;
};
