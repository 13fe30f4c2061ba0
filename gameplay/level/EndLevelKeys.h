// Development builds only: the keys every start edge reads while its level runs. F fails the level, W
// wins it; the edges' own rules still refuse a second end.
#pragma once

#if GAME_DEVELOPMENT
#include <platform/input/Input.h>

template <class TFail, class TWin> void ReadEndLevelKeys(TFail* aFail, TWin* aWin)
{
    if (platform::Input::GetKeyDown(platform::KeyCode::F))
    {
        if (aFail)
            aFail->Activate();
    }
    else if (platform::Input::GetKeyDown(platform::KeyCode::W))
    {
        if (aWin)
            aWin->Activate();
    }
}
#endif
