#pragma once

// HTTP GET off the main thread (libcurl on worker threads).
//
// net::Get returns at once. The transfer runs on a worker; when it ends (response, transport error,
// time-out, body over the cap) the result is handed to the main thread through MainThread::Post: at the
// start of a later frame (never inside Get) Result() is filled, isDone becomes true, `completed` is raised
// and then the completion callback runs. The request is an AsyncOperation, so a routine can
// `co_await Wait::For(request)`; `succeeded` is Result().Completed(). The frame loop never waits on the
// network.
//
// The time-out bounds the whole transfer (connect, request, response), in milliseconds. Only http and
// https URLs are accepted; redirects are followed (at most 5). Response header names are lower-cased.
//
// Cancel() (or net::Shutdown(), which cancels everything in flight) ends a transfer within ~50 ms; a
// cancelled request is done at once (HttpError::Cancelled, `completed` raised) and its callback is never
// called.
// net::Shutdown() also joins the workers: call it once at exit, before the engine goes away.
//
// Thread: Get, Cancel, Result and the callback are main-thread; the worker touches nothing of the
// caller's. The callback must not call Shutdown.

#include "platform/core/AsyncOperation.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform
{

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

enum class HttpError
{
    None,      // a complete response arrived (any status)
    Timeout,   // the time-out passed first
    Connect,   // host not found, connection refused or reset before a response
    Truncated, // the connection closed before the announced body was complete
    TooLarge,  // the body passed the size cap
    BadUrl,    // malformed URL or a scheme other than http/https
    Cancelled, // Cancel() or Shutdown()
    Other,
};

struct HttpResponse
{
    int status = 0;       // HTTP status; 0 when no status line arrived
    std::string body;     // empty unless error is None
    HttpHeaders headers;  // response headers (names lower-case), in arrival order
    HttpError error = HttpError::None;
    std::string errorText; // the transport's message; empty when error is None
    std::size_t bytesReceived = 0; // body bytes received, also when the body was dropped

    // A complete response arrived (check status for success).
    bool Completed() const { return error == HttpError::None; }
    // The first header of that name (case-insensitive), or empty.
    std::string_view Header(std::string_view aName) const;
};

struct HttpOptions
{
    std::chrono::milliseconds timeout{5000};
    std::size_t maxBodyBytes = 8u << 20; // bodies above this fail with TooLarge
};

class HttpRequest : public AsyncOperation
{
public:
    using Callback = std::function<void(const HttpResponse&)>;

    bool IsDone() const { return isDone; }
    // The result; meaningful once isDone.
    const HttpResponse& Result() const { return _result; }
    const std::string& Url() const { return _url; }
    void Cancel();

    // Internal: the worker side.
    struct Shared;

    HttpRequest(std::string aUrl, Callback aCallback);
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

private:
    friend class HttpWorkers;
    std::string _url;
    Callback _callback;
    HttpResponse _result;
    std::shared_ptr<Shared> _shared;
};

using HttpRequestHandle = std::shared_ptr<HttpRequest>;

namespace net
{

// Starts a GET. aHeaders are sent as given ("Authorization", "Bearer ..." and so on; values are never
// logged). aOnComplete runs on the main thread once, unless the request is cancelled. Keeping the handle
// is optional: an unreferenced request still completes and calls back.
HttpRequestHandle Get(std::string aUrl, HttpHeaders aHeaders, std::chrono::milliseconds aTimeout,
                      HttpRequest::Callback aOnComplete = {});
HttpRequestHandle Get(std::string aUrl, HttpHeaders aHeaders, const HttpOptions& aOptions,
                      HttpRequest::Callback aOnComplete = {});

// Cancels every transfer in flight and waits for the workers. Later Gets work again.
void Shutdown();

// The schemes a request to aUrl may be redirected to (curl's list form): "https" for an https URL, so a
// secure fetch never continues in the clear; "http,https" otherwise.
const char* RedirectProtocols(std::string_view aUrl);
// Transfers whose result has not reached the main thread yet.
std::size_t InFlight();
// Transfers still running on a worker (no answer posted yet). A headless run with a manual clock waits for
// these at the end of a frame, so a network answer reaches the same frame on every run.
std::size_t Running();

} // namespace net
} // namespace platform
