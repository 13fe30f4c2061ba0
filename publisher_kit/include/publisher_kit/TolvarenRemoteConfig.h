// Obtains the remote configuration once per run: applies the local copy (cached by an earlier run, else
// the build's copy), downloads the current document, applies and caches it, then marks itself done.
//
// Copies are named "GameConfig_" + game id + "_" + app version; the cached one lives in the data folder,
// the build's one is the text resource of that name. Only a body that applied is cached, atomically.
// Main thread; the download runs on the HTTP client's worker and never blocks the frame loop.
#pragma once

#include "publisher_kit/FlintboxConfig.h"

#include <platform/core/Routine.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class TolvarenRemoteConfig
{
public:
    // Read-only views of the kit's state (KitState.h), written only here.
    static const std::string& version;
    static const bool& initialized;

    static constexpr int TimeoutSeconds = 5;

    // What the client gives the download: the service address, the game id and installed app version
    // (which name the copies), the bearer token (a secret, never logged) and the device's ids.
    struct Request
    {
        std::string serviceUrl;
        std::string gameId;
        std::string appVersion;
        std::string appToken;
        std::string advertisingId;
        std::string deviceId;
    };

    // The frame-resumed routine; run it on a host component. With an empty service address nothing is
    // downloaded and the local copy stands.
    static platform::Routine RemoteConfigRoutine(Request aRequest);

    // Applies the cached copy, or else the build copy; never writes a copy back.
    static void LoadLocalGameConfig(const std::string& aGameId, const std::string& aVersion);
    // Writes the cached copy for aGameId and the installed app version.
    static bool EmbedConfig(std::string_view aJsonString, const std::string& aGameId);

    // Maps and applies a document text; false (logged by the caller) when it does not apply, in which
    // case nothing changes.
    static bool ApplyDocument(std::string_view aText, std::string* aError = nullptr);

    static std::string FileName(const std::string& aGameId, const std::string& aAppVersion);
    // The download address with every path segment and query value percent-encoded.
    static std::string BuildRequestUrl(const std::string& aBaseUrl, const std::string& aGameId,
                                       const std::string& aAppVersion, int aRequestId,
                                       const std::string& aAdvertisingId, const std::string& aDeviceId);
    static std::string PercentEncode(std::string_view aText);

    // The build's copy by resource name; the content's resources unless a test replaces it.
    static std::function<std::optional<std::string>(const std::string&)> BuildCopySource;

};
