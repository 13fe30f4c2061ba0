/*
 * Runs the configuration download against a real HTTP server on the local machine and checks which
 * copy of the configuration ends up applied. Each test scripts the server or points at an address
 * without one, may place a cached file or a build copy, and then calls Fetch, which runs frames
 * until the routine reports that it is initialized. A downloaded document that applies replaces
 * the local copy and is cached. Otherwise the cached file stands, then the build copy, then the
 * built-in defaults. Settings, ids and local copies must be in place before Fetch.
 */
#include "KitStatics.h"
#include "KitFixture.h"

#include <platform/core/GameObject.h>
#include <platform/core/Log.h>

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <mutex>

namespace
{
// Adds nothing of its own; it gives the download routine a component to run on.
class Host : public platform::Component
{
};

// A configuration service on 127.0.0.1 that answers with a scripted status and body and records the
// request it got.
class FakeConfigService
{
public:
    FakeConfigService()
    {
        _server.Get(R"(/mobile/configs/.*)", [this](const httplib::Request& aRequest, httplib::Response& aResponse) {
            {
                // The handler runs on a server thread. The lock covers the recording only and is
                // released before the delay, so a slow answer does not hold it.
                std::lock_guard lock(_mutex);
                method = aRequest.method;
                path = aRequest.path;
                query = aRequest.params;
                authorization = aRequest.get_header_value("Authorization");
                ++requests;
            }
            if (delay.count() > 0)
                std::this_thread::sleep_for(delay);
            aResponse.status = status;
            aResponse.set_content(body, "application/json");
        });
        // The system picks a free port, so no fixed number can clash. Binding happens before the
        // thread starts, so Url() is valid as soon as the constructor returns.
        port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        // Waits until the server is listening, so the first request cannot arrive too early.
        while (!_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~FakeConfigService()
    {
        // stop() makes the listening call return, and only then can join() finish. Destroying a
        // thread that is still joinable would end the program.
        _server.stop();
        _thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port); }

    int status = 200;
    std::string body;
    std::chrono::milliseconds delay{0};
    int port = 0;
    std::mutex _mutex;
    std::string method, path, authorization;
    httplib::Params query;
    std::atomic<int> requests{0};

private:
    httplib::Server _server;
    std::thread _thread;
};

const char* kDocument = R"({"game_config":{"Levels":["L_1","L_2"],"StartDelay":2.5},"version":"42","debug":false})";
} // namespace

class RemoteConfigFetch : public KitTest
{
protected:
    // The budget of 5000 frames leaves out those that pass while a transfer is running, up to a
    // minute. A failed ASSERT here leaves only this helper, so the calling test still goes on to
    // its own checks.
    void Fetch()
    {
        platform::GameObject* host = platform::GameObject::Create("Host");
        host->AddComponent<Host>()->StartRoutine(TolvarenRemoteConfig::RemoteConfigRoutine(RemoteRequest()));
        ASSERT_TRUE(RunUntil([] { return TolvarenRemoteConfig::initialized; }, 5000));
    }
    // Made of the game id and the app version that the fixture sets; the build copy has the same
    // name.
    std::filesystem::path CachePath() const { return dataDir / "GameConfig_egg-test_1.2.3"; }
};

TEST_F(RemoteConfigFetch, DownloadIsAppliedAndCachedByteForByte)
{
    FakeConfigService service;
    service.body = kDocument;
    SetServiceUrl(service.Url());
    // Sent without encoding, "&x=y" would arrive as a parameter of its own and the query would
    // hold four entries instead of three.
    Kit().client.deviceId = "dev id/1&x=y";
    Kit().client.deviceIDFA = "";
    platform::LogCapture log;

    Fetch();

    EXPECT_EQ(service.method, "GET");
    EXPECT_EQ(service.path, "/mobile/configs/egg-test/1.2.3");
    EXPECT_EQ(service.authorization, "Bearer test-bearer-token");
    ASSERT_EQ(service.query.count("request_id"), 1u);
    const int requestId = std::stoi(service.query.find("request_id")->second);
    EXPECT_GE(requestId, 100000000);
    EXPECT_LT(requestId, 900000000);
    EXPECT_EQ(service.query.find("device_idfa")->second, "") << "no advertising id is sent as nothing";
    EXPECT_EQ(service.query.find("device_id")->second, "dev id/1&x=y") << "the value arrives intact, encoded";
    EXPECT_EQ(service.query.size(), 3u) << "no value may inject another parameter";

    EXPECT_EQ(Tolvaren::remoteConfig.Levels, (std::vector<std::string>{"L_1", "L_2"}));
    EXPECT_EQ(TolvarenRemoteConfig::version, "42");
    EXPECT_EQ(ReadWholeFile(CachePath()), kDocument);
    EXPECT_TRUE(log.Contains("Configuration response: " + std::to_string(std::string(kDocument).size()) + " bytes"));
    EXPECT_FALSE(log.Contains("test-bearer-token")) << "the token is never logged";
}

TEST_F(RemoteConfigFetch, CachedCopyIsAppliedBeforeTheRequestAndKeptOnNon200)
{
    FakeConfigService service;
    service.status = 404;
    // A well-formed document, so only the 404 status can keep it out. The level names CACHED,
    // BUILD and FROM_404 tell which source won.
    service.body = R"({"game_config":{"Levels":["FROM_404"]}})";
    SetServiceUrl(service.Url());
    const std::string cached = R"({"game_config":{"Levels":["CACHED"]},"version":"5"})";
    WriteWholeFile(CachePath(), cached);
    buildCopy = R"({"game_config":{"Levels":["BUILD"]}})";
    platform::LogCapture log;

    Fetch();

    EXPECT_EQ(Tolvaren::remoteConfig.Levels, std::vector<std::string>{"CACHED"});
    EXPECT_EQ(TolvarenRemoteConfig::version, "5");
    EXPECT_EQ(ReadWholeFile(CachePath()), cached);
    EXPECT_TRUE(log.Contains("Configuration response: " + std::to_string(service.body.size()) + " bytes"));
}

TEST_F(RemoteConfigFetch, NoNetworkAppliesTheBuildCopyAndWritesNoCache)
{
    SetServiceUrl("http://127.0.0.1:1"); // nothing listens there
    buildCopy = R"({"game_config":{"Levels":["BUILD"]},"version":"b"})";
    platform::LogCapture log;

    Fetch();

    EXPECT_EQ(Tolvaren::remoteConfig.Levels, std::vector<std::string>{"BUILD"});
    EXPECT_FALSE(std::filesystem::exists(CachePath()));
    bool errorLine = false;
    // The prefix and the level must be found on the same line, which two separate searches of the
    // log would not prove.
    for (const auto& line : log.Lines())
        errorLine = errorLine || (line.message.starts_with("Error: ") && line.level == platform::LogLevel::Info);
    EXPECT_TRUE(errorLine) << "a transport failure is an information line starting with \"Error: \"";
}

TEST_F(RemoteConfigFetch, EmptyCachedFileFallsBackToTheBuildCopy)
{
    SetServiceUrl("http://127.0.0.1:1");
    // The file exists but holds nothing, which must count as having no cached copy.
    WriteWholeFile(CachePath(), "");
    buildCopy = R"({"game_config":{"Levels":["BUILD"]}})";
    Fetch();
    EXPECT_EQ(Tolvaren::remoteConfig.Levels, std::vector<std::string>{"BUILD"});
}

TEST_F(RemoteConfigFetch, BrokenBodyIsLoggedNotCachedAndTheLocalCopyStays)
{
    FakeConfigService service;
    // Valid JSON with status 200, so it is the empty level list that gets the document refused.
    service.body = R"({"game_config":{"Levels":[]}})";
    SetServiceUrl(service.Url());
    buildCopy = R"({"game_config":{"Levels":["BUILD"]}})";
    platform::LogCapture log;

    Fetch();

    EXPECT_EQ(Tolvaren::remoteConfig.Levels, std::vector<std::string>{"BUILD"});
    EXPECT_FALSE(std::filesystem::exists(CachePath())) << "only a body that applied is cached";
    EXPECT_GE(log.Count(platform::LogLevel::Error), 1u);
}

TEST_F(RemoteConfigFetch, ServerThatNeverAnswersTimesOutAfterFiveSecondsWhileFramesRun)
{
    FakeConfigService service;
    service.body = kDocument;
    // Longer than the five-second limit of the client. A client that waited for the answer would
    // need at least 6.5 s, which is the upper bound checked below.
    service.delay = std::chrono::milliseconds(6500);
    SetServiceUrl(service.Url());
    platform::LogCapture log;

    const auto start = std::chrono::steady_clock::now();
    const int64_t framesBefore = engine->frameCount();
    Fetch();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    EXPECT_GE(seconds, 4.9);
    EXPECT_LT(seconds, 6.5);
    EXPECT_GT(engine->frameCount() - framesBefore, 100) << "the frame loop kept running";
    EXPECT_TRUE(log.Contains("Error: "));
    // With neither a cached file nor a build copy, the built-in configuration with its 189 levels
    // remains.
    EXPECT_EQ(Tolvaren::remoteConfig.Levels.size(), 189u);
}

TEST_F(RemoteConfigFetch, WithoutAServiceAddressTheLocalCopyStandsAndNothingIsRequested)
{
    settingsText = R"({"configServiceUrl":"","android":{"googlePlay":{"tolvarenGameId":"egg-test"}}})";
    // The settings are read again only after this reset, so it has to follow the change of
    // settingsText.
    ResetKitFacade();
    buildCopy = kDocument;
    platform::LogCapture log;
    Fetch();
    EXPECT_EQ(TolvarenRemoteConfig::version, "42");
    EXPECT_TRUE(log.Contains("No configuration service is set", platform::LogLevel::Info));
    EXPECT_FALSE(std::filesystem::exists(CachePath())) << "nothing downloaded, nothing cached";
}
