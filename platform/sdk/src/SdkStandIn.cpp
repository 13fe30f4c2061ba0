#include "platform/sdk/SdkStandIn.h"

#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/PublisherPlugin.h"

#include "ServiceLog.h"
#include "platform/core/MainThread.h"
#include "platform/io/DataFolder.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <type_traits>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace platform
{
namespace
{

// A queue over one vector: items leave from the front and their places are used again at the back, so
// once the vector has grown to the most items held at once, adding allocates nothing. A place taken again
// still holds its old item, whose buffers the new one may reuse.
template <class T> class Ring
{
public:
    std::size_t Size() const { return _count; }
    bool Empty() const { return _count == 0; }
    T& operator[](std::size_t aIndex) { return _items[Wrap(_head + aIndex)]; }
    const T& operator[](std::size_t aIndex) const { return _items[Wrap(_head + aIndex)]; }
    const T& Front() const { return _items[_head]; }

    // The place of a new last item.
    T& Push()
    {
        if (_count == _items.size())
        {
            if (_head != 0)
            {
                std::rotate(_items.begin(), _items.begin() + static_cast<std::ptrdiff_t>(_head), _items.end());
                _head = 0;
            }
            _items.emplace_back();
            ++_count;
            return _items.back();
        }
        ++_count;
        return _items[Wrap(_head + _count - 1)];
    }
    void PopFront(std::size_t aCount = 1)
    {
        _head = _count == aCount ? 0 : Wrap(_head + aCount);
        _count -= aCount;
    }
    void Clear()
    {
        _head = 0;
        _count = 0;
    }
    // Gives back the places beyond the items held now.
    void Shrink()
    {
        std::rotate(_items.begin(), _items.begin() + static_cast<std::ptrdiff_t>(_head), _items.end());
        _head = 0;
        _items.resize(_count);
        _items.shrink_to_fit();
    }

private:
    std::size_t Wrap(std::size_t aAt) const { return aAt >= _items.size() ? aAt - _items.size() : aAt; }

    std::vector<T> _items;
    std::size_t _head = 0;
    std::size_t _count = 0;
};

// Records of one kind in call order, numbered from `first` on.
template <class T> struct Records
{
    std::uint64_t first = 0;
    Ring<T> ring;

    std::uint64_t End() const { return first + ring.Size(); }
    const T& At(std::uint64_t aNumber) const { return ring[static_cast<std::size_t>(aNumber - first)]; }
    void DropOldest(std::size_t aCount)
    {
        ring.PopFront(aCount);
        first += aCount;
    }
};

struct TextCall
{
    std::string call;
    SdkArgs args;
};

enum class CallKind : std::uint8_t
{
    Text,
    Analytics,
    Publisher,
    Attribution,
};

// One call: its place in the process-wide order, its SDK, and where its record is.
struct CallSlot
{
    std::uint64_t seq;
    std::uint64_t record; // number among the records of its kind
    std::uint32_t sdk;    // index into CallStore::sdkNames
    CallKind kind;
};

// Numbers of calls in the store, oldest first. Numbers the store no longer holds leave from the front when
// the list is next touched; `gone` counts every number that ever left, so a list of copies made from it
// knows how many of its own to drop.
struct CallNumbers
{
    Ring<std::uint64_t> numbers;
    std::uint64_t gone = 0;

    void DropBefore(std::uint64_t aFirst)
    {
        if (numbers.Empty() || numbers.Front() >= aFirst)
        {
            return;
        }
        std::size_t count = 0;
        while (count < numbers.Size() && numbers[count] < aFirst)
        {
            ++count;
        }
        numbers.PopFront(count);
        gone += count;
    }
    void Clear()
    {
        gone += numbers.Size();
        numbers.Clear();
    }
};

// Drops from aMade (copies of the first items of aList, the first of them made when aList had lost
// aMadeFrom numbers) those whose numbers have left the list since.
template <class T> void DropGone(std::vector<T>& aMade, std::uint64_t& aMadeFrom, const CallNumbers& aList)
{
    const auto gone = static_cast<std::size_t>(std::min<std::uint64_t>(aList.gone - aMadeFrom, aMade.size()));
    aMade.erase(aMade.begin(), aMade.begin() + static_cast<std::ptrdiff_t>(gone));
    aMadeFrom = aList.gone;
}

} // namespace

struct CallViews
{
    CallNumbers calls;
    CallNumbers kept;
    std::uint64_t madeFrom = 0; // calls.gone when SdkStandIn::_made[0] was calls' first
    std::uint64_t keptMadeFrom = 0;
};

namespace
{

// The SDK call-log file, kept open and written through a buffer (see the header).
struct CallFile
{
    static constexpr std::size_t kFlushAt = 16 * 1024;

    bool enabled = true;
    std::filesystem::path path;   // set by SdkCallLog::SetFile; empty: in the data folder
    int fd = -1;
    std::string openIn;           // the data folder the open file is in; empty when opened from `path`
    std::string failedIn;         // where opening failed last, not tried again until the place changes
    std::string buffer;
    bool errorLogged = false;
    std::string pendingError;     // logged once the store's lock is released
    bool exitHooked = false;
};

} // namespace

// Every call, recorded once. Slots are numbered from `first` on; the process-wide log lists those from
// logStart on, each stand-in its own by number. Slots older than all of these are dropped on a clear, and
// the oldest leaves whenever a new one would pass the capacity.
struct CallStore
{
    std::mutex mutex;
    std::uint64_t nextSeq = 1;
    std::vector<std::string> sdkNames;
    std::size_t capacity = SdkCallLog::kDefaultCapacity;
    std::uint64_t first = 0;
    Ring<CallSlot> slots;
    std::uint64_t logStart = 0;
    Records<TextCall> texts;
    Records<AnalyticsEvent> analytics;
    Records<PublisherEvent> publisher;
    Records<AttributionEvent> attribution;
    std::vector<const SdkStandIn*> standIns; // alive, each holding views
    CallFile file;

    std::uint64_t End() const { return first + slots.Size(); }
    const CallSlot& Slot(std::uint64_t aNumber) const { return slots[static_cast<std::size_t>(aNumber - first)]; }

    std::uint32_t SdkId(std::string_view aName)
    {
        std::lock_guard lock(mutex);
        for (std::size_t i = 0; i < sdkNames.size(); ++i)
        {
            if (sdkNames[i] == aName)
            {
                return static_cast<std::uint32_t>(i);
            }
        }
        sdkNames.emplace_back(aName);
        return static_cast<std::uint32_t>(sdkNames.size() - 1);
    }

    Records<TextCall>& Of(const TextCall*) { return texts; }
    Records<AnalyticsEvent>& Of(const AnalyticsEvent*) { return analytics; }
    Records<PublisherEvent>& Of(const PublisherEvent*) { return publisher; }
    Records<AttributionEvent>& Of(const AttributionEvent*) { return attribution; }
    static CallKind KindOf(const TextCall*) { return CallKind::Text; }
    static CallKind KindOf(const AnalyticsEvent*) { return CallKind::Analytics; }
    static CallKind KindOf(const PublisherEvent*) { return CallKind::Publisher; }
    static CallKind KindOf(const AttributionEvent*) { return CallKind::Attribution; }

    SdkCall Make(std::uint64_t aNumber) const;
    static std::string_view CallName(const CallStore& aStore, const CallSlot& aSlot);

    // Records one call of aOwner; with aKeep also among its kept records.
    template <class T> void Add(SdkStandIn& aOwner, T&& aRecord, bool aKeep);
    // Drops the aCount oldest slots and their records. Under the lock.
    void DropOldest(std::size_t aCount);
    // Drops the slots (and records) that no view needs any more. Under the lock.
    void DropUnused();

    // The file, under the lock. Errors wait in file.pendingError for LogFileError.
    void WriteLine(std::string_view aLine);
    void FlushFile();
    void CloseFile();
};

namespace
{

CallStore& Store()
{
    // Never destroyed: stand-ins held in statics leave it on their way out, and the exit hook flushes it.
    static CallStore* store = new CallStore;
    return *store;
}

void LogFileError(std::unique_lock<std::mutex>& aLock)
{
    if (Store().file.pendingError.empty())
    {
        return; // the lock goes with its scope
    }
    std::string error = std::exchange(Store().file.pendingError, {});
    aLock.unlock();
    if (!error.empty())
    {
        Log(LogLevel::Warning, "sdk", "cannot write the SDK call log: " + error);
    }
}

std::string IntegerText(std::int64_t aValue)
{
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, aValue);
    return std::string(text, result.ptr);
}

std::string DoubleText(const char* aFormat, double aValue)
{
    char text[32];
    const int length = std::snprintf(text, sizeof text, aFormat, aValue);
    return std::string(text, static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(sizeof text) - 1)));
}

std::string_view CallNameOf(const TextCall& aCall) { return aCall.call; }
std::string_view CallNameOf(const AnalyticsEvent&) { return "LogEvent"; }
std::string_view CallNameOf(const PublisherEvent&) { return "SendEvent"; }
std::string_view CallNameOf(const AttributionEvent&) { return "TrackEvent"; }

void ArgsOf(const TextCall& aCall, SdkArgs& aArgs) { aArgs = aCall.args; }

void ArgsOf(const AnalyticsEvent& aEvent, SdkArgs& aArgs)
{
    aArgs.reserve(aEvent.parameters.size() + 1);
    aArgs.emplace_back("name", aEvent.name);
    for (const auto& parameter : aEvent.parameters)
    {
        if (const auto* text = std::get_if<std::string>(&parameter.value))
        {
            aArgs.emplace_back(parameter.name, *text);
        }
        else if (const auto* integer = std::get_if<std::int64_t>(&parameter.value))
        {
            aArgs.emplace_back(parameter.name, IntegerText(*integer));
        }
        else
        {
            aArgs.emplace_back(parameter.name, DoubleText("%.9g", std::get<double>(parameter.value)));
        }
    }
}

void ArgsOf(const PublisherEvent& aEvent, SdkArgs& aArgs)
{
    aArgs = {{"eventName", aEvent.eventName},
             {"level", IntegerText(aEvent.level)},
             {"stage", IntegerText(aEvent.stage)},
             {"context", aEvent.context},
             {"appVersion", aEvent.appVersion},
             {"device", aEvent.device},
             {"deviceId", aEvent.deviceId},
             {"deviceIDFA", aEvent.deviceIdfa},
             {"deviceOS", aEvent.deviceOs},
             {"fps", aEvent.fps},
             {"source", aEvent.source},
             {"campaign", aEvent.campaign}};
}

void ArgsOf(const AttributionEvent& aEvent, SdkArgs& aArgs)
{
    aArgs.emplace_back("eventToken", aEvent.eventToken);
    if (aEvent.revenue)
    {
        aArgs.emplace_back("revenue", DoubleText("%.6g", *aEvent.revenue));
        aArgs.emplace_back("currency", aEvent.currency);
    }
    for (const auto& [key, value] : aEvent.callbackParameters)
    {
        aArgs.emplace_back("callback." + key, value);
    }
    for (const auto& [key, value] : aEvent.partnerParameters)
    {
        aArgs.emplace_back("partner." + key, value);
    }
}

template <class T> SdkCall MakeCall(std::uint64_t aSeq, const std::string& aSdk, const T& aRecord)
{
    SdkCall call;
    call.seq = aSeq;
    call.sdk = aSdk;
    call.call = CallNameOf(aRecord);
    ArgsOf(aRecord, call.args);
    return call;
}

std::string LineOf(const SdkCall& aCall)
{
    nlohmann::ordered_json line;
    line["seq"] = aCall.seq;
    line["sdk"] = aCall.sdk;
    line["call"] = aCall.call;
    nlohmann::ordered_json args = nlohmann::ordered_json::object();
    for (const auto& [name, value] : aCall.args)
    {
        args[name] = value;
    }
    line["args"] = std::move(args);
    // Replacement keeps a line valid JSON even when a game text holds broken UTF-8.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string ErrnoText(const char* aWhat, const std::filesystem::path& aPath, int aCode)
{
    return std::string(aWhat) + " " + aPath.string() + ": " + std::strerror(aCode);
}

void FlushBeforeFork() { SdkCallLog::Flush(); }
void FlushAtExit() { SdkCallLog::Flush(); }

} // namespace

std::string_view CallStore::CallName(const CallStore& aStore, const CallSlot& aSlot)
{
    switch (aSlot.kind)
    {
    case CallKind::Analytics:
        return "LogEvent";
    case CallKind::Publisher:
        return "SendEvent";
    case CallKind::Attribution:
        return "TrackEvent";
    case CallKind::Text:
        break;
    }
    return aStore.texts.At(aSlot.record).call;
}

SdkCall CallStore::Make(std::uint64_t aNumber) const
{
    const CallSlot& slot = Slot(aNumber);
    const std::string& sdk = sdkNames[slot.sdk];
    switch (slot.kind)
    {
    case CallKind::Text:
        return MakeCall(slot.seq, sdk, texts.At(slot.record));
    case CallKind::Analytics:
        return MakeCall(slot.seq, sdk, analytics.At(slot.record));
    case CallKind::Publisher:
        return MakeCall(slot.seq, sdk, publisher.At(slot.record));
    case CallKind::Attribution:
        break;
    }
    return MakeCall(slot.seq, sdk, attribution.At(slot.record));
}

template <class T> void CallStore::Add(SdkStandIn& aOwner, T&& aRecord, bool aKeep)
{
    static_assert(!std::is_reference_v<T>, "a record is handed over");
    const T* kind = nullptr;
    std::unique_lock lock(mutex);
    const std::uint64_t seq = nextSeq++;
    if (capacity == 0)
    {
        if (file.enabled)
        {
            WriteLine(LineOf(MakeCall(seq, sdkNames[aOwner._sdkId], aRecord)));
        }
        LogFileError(lock);
        return;
    }
    if (slots.Size() >= capacity)
    {
        DropOldest(slots.Size() - capacity + 1);
    }
    Records<T>& records = Of(kind);
    records.ring.Push() = std::move(aRecord);
    const std::uint64_t number = End();
    slots.Push() = {seq, records.End() - 1, aOwner._sdkId, KindOf(kind)};
    CallViews& views = *aOwner._views;
    views.calls.DropBefore(first);
    views.calls.numbers.Push() = number;
    if (aKeep)
    {
        views.kept.DropBefore(first);
        views.kept.numbers.Push() = number;
    }
    if (file.enabled)
    {
        WriteLine(LineOf(Make(number)));
    }
    LogFileError(lock);
}

void CallStore::DropOldest(std::size_t aCount)
{
    std::size_t byKind[4] = {};
    for (std::size_t i = 0; i < aCount; ++i)
    {
        ++byKind[static_cast<int>(slots[i].kind)];
    }
    const auto drop = [&](auto& aRecords, CallKind aKind)
    {
        if (const std::size_t count = byKind[static_cast<int>(aKind)]; count > 0)
        {
            aRecords.DropOldest(count);
        }
    };
    drop(texts, CallKind::Text);
    drop(analytics, CallKind::Analytics);
    drop(publisher, CallKind::Publisher);
    drop(attribution, CallKind::Attribution);
    slots.PopFront(aCount);
    first += aCount;
    logStart = std::max(logStart, first);
}

void CallStore::DropUnused()
{
    std::uint64_t needed = logStart;
    for (const SdkStandIn* standIn : standIns)
    {
        CallViews& views = *standIn->_views;
        views.calls.DropBefore(first);
        views.kept.DropBefore(first);
        if (!views.calls.numbers.Empty())
        {
            needed = std::min(needed, views.calls.numbers.Front());
        }
        if (!views.kept.numbers.Empty())
        {
            needed = std::min(needed, views.kept.numbers.Front());
        }
    }
    if (needed > first)
    {
        DropOldest(static_cast<std::size_t>(needed - first));
    }
}

void CallStore::WriteLine(std::string_view aLine)
{
    const std::string* folder = file.path.empty() ? &DataFolder::Path().native() : nullptr;
    const bool sameFile = file.fd >= 0 && (folder ? file.openIn == *folder : file.openIn.empty());
    if (!sameFile)
    {
        CloseFile();
        const std::filesystem::path target = file.path.empty() ? DataFolder::File("sdk-calls.jsonl") : file.path;
        if (file.failedIn == target.native())
        {
            return;
        }
        file.fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (file.fd < 0)
        {
            file.failedIn = target.native();
            if (!std::exchange(file.errorLogged, true))
            {
                file.pendingError = ErrnoText("cannot open", target, errno);
            }
            return;
        }
        file.failedIn.clear();
        file.openIn = folder ? *folder : std::string();
        if (!std::exchange(file.exitHooked, true))
        {
            std::atexit(FlushAtExit);
            ::pthread_atfork(FlushBeforeFork, nullptr, nullptr);
        }
    }
    file.buffer.append(aLine);
    file.buffer.push_back('\n');
    if (file.buffer.size() >= CallFile::kFlushAt)
    {
        FlushFile();
    }
}

void CallStore::FlushFile()
{
    std::size_t done = 0;
    while (file.fd >= 0 && done < file.buffer.size())
    {
        const ssize_t written = ::write(file.fd, file.buffer.data() + done, file.buffer.size() - done);
        if (written < 0 && errno == EINTR)
        {
            continue;
        }
        if (written <= 0)
        {
            if (!std::exchange(file.errorLogged, true))
            {
                const auto target = file.path.empty() ? DataFolder::File("sdk-calls.jsonl") : file.path;
                file.pendingError = ErrnoText("cannot append to", target, errno);
            }
            break;
        }
        done += static_cast<std::size_t>(written);
    }
    file.buffer.clear();
}

void CallStore::CloseFile()
{
    FlushFile();
    if (file.fd >= 0)
    {
        ::close(file.fd);
        file.fd = -1;
    }
    file.openIn.clear();
}

namespace
{

// Chain of MainThread posts: each drain moves the answer one frame closer.
void PostAfter(int aFrames, std::shared_ptr<bool> aAlive, std::shared_ptr<int> aPending, std::function<void()> aWork)
{
    MainThread::Post(
        [aFrames, alive = std::move(aAlive), pending = std::move(aPending), work = std::move(aWork)]() mutable
        {
            if (!*alive)
            {
                return;
            }
            if (aFrames > 1)
            {
                PostAfter(aFrames - 1, std::move(alive), std::move(pending), std::move(work));
                return;
            }
            --*pending;
            work();
        });
}

} // namespace

std::string_view SdkCall::Arg(std::string_view aName) const
{
    for (const auto& [name, value] : args)
    {
        if (name == aName)
        {
            return value;
        }
    }
    return {};
}

std::string RedactSecret(std::string_view aSecret)
{
    return "<secret: " + std::to_string(aSecret.size()) + " chars>";
}

std::string ReadSecret(std::string_view aEnvName, std::string_view aFromSettings)
{
    const std::string name(aEnvName);
    if (const char* value = std::getenv(name.c_str()); value && *value)
    {
        return value;
    }
    return std::string(aFromSettings);
}

std::vector<SdkCall> SdkCallLog::All()
{
    auto& store = Store();
    std::lock_guard lock(store.mutex);
    std::vector<SdkCall> calls;
    calls.reserve(static_cast<std::size_t>(store.End() - store.logStart));
    for (std::uint64_t number = store.logStart; number < store.End(); ++number)
    {
        calls.push_back(store.Make(number));
    }
    return calls;
}

void SdkCallLog::Clear()
{
    auto& store = Store();
    std::lock_guard lock(store.mutex);
    store.logStart = store.End();
    store.DropUnused();
}

void SdkCallLog::SetCapacity(std::size_t aCalls)
{
    auto& store = Store();
    std::lock_guard lock(store.mutex);
    store.capacity = aCalls;
    if (store.slots.Size() > aCalls)
    {
        store.DropOldest(store.slots.Size() - aCalls);
        store.DropUnused(); // the views let go of the numbers that left
        store.slots.Shrink();
        store.texts.ring.Shrink();
        store.analytics.ring.Shrink();
        store.publisher.ring.Shrink();
        store.attribution.ring.Shrink();
    }
}

std::size_t SdkCallLog::Capacity()
{
    auto& store = Store();
    std::lock_guard lock(store.mutex);
    return store.capacity;
}

void SdkCallLog::SetFileEnabled(bool aEnabled)
{
    auto& store = Store();
    std::unique_lock lock(store.mutex);
    store.file.enabled = aEnabled;
    if (!aEnabled)
    {
        store.CloseFile();
    }
    LogFileError(lock);
}

void SdkCallLog::SetFile(const std::filesystem::path& aPath)
{
    auto& store = Store();
    std::unique_lock lock(store.mutex);
    store.CloseFile();
    store.file.path = aPath;
    LogFileError(lock);
}

std::filesystem::path SdkCallLog::File()
{
    auto& store = Store();
    {
        std::lock_guard lock(store.mutex);
        if (!store.file.path.empty())
        {
            return store.file.path;
        }
    }
    return DataFolder::File("sdk-calls.jsonl");
}

void SdkCallLog::Flush()
{
    auto& store = Store();
    std::unique_lock lock(store.mutex);
    store.FlushFile();
    LogFileError(lock);
}

// ---------------------------------------------------------------- stand-ins

SdkStandIn::SdkStandIn(std::string aSdkName)
    : _sdkName(std::move(aSdkName)), _sdkId(Store().SdkId(_sdkName)), _views(std::make_unique<CallViews>()),
      _alive(std::make_shared<bool>(true)), _pending(std::make_shared<int>(0))
{
    auto& store = Store();
    std::lock_guard lock(store.mutex);
    store.standIns.push_back(this);
}

SdkStandIn::~SdkStandIn()
{
    *_alive = false;
    auto& store = Store();
    std::lock_guard lock(store.mutex);
    std::erase(store.standIns, this);
    store.DropUnused();
}

void SdkStandIn::SetScript(std::string_view aOperation, SdkScript aScript)
{
    _standing.insert_or_assign(std::string(aOperation), aScript);
}

void SdkStandIn::QueueScript(std::string_view aOperation, SdkScript aScript)
{
    auto it = _queued.find(aOperation);
    if (it == _queued.end())
    {
        it = _queued.emplace(std::string(aOperation), std::vector<SdkScript>{}).first;
    }
    it->second.push_back(aScript);
}

void SdkStandIn::ClearScripts()
{
    _standing.clear();
    _queued.clear();
}

SdkScript SdkStandIn::NextScript(std::string_view aOperation)
{
    if (auto it = _queued.find(aOperation); it != _queued.end() && !it->second.empty())
    {
        SdkScript script = it->second.front();
        it->second.erase(it->second.begin());
        return script;
    }
    if (auto it = _standing.find(aOperation); it != _standing.end())
    {
        return it->second;
    }
    return SdkScript::Now();
}

void SdkStandIn::SyncMade() const
{
    auto& store = Store();
    _views->calls.DropBefore(store.first);
    DropGone(_made, _views->madeFrom, _views->calls);
    const Ring<std::uint64_t>& numbers = _views->calls.numbers;
    _made.reserve(numbers.Size());
    while (_made.size() < numbers.Size())
    {
        _made.push_back(store.Make(numbers[_made.size()]));
    }
}

const std::vector<SdkCall>& SdkStandIn::Calls() const
{
    std::lock_guard lock(Store().mutex);
    SyncMade();
    return _made;
}

std::size_t SdkStandIn::CountCalls(std::string_view aCall) const
{
    auto& store = Store();
    std::lock_guard lock(store.mutex);
    _views->calls.DropBefore(store.first);
    const Ring<std::uint64_t>& numbers = _views->calls.numbers;
    std::size_t count = 0;
    for (std::size_t i = 0; i < numbers.Size(); ++i)
    {
        count += CallStore::CallName(store, store.Slot(numbers[i])) == aCall ? 1 : 0;
    }
    return count;
}

const SdkCall* SdkStandIn::LastCall(std::string_view aCall) const
{
    std::lock_guard lock(Store().mutex);
    SyncMade();
    for (auto it = _made.rbegin(); it != _made.rend(); ++it)
    {
        if (it->call == aCall)
        {
            return &*it;
        }
    }
    return nullptr;
}

void SdkStandIn::ClearCalls()
{
    auto& store = Store();
    std::lock_guard lock(store.mutex);
    _views->calls.Clear();
    _views->madeFrom = _views->calls.gone;
    _made.clear();
    store.DropUnused();
}

void SdkStandIn::Record(std::string_view aCall, SdkArgs aArgs)
{
    Store().Add(*this, TextCall{std::string(aCall), std::move(aArgs)}, false);
}

void SdkStandIn::RecordKept(AnalyticsEvent&& aEvent, bool aKeep) { Store().Add(*this, std::move(aEvent), aKeep); }
void SdkStandIn::RecordKept(PublisherEvent&& aEvent, bool aKeep) { Store().Add(*this, std::move(aEvent), aKeep); }
void SdkStandIn::RecordKept(AttributionEvent&& aEvent, bool aKeep) { Store().Add(*this, std::move(aEvent), aKeep); }

namespace
{
template <class T> void CopyKept(const CallStore& aStore, const Records<T>& aRecords, CallViews& aViews,
                                 std::vector<T>& aMade)
{
    aViews.kept.DropBefore(aStore.first);
    DropGone(aMade, aViews.keptMadeFrom, aViews.kept);
    const Ring<std::uint64_t>& numbers = aViews.kept.numbers;
    aMade.reserve(numbers.Size());
    while (aMade.size() < numbers.Size())
    {
        aMade.push_back(aRecords.At(aStore.Slot(numbers[aMade.size()]).record));
    }
}
} // namespace

void SdkStandIn::MakeKept(std::vector<AnalyticsEvent>& aMade) const
{
    auto& store = Store();
    std::lock_guard lock(store.mutex);
    CopyKept(store, store.analytics, *_views, aMade);
}

void SdkStandIn::MakeKept(std::vector<PublisherEvent>& aMade) const
{
    auto& store = Store();
    std::lock_guard lock(store.mutex);
    CopyKept(store, store.publisher, *_views, aMade);
}

void SdkStandIn::MakeKept(std::vector<AttributionEvent>& aMade) const
{
    auto& store = Store();
    std::lock_guard lock(store.mutex);
    CopyKept(store, store.attribution, *_views, aMade);
}

void SdkStandIn::Answer(const SdkScript& aScript, std::function<void()> aAnswer)
{
    if (aScript.timing == SdkTiming::Never)
    {
        return;
    }
    const int frames = aScript.timing == SdkTiming::Now ? 1 : std::max(1, aScript.frames);
    ++*_pending;
    PostAfter(frames, _alive, _pending, std::move(aAnswer));
}

} // namespace platform
