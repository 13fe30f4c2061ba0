// net::Get against a real HTTP server on 127.0.0.1. "Frames" are MainThread::Drain calls, as the engine
// makes them at the start of each frame.

#include <gtest/gtest.h>
#include <httplib.h>
#include <platform/core/Log.h>
#include <platform/core/MainThread.h>
#include <platform/net/Http.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace platform;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The transfer bound for requests the server answers at once: far past anything a loaded or emulated
// machine needs on the loopback, so only the tests about timeouts ever see one.
constexpr auto kPrompt = 30000ms;
// How long a test waits for something that must happen; reached only when it never does.
constexpr auto kPatience = 60s;

namespace
{

// A port that was free a moment ago: bound, never listened on, closed.
int FreePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port stays zero from the braces above, so bind lets the kernel pick a free one and
    // getsockname reads the choice back.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // This is an in-out argument: getsockname needs the buffer's capacity in it before the call.
    socklen_t size = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(fd);
    // The kernel stores the port in network byte order. Nothing ever listened on it, so a
    // connection to it is refused at once instead of hanging until a timeout.
    return ntohs(address.sin_port);
}

// Each test gets its own server on its own port and thread. The route handlers run on the server's
// threads while the test body plays the engine's main thread, so what the two share goes through
// _mutex. Client completions reach the test through MainThread::Drain, which is why the tests pump
// frames instead of blocking.
class HttpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Records what the client really sent, so a test can check the request as well as the
        // answer.
        _server.Get("/mobile/configs/42/1.0",
                    [this](const httplib::Request& aRequest, httplib::Response& aResponse)
                    {
                        {
                            // The values are stored before the response is filled in, so a test
                            // that has seen the request complete reads the final ones.
                            std::lock_guard lock(_mutex);
                            _authorization = aRequest.get_header_value("Authorization");
                            _query = aRequest.get_param_value("device_id");
                        }
                        aResponse.set_header("X-Config-Version", "7");
                        aResponse.set_content("{\"version\":\"7\"}", "application/json");
                    });
        _server.Get("/missing", [](const httplib::Request&, httplib::Response& aResponse)
                    {
                        aResponse.status = 404;
                        aResponse.set_content("no such config", "text/plain");
                    });
        _server.Get("/broken", [](const httplib::Request&, httplib::Response& aResponse)
                    {
                        aResponse.status = 500;
                        aResponse.set_content("oops", "text/plain");
                    });
        // Holds the request open until TearDown sets _stopping or 20 s pass. The arrival is
        // counted before the wait, so a test can tell when its requests have really reached the
        // server.
        _server.Get("/silent", [this](const httplib::Request&, httplib::Response& aResponse)
                    {
                        std::unique_lock lock(_mutex);
                        ++_silentArrived;
                        _arrived.notify_all();
                        // wait_for gives the mutex up while it sleeps, so a second held request
                        // and the test thread can still take it. The predicate also covers a stop
                        // that was set before the wait began.
                        _release.wait_for(lock, 20s, [this] { return _stopping; });
                        aResponse.set_content("late", "text/plain");
                    });
        _server.Get("/truncated", [](const httplib::Request&, httplib::Response& aResponse)
                    {
                        // Announces 1000 bytes, sends 100, then drops the connection.
                        aResponse.set_content_provider(1000, "text/plain",
                                                       [](size_t aOffset, size_t, httplib::DataSink& aSink)
                                                       {
                                                           // The provider is called again with the offset
                                                           // reached so far. The first call has offset 0 and
                                                           // writes 100 bytes; the next has offset 100 and
                                                           // returns false, which makes the server give up with
                                                           // 900 bytes still owed.
                                                           if (aOffset > 0)
                                                               return false;
                                                           aSink.write(std::string(100, 't').data(), 100);
                                                           return true;
                                                       });
                    });
        _server.Get("/big", [](const httplib::Request&, httplib::Response& aResponse)
                    { aResponse.set_content(std::string(300000, 'b'), "application/octet-stream"); });
        _server.Get("/big-chunked", [](const httplib::Request&, httplib::Response& aResponse)
                    {
                        // No length up front: the cap must hold while the body streams.
                        aResponse.set_chunked_content_provider("application/octet-stream",
                                                               [](size_t aOffset, httplib::DataSink& aSink)
                                                               {
                                                                   // Forty chunks of 10000 bytes bring the offset to
                                                                   // 400000, and done() then ends the body properly. A
                                                                   // client without a cap would see a complete
                                                                   // response, so a failure here comes from the cap and
                                                                   // not from a broken stream.
                                                                   if (aOffset >= 400000)
                                                                   {
                                                                       aSink.done();
                                                                       return true;
                                                                   }
                                                                   const std::string chunk(10000, 'c');
                                                                   aSink.write(chunk.data(), chunk.size());
                                                                   return true;
                                                               });
                    });
        // Binding here, before the thread starts, makes the port known to Url() at once, and
        // letting the system choose it keeps parallel test runs from colliding.
        _port = _server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(_port, 0);
        _thread = std::thread([this] { _server.listen_after_bind(); });
        // A very short test could otherwise reach TearDown before the accept loop runs, and the
        // stop there is meant for a running server.
        while (!_server.is_running())
            std::this_thread::sleep_for(1ms);
        // Runs whatever an earlier test left queued, so it does not land in this test's first
        // frame.
        MainThread::Drain();
    }

    void TearDown() override
    {
        {
            // The flag changes under the mutex so that a handler between testing the predicate and
            // falling asleep cannot miss the notify that follows.
            std::lock_guard lock(_mutex);
            _stopping = true;
        }
        _release.notify_all();
        // The order matters. The held handlers are released first, or stopping the server could
        // wait out their 20 s; the client's transfers end next, while the server still exists; the
        // thread is joined last, since destroying a joinable std::thread terminates the process.
        net::Shutdown();
        _server.stop();
        _thread.join();
        // Completions still queued run here, while the fixture's members exist.
        MainThread::Drain();
    }

    // The path is appended as it is, with no escaping, so it must start with a slash and may carry
    // a query string.
    std::string Url(const std::string& aPath) const { return "http://127.0.0.1:" + std::to_string(_port) + aPath; }

    // Runs frames of ~2 ms until aRequest is done (or, when it never is, kPatience passes); returns the
    // frame count.
    int RunFramesUntilDone(const HttpRequestHandle& aRequest)
    {
        const auto end = Clock::now() + kPatience;
        int frames = 0;
        // A request that is already done returns 0 without running a frame. Running out of
        // patience is not reported here, so callers check isDone themselves.
        while (!aRequest->isDone && Clock::now() < end)
        {
            MainThread::Drain();
            ++frames;
            std::this_thread::sleep_for(2ms);
        }
        return frames;
    }

    httplib::Server _server;
    std::thread _thread;
    int _port = 0;
    // Guards _silentArrived, _stopping, _authorization and _query, which the handler threads and
    // the test thread share.
    std::mutex _mutex;
    // Wakes the held /silent handlers at TearDown; _arrived goes the other way and tells the test
    // that a request has come in.
    std::condition_variable _release;
    std::condition_variable _arrived;
    int _silentArrived = 0;
    bool _stopping = false;
    std::string _authorization;
    std::string _query;
};

TEST_F(HttpTest, OkResponseCarriesStatusBodyAndHeadersAndSendsOurHeaders)
{
    // The callback writes to these locals by reference, so the request has to finish before the
    // test body returns.
    int calls = 0;
    HttpResponse seen;
    // The empty device_idfa parameter sits before device_id on purpose: the server must still find
    // the value that follows it.
    auto request = net::Get(Url("/mobile/configs/42/1.0?request_id=123456789&device_idfa=&device_id=dev-1"),
                            {{"Authorization", "Bearer test-token"}}, kPrompt,
                            [&](const HttpResponse& aResponse)
                            {
                                ++calls;
                                seen = aResponse;
                            });
    // No frame has run since Get, so even an instant loopback answer must not show yet.
    EXPECT_FALSE(request->isDone) << "never completes inside Get";
    EXPECT_EQ(calls, 0);
    RunFramesUntilDone(request);
    ASSERT_TRUE(request->isDone);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(request->succeeded);
    EXPECT_EQ(seen.error, HttpError::None);
    EXPECT_EQ(seen.status, 200);
    EXPECT_EQ(seen.body, "{\"version\":\"7\"}");
    // Both sides are 15 for this body: the count covers the body and leaves the headers out.
    EXPECT_EQ(seen.bytesReceived, seen.body.size());
    // The server sent X-Config-Version; the lower-case lookup shows that header names match
    // regardless of case.
    EXPECT_EQ(seen.Header("x-config-version"), "7");
    EXPECT_EQ(seen.Header("Content-Type"), "application/json");
    EXPECT_EQ(request->Result().body, seen.body);
    // The handler is done by now, but the lock keeps to the rule that these fields are read under
    // the mutex.
    std::lock_guard lock(_mutex);
    EXPECT_EQ(_authorization, "Bearer test-token");
    EXPECT_EQ(_query, "dev-1");
}

// A 404 or 500 means the exchange itself worked, so it counts as completed and keeps its body for
// the caller to read.
TEST_F(HttpTest, ErrorStatusesAreCompletedResponses)
{
    struct Case
    {
        const char* path;
        int status;
        const char* body;
    };
    for (const Case& c : {Case{"/missing", 404, "no such config"}, Case{"/broken", 500, "oops"}})
    {
        // No callback is passed: the handle alone is enough to follow a request.
        auto request = net::Get(Url(c.path), {}, kPrompt);
        RunFramesUntilDone(request);
        ASSERT_TRUE(request->isDone) << c.path;
        EXPECT_TRUE(request->Result().Completed()) << c.path;
        EXPECT_EQ(request->Result().status, c.status);
        EXPECT_EQ(request->Result().body, c.body);
        EXPECT_EQ(request->Result().bytesReceived, std::string(c.body).size());
    }
}

TEST_F(HttpTest, SilentServerTimesOutNearItsBoundWhileFramesKeepRunning)
{
    bool called = false;
    const auto start = Clock::now();
    auto request = net::Get(Url("/silent"), {}, 600ms, [&](const HttpResponse&) { called = true; });
    // At about 2 ms a frame, 600 ms leave room for up to 300 frames, so the floor of 10 below
    // still holds on a slow machine.
    const int frames = RunFramesUntilDone(request);
    const auto elapsed = Clock::now() - start;
    ASSERT_TRUE(request->isDone);
    EXPECT_TRUE(called);
    EXPECT_EQ(request->Result().error, HttpError::Timeout);
    EXPECT_FALSE(request->Result().errorText.empty());
    EXPECT_FALSE(request->succeeded);
    // The clock was read before Get, so the measured time contains the whole bound and cannot fall
    // short of it unless the transfer gave up early.
    EXPECT_GE(elapsed, 600ms);
    // The server holds its answer for 20 s, so the error above already says the bound ended the wait; this
    // bound only catches a timeout many times too long, with room for a loaded or emulated machine.
    EXPECT_LT(elapsed, 10s);
    // A frame that waited on the request would make the whole wait one or two frames.
    EXPECT_GT(frames, 10) << "the frame loop never waited on the request";
}

TEST_F(HttpTest, TruncatedBodyIsAFailureWithoutBody)
{
    auto request = net::Get(Url("/truncated"), {}, kPrompt);
    RunFramesUntilDone(request);
    ASSERT_TRUE(request->isDone);
    EXPECT_EQ(request->Result().error, HttpError::Truncated);
    // The status line and headers arrived before the connection broke, so the status is known
    // although the request failed. The 100 bytes that did arrive are dropped.
    EXPECT_EQ(request->Result().status, 200);
    EXPECT_TRUE(request->Result().body.empty()) << "half a configuration must never be applied";
    EXPECT_FALSE(request->succeeded);
}

TEST_F(HttpTest, BodyOverTheCapFailsWithAndWithoutLength)
{
    for (const char* path : {"/big", "/big-chunked"})
    {
        HttpOptions options;
        options.timeout = kPrompt;
        // Both bodies exceed this: /big announces its 300000 bytes up front, while /big-chunked
        // shows its size only as it streams towards 400000.
        options.maxBodyBytes = 100000;
        auto request = net::Get(Url(path), {}, options);
        RunFramesUntilDone(request);
        ASSERT_TRUE(request->isDone) << path;
        EXPECT_EQ(request->Result().error, HttpError::TooLarge) << path;
        EXPECT_TRUE(request->Result().body.empty()) << path;
    }
    HttpOptions roomy;
    roomy.timeout = kPrompt;
    // The cap is inclusive: a body of exactly 300000 bytes passes a cap of 300000.
    roomy.maxBodyBytes = 300000;
    auto exact = net::Get(Url("/big"), {}, roomy);
    RunFramesUntilDone(exact);
    EXPECT_EQ(exact->Result().error, HttpError::None);
    EXPECT_EQ(exact->Result().body.size(), 300000u);
}

TEST_F(HttpTest, ConnectionFailuresAndRefusedRequestsCompleteOnALaterFrame)
{
    const int freePort = FreePort();

    LogCapture log;
    struct Case
    {
        std::string url;
        HttpHeaders headers;
        HttpError error;
    };
    // The first case fails on the network, the others are refused for what was asked. The last one
    // uses a URL that works elsewhere in these tests, so its error can come only from the line
    // break in the header value, which would start a second header.
    const Case cases[] = {
        {"http://127.0.0.1:" + std::to_string(freePort) + "/", {}, HttpError::Connect},
        {"file:///etc/passwd", {}, HttpError::BadUrl},
        {"ftp://127.0.0.1/x", {}, HttpError::BadUrl},
        {Url("/missing"), {{"X-Evil", "a\r\nInjected: 1"}}, HttpError::BadUrl},
    };
    for (const Case& c : cases)
    {
        bool called = false;
        auto request = net::Get(c.url, c.headers, kPrompt, [&](const HttpResponse&) { called = true; });
        // Even a refusal that needs no network is held back, so the caller has its handle before
        // the callback runs.
        EXPECT_FALSE(request->isDone) << c.url;
        RunFramesUntilDone(request);
        ASSERT_TRUE(request->isDone) << c.url;
        EXPECT_TRUE(called) << c.url;
        EXPECT_EQ(request->Result().error, c.error) << c.url;
        EXPECT_FALSE(request->Result().errorText.empty()) << c.url;
    }
    for (const auto& line : log.Lines())
    {
        EXPECT_EQ(line.message.find("Injected"), std::string::npos) << "header values are never logged";
    }
}

TEST_F(HttpTest, CancelAndShutdownEndTransfersQuicklyWithoutCallbacks)
{
    bool called = false;
    // Transfer bounds past the server's 20 s hold: a shutdown that waited for either would take that long.
    auto cancelled = net::Get(Url("/silent"), {}, 60000ms, [&](const HttpResponse&) { called = true; });
    auto inFlight = net::Get(Url("/silent"), {}, 60000ms, [&](const HttpResponse&) { called = true; });
    {
        // Both are in flight once the server holds them.
        std::unique_lock lock(_mutex);
        // Without this wait the cancel and the shutdown might hit requests that had not been sent
        // yet, and the test would prove less.
        ASSERT_TRUE(_arrived.wait_for(lock, kPatience, [this] { return _silentArrived == 2; }));
    }
    cancelled->Cancel();
    // Cancel takes effect inside the call, with no frame in between.
    EXPECT_TRUE(cancelled->isDone);
    EXPECT_EQ(cancelled->Result().error, HttpError::Cancelled);

    const auto start = Clock::now();
    net::Shutdown();
    // Far short of the 20 s hold and the 60 s bounds, with room for a loaded or emulated machine.
    EXPECT_LT(Clock::now() - start, 10s);
    // Gives a callback that was wrongly queued several frames to show itself before the check
    // below.
    for (int i = 0; i < 5; ++i)
    {
        MainThread::Drain();
    }
    EXPECT_FALSE(called);
    EXPECT_TRUE(inFlight->isDone);
    EXPECT_EQ(inFlight->Result().error, HttpError::Cancelled);
    EXPECT_EQ(net::InFlight(), 0u);

    // The client works again after a shutdown.
    auto again = net::Get(Url("/missing"), {}, kPrompt);
    RunFramesUntilDone(again);
    EXPECT_EQ(again->Result().status, 404);
}

// The returned handle is dropped at once, so the client itself must keep the request alive until
// its callback has run.
TEST_F(HttpTest, UnreferencedRequestStillCallsBack)
{
    int status = 0;
    net::Get(Url("/broken"), {}, kPrompt, [&](const HttpResponse& aResponse) { status = aResponse.status; });
    const auto end = Clock::now() + kPatience;
    // With no handle to ask, the status doubles as the done flag: it starts at 0 and the server
    // answers 500.
    while (status == 0 && Clock::now() < end)
    {
        MainThread::Drain();
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_EQ(status, 500);
}

} // namespace

namespace
{

// A fetched configuration is applied and cached: an https fetch must not be answered over plain http.
TEST(HttpRedirects, AnHttpsRequestIsRedirectedOnlyToHttps)
{
    using platform::net::RedirectProtocols;
    EXPECT_STREQ(RedirectProtocols("https://config.example/settings.json"), "https");
    // The scheme is compared without regard to case, so capitals do not loosen the rule.
    EXPECT_STREQ(RedirectProtocols("HTTPS://config.example/"), "https");
    // A plain http request may still be sent on to https.
    EXPECT_STREQ(RedirectProtocols("http://127.0.0.1:8080/a"), "http,https");
    // Starting with the letters "https" is not enough to count as an https URL.
    EXPECT_STREQ(RedirectProtocols("httpsx"), "http,https");
}

} // namespace
