// The game's part of the remote configuration, as shell code reads it.
//
// Once the publisher kit is ready this is Flintbox::Data().GameConfig(); before that (the boot's first
// frame, tests without a kit) it is a default-constructed FlintboxConfig, so lookups such as the level list
// and the ink table always have the build's defaults. Read field by field, never written. Main thread only.
#pragma once

#include <publisher_kit/FlintboxConfig.h>

class GameConfig
{
public:
    GameConfig() = delete;

    // The kit's configuration when the kit is ready, else the built-in defaults. The reference stays valid
    // until the kit is reset (tests) or re-initialised.
    static const FlintboxConfig& Current();
    // Whether Current() is the kit's configuration rather than the built-in defaults.
    static bool FromKit();
};
