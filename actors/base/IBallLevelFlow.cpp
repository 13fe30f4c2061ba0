/*
 * Searches again on every call and warns each time nothing is found, so callers must test the
 * result for null.
 */
#include "actors/base/IBallLevelFlow.h"

#include <platform/core/Engine.h>
#include <platform/core/Log.h>

#include <string>

IBallLevelFlow* FindBallLevelFlow(const char* aWho)
{
    IBallLevelFlow* flow = platform::FindObjectOfType<IBallLevelFlow>();
    if (flow == nullptr)
        platform::LogWarning("actors", std::string(aWho) + ": the level has no ball-level flow; nothing ends it");
    return flow;
}
