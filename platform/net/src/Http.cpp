/*
 * Runs each accepted GET on its own thread and brings the outcome back to the main thread. Get
 * checks the URL and headers, then HttpWorkers::Start moves everything the transfer needs into a
 * Transfer owned by the new thread. RunTransfer drives libcurl and fills the response, and the
 * worker posts it, so that Complete and Deliver finish the request on the main thread. The two
 * sides share only the atomic flags in Shared while a transfer runs. Finished threads are joined
 * at the next Start or in Shutdown.
 */
#include "platform/net/Http.h"

#include "ServiceLog.h"
#include "platform/core/MainThread.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <list>
#include <mutex>
#include <thread>

namespace platform
{

// The main thread sets cancelled and the worker polls it; the worker sets finished, and Reap and
// Running read it. Request, transfer and worker entry each hold a shared pointer, so the flags
// outlive whichever goes first.
struct HttpRequest::Shared
{
    std::atomic<bool> cancelled{false};
    std::atomic<bool> finished{false};
};

namespace
{

constexpr std::string_view kWhere = "net";

bool EqualsNoCase(std::string_view aLeft, std::string_view aRight)
{
    return aLeft.size() == aRight.size() &&
           std::equal(aLeft.begin(), aLeft.end(), aRight.begin(), [](char a, char b)
                      { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); });
}

// A CR or LF would end a header line early and start another, and a NUL would cut the text short
// where c_str() is handed to libcurl.
bool HasControlBreak(std::string_view aText)
{
    return aText.find_first_of("\r\n") != std::string_view::npos || aText.find('\0') != std::string_view::npos;
}

bool StartsWithNoCase(std::string_view aText, std::string_view aPrefix)
{
    return aText.size() >= aPrefix.size() && EqualsNoCase(aText.substr(0, aPrefix.size()), aPrefix);
}

// Belongs to one thread at a time: built by Start, used by the worker, then moved into the posted
// completion. That is why its fields need no lock.
struct Transfer
{
    std::shared_ptr<HttpRequest> request; // moved into the completion, never released on the worker
    std::shared_ptr<HttpRequest::Shared> shared;
    std::string url;
    HttpHeaders headers;
    HttpOptions options;
    HttpResponse response;
    bool overCap = false;
};

// libcurl treats a return value other than the byte count as a write error and stops. The cap is
// checked before appending, so the body never grows beyond it: with a cap of 100 and 90 bytes
// held, a chunk of 16 sets overCap, while bytesReceived still rises to 106.
size_t OnBody(char* aData, size_t aSize, size_t aCount, void* aContext)
{
    auto& transfer = *static_cast<Transfer*>(aContext);
    const size_t bytes = aSize * aCount;
    transfer.response.bytesReceived += bytes;
    if (transfer.response.body.size() + bytes > transfer.options.maxBodyBytes)
    {
        transfer.overCap = true;
        return 0; // aborts the transfer
    }
    transfer.response.body.append(aData, bytes);
    return bytes;
}

// Called once per header line; the data is not null-terminated, so the length counts.
// "Content-Type: text/html\r\n" is stored as "content-type" and "text/html". Lines without a name
// before a colon, such as the blank line that ends the headers, are skipped, but still return the
// full count because anything else would abort the transfer.
size_t OnHeader(char* aData, size_t aSize, size_t aCount, void* aContext)
{
    auto& transfer = *static_cast<Transfer*>(aContext);
    const size_t bytes = aSize * aCount;
    std::string_view line(aData, bytes);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
    {
        line.remove_suffix(1);
    }
    if (StartsWithNoCase(line, "HTTP/"))
    {
        // A new status line: a redirect or a 100-continue came first; keep only the last response's headers.
        transfer.response.headers.clear();
        return bytes;
    }
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0)
    {
        return bytes;
    }
    std::string name(line.substr(0, colon));
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
    {
        value.remove_prefix(1);
    }
    transfer.response.headers.emplace_back(std::move(name), std::string(value));
    return bytes;
}

// A non-zero result makes libcurl abort with CURLE_ABORTED_BY_CALLBACK.
int OnProgress(void* aContext, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<Transfer*>(aContext)->shared->cancelled.load() ? 1 : 0;
}

HttpError Classify(CURLcode aCode, const Transfer& aTransfer)
{
    // The flags come before the code. When OnBody stops a transfer, libcurl reports a write error,
    // which the switch would turn into Other.
    if (aTransfer.overCap || aCode == CURLE_FILESIZE_EXCEEDED)
    {
        return HttpError::TooLarge;
    }
    // A transfer that succeeded after the cancel flag was set still counts as cancelled.
    if (aTransfer.shared->cancelled.load())
    {
        return HttpError::Cancelled;
    }
    switch (aCode)
    {
    case CURLE_OK:
        return HttpError::None;
    case CURLE_OPERATION_TIMEDOUT:
        return HttpError::Timeout;
    case CURLE_PARTIAL_FILE:
        return HttpError::Truncated;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
        return HttpError::BadUrl;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
        return HttpError::Connect;
    case CURLE_ABORTED_BY_CALLBACK:
        return HttpError::Cancelled;
    default:
        return HttpError::Other;
    }
}

// Blocks its worker until the transfer ends or is cancelled and leaves the outcome in
// aTransfer.response. The body, header and progress callbacks run on this same thread, inside
// libcurl's calls, so they can write to aTransfer directly.
void RunTransfer(Transfer& aTransfer)
{
    CURL* easy = curl_easy_init();
    CURLM* multi = curl_multi_init();
    char errorText[CURL_ERROR_SIZE] = {};
    curl_slist* headerList = nullptr;
    for (const auto& [name, value] : aTransfer.headers)
    {
        // libcurl copies the string, so the temporary may go, but the list itself must live until
        // the easy handle is cleaned up.
        headerList = curl_slist_append(headerList, (name + ": " + value).c_str());
    }
    curl_easy_setopt(easy, CURLOPT_URL, aTransfer.url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList);
    // Keeps libcurl from using signals for time-outs, which would affect the whole process and not
    // just this thread.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // libcurl takes 0 as "no time-out", so zero and negative values are raised to 1 ms.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<long long>(1, aTransfer.options.timeout.count())));
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    // The URL carries values from outside (device ids); never let it reach file:// or other schemes, and
    // never let an https request be redirected to plain http.
    const char* redirects = net::RedirectProtocols(aTransfer.url);
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, redirects);
#else
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS,
                     static_cast<long>(std::string_view(redirects) == "https" ? CURLPROTO_HTTPS
                                                                               : (CURLPROTO_HTTP | CURLPROTO_HTTPS)));
#endif
#if LIBCURL_VERSION_NUM >= 0x075700
    // A transfer cancelled while its name still resolves must not make the clean-up wait for the resolver.
    curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
#endif
    // This stops a body whose announced length is over the cap before it is downloaded. OnBody
    // enforces the cap for bodies with no announced length.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(aTransfer.options.maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &aTransfer);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &aTransfer);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &aTransfer);
    // Progress reporting is off by default, and OnProgress would not be called without this.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);

    // A multi handle polled in short slices lets a cancel end even a silent connection quickly (the
    // progress callback alone may only run once a second when nothing arrives).
    curl_multi_add_handle(multi, easy);
    CURLcode result = CURLE_OK;
    int running = 1;
    while (running)
    {
        // Checked on every turn. The poll below waits at most 50 ms, which bounds how long a
        // cancel goes unnoticed on a silent connection.
        if (aTransfer.shared->cancelled.load())
        {
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        CURLMcode mc = curl_multi_perform(multi, &running);
        if (mc == CURLM_OK && running)
        {
            mc = curl_multi_poll(multi, nullptr, 0, 50, nullptr);
        }
        if (mc != CURLM_OK)
        {
            // Classify maps this code to Other; the text of the multi error goes into errorText,
            // since the easy handle has no message for it.
            result = CURLE_FAILED_INIT;
            std::snprintf(errorText, sizeof errorText, "%s", curl_multi_strerror(mc));
            break;
        }
    }
    // The multi interface reports a transfer's own result, time-outs included, through its message
    // queue and not through curl_multi_perform. A cancel leaves the loop with running still set
    // and keeps the code chosen there.
    if (!running)
    {
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued))
        {
            if (message->msg == CURLMSG_DONE)
            {
                result = message->data.result;
            }
        }
    }
    // Stays 0 when no status line arrived. It has to be read before the handle is cleaned up.
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    // The easy handle leaves the multi handle before either is destroyed, and the header list goes
    // last because the easy handle refers to it.
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    curl_multi_cleanup(multi);
    curl_slist_free_all(headerList);

    HttpResponse& response = aTransfer.response;
    response.status = static_cast<int>(status);
    response.error = Classify(result, aTransfer);
    // Only the body is dropped on failure; status, headers and bytesReceived keep what had
    // arrived, so a truncated reply can still show status 200.
    if (response.error != HttpError::None)
    {
        response.body.clear();
        switch (response.error)
        {
        case HttpError::TooLarge:
            response.errorText = "response body larger than " + std::to_string(aTransfer.options.maxBodyBytes) + " bytes";
            break;
        case HttpError::Cancelled:
            response.errorText = "cancelled";
            break;
        default:
            // libcurl's detailed message is preferred; the generic text for the code stands in
            // when the buffer was left empty.
            response.errorText = errorText[0] ? errorText : curl_easy_strerror(result);
            break;
        }
    }
}

} // namespace

// Owns the worker threads and the in-flight count. _mutex guards the thread list, whereas the
// count needs no lock because it changes only on the main thread.
class HttpWorkers
{
public:
    static HttpWorkers& Instance()
    {
        static HttpWorkers workers;
        return workers;
    }

    HttpWorkers()
    {
        // Workers post to the main-thread queue until they are joined here at exit: make sure that queue
        // is built first, so it is destroyed after us.
        (void)MainThread::Pending();
    }

    void Start(std::shared_ptr<HttpRequest> aRequest, HttpHeaders aHeaders, const HttpOptions& aOptions)
    {
        static std::once_flag curlInit;
        // The global set-up must be finished before a worker creates its first handle, so it runs
        // here, once, ahead of any thread.
        std::call_once(curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

        auto transfer = std::make_unique<Transfer>();
        // These reads of aRequest must precede the move at the end of this block, which leaves it
        // null.
        transfer->shared = aRequest->_shared;
        transfer->url = aRequest->_url;
        transfer->headers = std::move(aHeaders);
        transfer->options = aOptions;
        transfer->request = std::move(aRequest);

        std::lock_guard lock(_mutex);
        // Joins workers that ended since the last Start, so the list does not keep growing over a
        // long session.
        Reap();
        auto shared = transfer->shared;
        // The flags are copied out before the transfer is moved away. finished is set only after
        // Post, so a worker that Running no longer counts has already queued its result.
        _threads.push_back({shared, std::thread(
                                        [transfer = std::move(transfer)]() mutable
                                        {
                                            RunTransfer(*transfer);
                                            auto sharedState = transfer->shared;
                                            auto done = std::make_shared<Transfer>(std::move(*transfer));
                                            transfer.reset();
                                            MainThread::Post([done = std::move(done)]() { Complete(*done); });
                                            sharedState->finished = true;
                                        })});
        // Incrementing after the thread has started is fine: the matching decrement is in
        // Complete, which runs later on this same main thread.
        ++_inFlight;
    }

    // The list is taken over under the lock but joined outside it, so the mutex is not held during
    // the wait. All flags are set before the first join, which lets the workers wind down
    // together: four of them that each notice after 50 ms take about 50 ms, not 200.
    void Shutdown()
    {
        std::list<Worker> threads;
        {
            std::lock_guard lock(_mutex);
            threads.swap(_threads);
        }
        for (auto& worker : threads)
        {
            worker.shared->cancelled = true;
        }
        for (auto& worker : threads)
        {
            if (worker.thread.joinable())
            {
                worker.thread.join();
            }
        }
    }

    std::size_t InFlight() const { return _inFlight; }

    std::size_t Running()
    {
        std::lock_guard lock(_mutex);
        std::size_t running = 0;
        for (const auto& worker : _threads)
            running += worker.shared->finished ? 0 : 1;
        return running;
    }

    ~HttpWorkers() { Shutdown(); }

private:
    struct Worker
    {
        std::shared_ptr<HttpRequest::Shared> shared;
        std::thread thread;
    };

    // A request ended by Cancel() is still counted until its worker's result gets here, so
    // InFlight can exceed the number of requests not yet done.
    static void Complete(Transfer& aTransfer)
    {
        auto& workers = Instance();
        if (workers._inFlight > 0)
        {
            --workers._inFlight;
        }
        Deliver(std::move(aTransfer.request), std::move(aTransfer.response));
    }

public:
    // Main thread: fills the result, finishes the operation, calls back.
    static void Deliver(std::shared_ptr<HttpRequest> aRequest, HttpResponse aResponse)
    {
        if (!aRequest || aRequest->isDone)
        {
            return; // cancelled on the main thread already
        }
        // The result is stored before MarkDone, so code that reacts to completion can already read
        // Result().
        aRequest->_result = std::move(aResponse);
        // Reached when Shutdown set the flag and not Cancel(), which would have marked the request
        // done already. The callback is dropped uncalled here too.
        if (aRequest->_result.error == HttpError::Cancelled)
        {
            aRequest->_callback = nullptr;
            aRequest->MarkDone(false, aRequest->_result.errorText);
            return;
        }
        aRequest->MarkDone(aRequest->_result.Completed(), aRequest->_result.errorText);
        if (aRequest->_callback)
        {
            // Moved to a local so that it runs once and its captures are released when this
            // function returns, even if the caller keeps the handle.
            auto callback = std::move(aRequest->_callback);
            aRequest->_callback = nullptr;
            callback(aRequest->_result);
        }
    }

private:
    // The caller holds _mutex. The join is brief, because setting finished is the last statement a
    // worker executes.
    void Reap()
    {
        for (auto it = _threads.begin(); it != _threads.end();)
        {
            if (it->shared->finished.load())
            {
                it->thread.join();
                it = _threads.erase(it);
            }
            else
            {
                ++it;
            }
        }
    }

    std::mutex _mutex;
    std::list<Worker> _threads;
    std::size_t _inFlight = 0; // main thread only
};

// The view points into this response's own headers and is valid only while they stay unchanged. A
// missing header and one with an empty value look the same.
std::string_view HttpResponse::Header(std::string_view aName) const
{
    for (const auto& [name, value] : headers)
    {
        if (EqualsNoCase(name, aName))
        {
            return value;
        }
    }
    return {};
}

HttpRequest::HttpRequest(std::string aUrl, Callback aCallback)
    : _url(std::move(aUrl)), _callback(std::move(aCallback)), _shared(std::make_shared<Shared>())
{
}

HttpRequest::~HttpRequest() = default;

// Finishes the request at once without waiting for the worker. The worker sees the flag, ends and
// posts its result later, and Deliver discards that because isDone is set. After completion this
// changes nothing in the result.
void HttpRequest::Cancel()
{
    _shared->cancelled = true;
    if (isDone)
    {
        return;
    }
    _callback = nullptr;
    _result = HttpResponse{};
    _result.error = HttpError::Cancelled;
    _result.errorText = "cancelled";
    MarkDone(false, _result.errorText);
}

namespace net
{

HttpRequestHandle Get(std::string aUrl, HttpHeaders aHeaders, std::chrono::milliseconds aTimeout,
                      HttpRequest::Callback aOnComplete)
{
    HttpOptions options;
    // The size cap keeps its default of 8 << 20, that is 8388608 bytes.
    options.timeout = aTimeout;
    return Get(std::move(aUrl), std::move(aHeaders), options, std::move(aOnComplete));
}

HttpRequestHandle Get(std::string aUrl, HttpHeaders aHeaders, const HttpOptions& aOptions,
                      HttpRequest::Callback aOnComplete)
{
    auto request = std::make_shared<HttpRequest>(std::move(aUrl), std::move(aOnComplete));
    // Views the string inside the request, since aUrl has been moved from by now.
    const std::string_view url = request->Url();
    std::string refusal;
    if (!StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "https://"))
    {
        refusal = "only http and https URLs are allowed";
    }
    else if (HasControlBreak(url))
    {
        refusal = "URL holds a line break";
    }
    // One bad header refuses the whole request, and the error is BadUrl for that as well. A name
    // holding a line break is shown as "?" to keep the log entry on one line.
    for (const auto& [name, value] : aHeaders)
    {
        if (name.empty() || name.find(':') != std::string::npos || HasControlBreak(name) || HasControlBreak(value))
        {
            refusal = "malformed header \"" + (HasControlBreak(name) ? std::string("?") : name) + "\"";
        }
    }
    if (!refusal.empty())
    {
        // Refused requests still complete on a later frame, like any other failure.
        Log(LogLevel::Error, kWhere, "GET refused: " + refusal);
        HttpResponse response;
        response.error = HttpError::BadUrl;
        response.errorText = refusal;
        // The closure holds the request, so it completes even if the caller drops the handle. It
        // goes to Deliver and not Complete because Start never counted it in _inFlight.
        MainThread::Post([request, response = std::move(response)]() mutable
                         { HttpWorkers::Deliver(request, std::move(response)); });
        return request;
    }
    HttpWorkers::Instance().Start(request, std::move(aHeaders), aOptions);
    return request;
}

void Shutdown() { HttpWorkers::Instance().Shutdown(); }

const char* RedirectProtocols(std::string_view aUrl)
{
    constexpr std::string_view kSecure = "https://";
    const bool secure = aUrl.size() >= kSecure.size() &&
                        std::equal(kSecure.begin(), kSecure.end(), aUrl.begin(), [](char a, char b) {
                            return a == std::tolower(static_cast<unsigned char>(b));
                        });
    return secure ? "https" : "http,https";
}

std::size_t InFlight() { return HttpWorkers::Instance().InFlight(); }
std::size_t Running() { return HttpWorkers::Instance().Running(); }

} // namespace net
} // namespace platform
