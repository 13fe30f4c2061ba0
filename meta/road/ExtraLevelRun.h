// Whether the hub's Challenge tab was shown in this run. The tab sets it; the standard win screen's
// challenge offer reads it (after four wins of a run the offer comes only while neither the tab nor the
// offer has been seen). Lives for the process, never saved. Main thread only.
#pragma once

struct ExtraLevelRun
{
    static inline bool ChallengeTabShowed = false;
};
