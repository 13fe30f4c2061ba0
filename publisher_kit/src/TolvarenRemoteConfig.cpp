#include "publisher_kit/TolvarenRemoteConfig.h"

#include "publisher_kit/Flintbox.h"
#include "publisher_kit/KitState.h"
#include "publisher_kit/RemoteConfigMapper.h"
#include "publisher_kit/TolvarenLocalization.h"

#include <framework/ZilRandom.h>
#include <platform/data/Resources.h>
#include <platform/io/DataFolder.h>
#include <platform/io/DeviceInfo.h>
#include <platform/io/FileIO.h>
#include <platform/net/Http.h>

#include <chrono>
#include <memory>

std::function<std::optional<std::string>(const std::string&)> TolvarenRemoteConfig::BuildCopySource;

const std::string& TolvarenRemoteConfig::version = kit_detail::gKitState.remote.version;
const bool& TolvarenRemoteConfig::initialized = kit_detail::gKitState.remote.initialized;

namespace
{
KitState::RemoteConfig& Remote() { return Kit().remote; }
} // namespace

std::string TolvarenRemoteConfig::FileName(const std::string& aGameId, const std::string& aAppVersion)
{
    return "GameConfig_" + aGameId + "_" + aAppVersion;
}

std::string TolvarenRemoteConfig::PercentEncode(std::string_view aText)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(aText.size());
    for (const unsigned char c : aText)
    {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '_' || c == '.' || c == '~';
        if (unreserved)
        {
            out += static_cast<char>(c);
        }
        else
        {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    return out;
}

std::string TolvarenRemoteConfig::BuildRequestUrl(const std::string& aBaseUrl, const std::string& aGameId,
                                                  const std::string& aAppVersion, int aRequestId,
                                                  const std::string& aAdvertisingId, const std::string& aDeviceId)
{
    return aBaseUrl + "/mobile/configs/" + PercentEncode(aGameId) + "/" + PercentEncode(aAppVersion) +
           "?request_id=" + std::to_string(aRequestId) + "&device_idfa=" + PercentEncode(aAdvertisingId) +
           "&device_id=" + PercentEncode(aDeviceId);
}

bool TolvarenRemoteConfig::ApplyDocument(std::string_view aText, std::string* aError)
{
    RemoteConfigMapResult mapped = MapRemoteConfigDocument(aText);
    if (!mapped.document)
    {
        if (aError)
        {
            *aError = mapped.error;
        }
        return false;
    }
    TolvarenRemoteJSONConfig& doc = *mapped.document;
    KitState::RemoteConfig& remote = Remote();
    remote.record = std::move(doc.game_config);
    remote.debug = doc.debug;
    remote.mediationDebugger = doc.mediation_debugger;
    TolvarenLocalization::Setup(doc.localization);
    remote.version = doc.version;
    return true;
}

void TolvarenRemoteConfig::LoadLocalGameConfig(const std::string& aGameId, const std::string& aVersion)
{
    const std::string name = FileName(aGameId, aVersion);
    std::string text;
    const platform::ReadResult cached = platform::FileIO::Read(platform::DataFolder::File(name));
    if (cached.Ok())
    {
        text = cached.data;
    }
    else if (!cached.Absent())
    {
        Flintbox::LogError("LoadLocalGameConfig exception: " + cached.error, nullptr);
    }

    if (text.empty())
    {
        const std::optional<std::string> build =
            BuildCopySource ? BuildCopySource(name) : platform::Resources::LoadText(name);
        if (!build)
        {
            Flintbox::LogError("LoadLocalGameConfig Resources exception: no build copy named " + name, nullptr);
            return;
        }
        text = *build;
    }
    if (text.empty())
    {
        return;
    }
    std::string error;
    if (!ApplyDocument(text, &error))
    {
        Flintbox::LogError("LoadLocalGameConfig Resources exception: " + error, nullptr);
    }
}

bool TolvarenRemoteConfig::EmbedConfig(std::string_view aJsonString, const std::string& aGameId)
{
    const std::string path = platform::DataFolder::File(FileName(aGameId, platform::DeviceInfo::Current().AppVersion()));
    std::string error;
    if (!platform::FileIO::WriteAtomic(path, aJsonString, &error))
    {
        Flintbox::LogError("EmbedConfig exception: " + error, nullptr);
        return false;
    }
    return true;
}

platform::Routine TolvarenRemoteConfig::RemoteConfigRoutine(Request aRequest)
{
    const std::string& gameId = aRequest.gameId;
    LoadLocalGameConfig(gameId, aRequest.appVersion);

    if (aRequest.serviceUrl.empty())
    {
        // A build without a configuration service (the desktop one) runs on its local copy.
        Flintbox::Log("No configuration service is set; the local configuration stands");
        Remote().initialized = true;
        co_return;
    }
    const int requestId = ZilRandom::Range(100000000, 899999999);
    const std::string url = BuildRequestUrl(aRequest.serviceUrl, gameId, aRequest.appVersion, requestId,
                                            aRequest.advertisingId, aRequest.deviceId);
    platform::HttpRequestHandle request =
        platform::net::Get(url, {{"Authorization", "Bearer " + aRequest.appToken}},
                           std::chrono::seconds(TimeoutSeconds));
    co_await platform::Wait::For(request);

    const platform::HttpResponse& response = request->Result();
    if (!response.Completed())
    {
        Flintbox::Log("Error: " + response.errorText);
    }
    else
    {
        Flintbox::Log("Configuration response: " + std::to_string(response.bytesReceived) + " bytes");
        if (response.status == 200)
        {
            std::string error;
            if (ApplyDocument(response.body, &error))
            {
                EmbedConfig(response.body, gameId);
            }
            else
            {
                Flintbox::LogError("Configuration document rejected: " + error, nullptr);
            }
        }
    }
    request.reset();
    Remote().initialized = true;
}

