// The kit's shared state, in one object: the facade's readiness and services, the publisher client's
// identity and session values, the remote configuration's applied document.
//
// Direction: facade (Flintbox) -> publisher client (Tolvaren) -> remote configuration
// (TolvarenRemoteConfig) -> records (FlintboxConfig). Each part is written only by the file of the class
// that owns it (Flintbox.cpp, Tolvaren.cpp, TolvarenRemoteConfig.cpp); everything else reads it through
// that class's public statics, which are read-only views into this object (Tolvaren::deviceIDFA,
// Tolvaren::remoteConfig, TolvarenRemoteConfig::version, ...). What a part needs from a part above it is
// passed down as arguments (the client's start settings, the configuration request).
//
// Tests set up and reset a state directly through Kit() (a fresh process is Kit() = KitState{}, part by part).
// Main thread only.
#pragma once

#include "publisher_kit/Flintbox.h"
#include "publisher_kit/FlintboxConfig.h"
#include "publisher_kit/Tolvaren.h"

#include <platform/core/Ref.h>

#include <cstdint>
#include <memory>
#include <string>

struct KitState
{
    struct Facade
    {
        // Set when the first kit object starts its start-up; never cleared.
        bool loading = false;
        // That kit object's component.
        platform::Ref<Flintbox> kit;
        // The services once the start-up has finished; Initialized() is true exactly when set.
        std::unique_ptr<Flintbox::Services> instance;
        std::unique_ptr<FlintboxSettings> settings;
        std::shared_ptr<IUAService> uaService;
    };

    struct Client
    {
        Tolvaren::State currentState = Tolvaren::State::Initial;
        platform::Ref<Tolvaren> instance;
        TolvarenSavedSettings tolvarenSavedSettings;
        std::string trackingPopupStatus;
        int framesCountFPS = 0;
        int64_t timePause = 0;
        std::string appVersion;
        std::string device;
        std::string deviceId;
        std::string deviceIDFA;
        std::string deviceOS;
        std::string tolvarenSavePath;
        bool levelStarted = false;
        bool stageStarted = false;
        std::string source, campaign, creative, tracker, externalDeviceId, sourceAppId;
        // Given by the facade at Init: the bearer token (never logged), the game id, the service address.
        TolvarenStartSettings start;
    };

    struct RemoteConfig
    {
        std::string version;
        bool initialized = false;
        // The applied document's parts.
        RemoteGameConfig record;
        bool debug = false;
        bool mediationDebugger = false;
    };

    Facade facade;
    Client client;
    RemoteConfig remote;
};

namespace kit_detail
{
// Named at namespace scope so the public read-only views bind to it before any code runs.
extern KitState gKitState;
} // namespace kit_detail

// The one state object of the process.
inline KitState& Kit() { return kit_detail::gKitState; }
