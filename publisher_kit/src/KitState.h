// The kit's shared state, in one object. Each part is written only by the class that owns it (the facade
// by Flintbox.cpp); every other file reads it through that class's public surface.
#pragma once

#include "publisher_kit/Flintbox.h"

#include <platform/core/Ref.h>

#include <memory>

struct KitState
{
    struct Facade
    {
        // Set when the first kit object starts its start-up; never cleared.
        bool loading = false;
        // The services once the start-up has finished; Initialized() is true exactly when set.
        std::unique_ptr<Flintbox::Services> instance;
        std::unique_ptr<FlintboxSettings> settings;
        std::shared_ptr<IUAService> uaService;
    };

    Facade facade;
};

// The one state object of the process.
KitState& Kit();
