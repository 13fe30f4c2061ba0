/*
 * Each call asks the kit afresh, so callers move from the shared static defaults to its data once
 * ready.
 */
#include "shell/config/GameConfig.h"

#include <publisher_kit/Flintbox.h>

const FlintboxConfig& GameConfig::Current()
{
    if (Flintbox::Initialized())
    {
        return Flintbox::Data().GameConfig();
    }
    static const FlintboxConfig defaults;
    return defaults;
}

bool GameConfig::FromKit()
{
    return Flintbox::Initialized();
}
