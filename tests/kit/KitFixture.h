// Shared set-up for the kit's tests: the headless world (engine, in-memory preference store), a temporary
// data folder, fixed device information and the publisher plugin's stand-in. Every static of the kit is reset.
#pragma once

#include "HeadlessWorld.h"
#include "KitStatics.h"

#include <publisher_kit/Flintbox.h>
#include <publisher_kit/KitState.h>
#include <publisher_kit/Tolvaren.h>
#include <publisher_kit/TolvarenLocalization.h>
#include <publisher_kit/TolvarenRemoteConfig.h>

#include <platform/core/Engine.h>
#include <platform/core/Log.h>
#include <platform/core/MainThread.h>
#include <platform/io/DataFolder.h>
#include <platform/io/DeviceInfo.h>
#include <platform/net/Http.h>
#include <platform/prefs/PlayerPrefs.h>
#include <platform/sdk/PublisherPlugin.h>
#include <platform/sdk/Sdk.h>
#include <platform/sdk/SdkStandIn.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>

inline std::string ReadWholeFile(const std::filesystem::path& aPath)
{
    std::ifstream in(aPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteWholeFile(const std::filesystem::path& aPath, const std::string& aText)
{
    std::ofstream out(aPath, std::ios::binary);
    out << aText;
}

class KitTest : public ::testing::Test, protected HeadlessWorld
{
protected:
    void SetUp() override
    {
        std::random_device rd;
        dataDir = std::filesystem::temp_directory_path() /
                  ("kit-test-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(dataDir);
        platform::DataFolder::Set(dataDir);
        platform::SdkCallLog::SetFileEnabled(false);
        platform::SdkCallLog::SetCapacity(platform::SdkCallLog::kUnbounded); // tests count every call
        device.appVersion = "1.2.3";
        platform::DeviceInfo::SetCurrent(&device);

        ResetKitStatics();
        TolvarenLocalization::Reset();
        TolvarenLocalization::SystemLanguage = &TolvarenLocalization::DeviceLanguage;
        TolvarenLocalization::NativeLanguageCode = [] { return std::string(); };
        Flintbox::SettingsSource = [this] { return settingsText; };
        TolvarenRemoteConfig::BuildCopySource = [this](const std::string& aName) -> std::optional<std::string> {
            if (aName == buildCopyName && buildCopy)
                return buildCopy;
            return std::nullopt;
        };
        platform::Sdk::Set(static_cast<platform::IPublisherPlugin*>(&plugin));
        Flintbox::CrashReporterLog = [](std::string_view) {};
    }

    void TearDown() override
    {
        engine.reset();
        platform::net::Shutdown();
        platform::Sdk::Set(static_cast<platform::IPublisherPlugin*>(nullptr));
        Flintbox::CrashReporterLog = nullptr;
        ResetKitStatics();
        platform::SdkCallLog::SetCapacity(platform::SdkCallLog::kDefaultCapacity);
        platform::DeviceInfo::SetCurrent(nullptr);
        platform::DataFolder::Set({});
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    void SetServiceUrl(const std::string& aUrl)
    {
        settingsText = R"({"configServiceUrl":")" + aUrl +
                       R"(","android":{"googlePlay":{"tolvarenGameId":"egg-test"}}})";
        ResetKitFacade();
    }

    // What the facade gives the publisher client, from the test's settings text.
    static TolvarenStartSettings ClientSettings()
    {
        return {"test-bearer-token", Flintbox::CurrentPlatformSettings().tolvarenGameId,
                Flintbox::Settings().configServiceUrl};
    }

    // What the publisher client gives the configuration download.
    static TolvarenRemoteConfig::Request RemoteRequest()
    {
        const TolvarenStartSettings start = ClientSettings();
        return {start.configServiceUrl, start.gameId, platform::DeviceInfo::Current().AppVersion(), start.appToken,
                Tolvaren::deviceIDFA, Tolvaren::deviceId};
    }

    // Runs frames of 50 ms game time, 2 ms of real time apart, until aDone or aMaxFrames; returns whether
    // aDone held. Frames that pass while a transfer is still on its worker do not count: how soon the local
    // server answers depends on the machine (an emulated one is many times slower), not on the frames. Only
    // a transfer stuck past a minute of real time spends the budget.
    template <class F> bool RunUntil(F aDone, int aMaxFrames = 2000)
    {
        const auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (int frames = 0; frames < aMaxFrames;)
        {
            if (aDone())
                return true;
            const bool waitingOnNetwork = platform::net::Running() > 0;
            engine->RunFrame(0.05f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            if (!waitingOnNetwork || std::chrono::steady_clock::now() > patience)
                ++frames;
        }
        return aDone();
    }

    std::filesystem::path dataDir;
    platform::FixedDeviceInfo device;
    platform::PublisherPluginStandIn plugin;
    std::string settingsText = R"({"configServiceUrl":"http://127.0.0.1:9","android":{"googlePlay":{"tolvarenGameId":"egg-test"}}})";
    std::string buildCopyName = "GameConfig_egg-test_1.2.3";
    std::optional<std::string> buildCopy;
};
