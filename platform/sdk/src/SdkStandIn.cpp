#include "platform/sdk/SdkStandIn.h"

#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/PublisherPlugin.h"

#include "ServiceLog.h"
#include "platform/core/MainThread.h"
#include "platform/io/DataFolder.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <variant>

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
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
    [[gnu::always_inline]] T& Push()
    {
        if (_count == _items.size()) [[unlikely]]
        {
            return Grow();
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

    // Push once every place holds an item: the vector grows by one place (its own growth is geometric).
    [[gnu::noinline]] T& Grow()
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

    [[gnu::always_inline]] void DropBefore(std::uint64_t aFirst)
    {
        if (numbers.Empty() || numbers.Front() >= aFirst) [[likely]]
        {
            return;
        }
        DropOlder(aFirst);
    }
    [[gnu::noinline]] void DropOlder(std::uint64_t aFirst)
    {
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

// An argument's name, written as a prefix and a key ("callback." and the parameter's key) so that no text
// has to be made for it; both views stay valid while its line is written.
struct ArgName
{
    std::string_view prefix;
    std::string_view key;

    std::size_t Size() const { return prefix.size() + key.size(); }
    char At(std::size_t aIndex) const { return aIndex < prefix.size() ? prefix[aIndex] : key[aIndex - prefix.size()]; }
    bool operator==(const ArgName& aOther) const
    {
        if (Size() != aOther.Size())
        {
            return false;
        }
        for (std::size_t i = 0; i < Size(); ++i)
        {
            if (At(i) != aOther.At(i))
            {
                return false;
            }
        }
        return true;
    }
};

// The file's buffer: appending a byte or a few is a copy, no call, once it has grown to its largest.
class TextBuffer
{
public:
    std::size_t size() const { return _size; }
    const char* data() const { return _data.get(); }
    void clear() { _size = 0; }
    void resize(std::size_t aSize) { _size = aSize; } // only ever shortens
    void push_back(char aChar)
    {
        Room(1);
        _data[_size++] = aChar;
    }
    void pop_back() { --_size; }
    void append(const char* aData, std::size_t aSize)
    {
        Room(aSize);
        std::memcpy(_data.get() + _size, aData, aSize);
        _size += aSize;
    }
    void append(const char* aFirst, const char* aEnd) { append(aFirst, static_cast<std::size_t>(aEnd - aFirst)); }
    void append(std::string_view aText) { append(aText.data(), aText.size()); }
    template <std::size_t N> void append(const char (&aLiteral)[N]) { append(aLiteral, N - 1); }
    void erase(std::size_t aAt, std::size_t aCount)
    {
        std::memmove(_data.get() + aAt, _data.get() + aAt + aCount, _size - aAt - aCount);
        _size -= aCount;
    }
    // Room for aMore bytes at the end, written directly; Commit(end) then takes up to the end written.
    char* Room(std::size_t aMore)
    {
        if (_size + aMore > _capacity) [[unlikely]]
        {
            Grow(aMore);
        }
        return _data.get() + _size;
    }
    void Commit(const char* aEnd) { _size = static_cast<std::size_t>(aEnd - _data.get()); }

private:
    [[gnu::noinline]] void Grow(std::size_t aMore)
    {
        const std::size_t capacity = std::max(_size + aMore, 2 * _capacity + 4096);
        auto data = std::make_unique<char[]>(capacity);
        if (_size > 0)
        {
            std::memcpy(data.get(), _data.get(), _size);
        }
        _data = std::move(data);
        _capacity = capacity;
    }

    std::unique_ptr<char[]> _data;
    std::size_t _size = 0;
    std::size_t _capacity = 0;
};

// The SDK call-log file, kept open and written through a buffer (see the header).
struct CallFile
{
    static constexpr std::size_t kFlushAt = 64 * 1024;

    bool enabled = true;
    std::filesystem::path path;   // set by SdkCallLog::SetFile; empty: in the data folder
    int fd = -1;
    std::string openIn;           // the data folder the open file is in; empty when opened from `path`
    std::string failedIn;         // where opening failed last, not tried again until the place changes
    TextBuffer buffer;
    bool errorLogged = false;
    std::string pendingError;     // logged once the store's lock is released
    std::vector<ArgName> names;   // the line writer's argument names, kept for their memory
};

} // namespace

// A call waiting for the call-log writer: recorded, numbered in the process-wide order, not yet in the
// store's views nor written to the file.
struct PendingCall
{
    template <class T>
    PendingCall(std::uint64_t aSeq, std::uint32_t aSdk, bool aKeep, CallViews* aViews, T&& aRecord)
        : seq(aSeq), sdk(aSdk), keep(aKeep), views(aViews), record(std::in_place_type<T>, std::move(aRecord))
    {
    }

    std::uint64_t seq;
    std::uint32_t sdk;
    bool keep;
    CallViews* views; // its stand-in's; a stand-in takes its pending calls in before it goes
    std::variant<TextCall, AnalyticsEvent, PublisherEvent, AttributionEvent> record;
};

// What the recording threads share with the call-log writer, under its own short lock: the calls not yet
// taken in, and the writer thread's state.
struct CallQueue
{
    // The writer is woken once this many calls wait, so a call costs no wake-up of its own.
    static constexpr std::size_t kWakeAt = 256;
    // A caller that finds this many waiting (the writer cannot keep up) takes them in itself.
    static constexpr std::size_t kMostWaiting = 16 * 1024;

    enum class Writer : std::uint8_t
    {
        None,    // started on the first wake-up
        Running,
        Stopped, // at exit: callers take their calls in themselves
    };

    std::mutex mutex;
    std::condition_variable wake;
    std::uint64_t nextSeq = 1;
    std::vector<PendingCall> calls;
    // Batches taken in, each for a calling thread to free (tFreeing), and emptied lists kept for their room.
    std::vector<std::vector<PendingCall>> done;
    std::vector<std::vector<PendingCall>> spare;
    Writer writer = Writer::None;
    bool writerWaiting = false;
    bool stop = false;
    std::unique_ptr<std::thread> thread;
    bool hooked = false;
    // Whether the file follows the data folder, and the folder its lines go to now. `folder` is written
    // under both locks, so either lock is enough to read it.
    std::atomic<bool> followFolder{true};
    // Whether calls go through the writer: only while the file is written. Without it, a call is placed in
    // the store by its caller: handing it to another thread would cost more than placing it.
    std::atomic<bool> viaWriter{true};
    std::string folder;
};

namespace
{
// Calls taken in whose records this thread frees, one with each call it makes: memory goes back to the
// thread that allocated it (another thread's frees would leave the caller's allocator to its slow path).
thread_local std::vector<PendingCall> tFreeing;

// Takes a lock held only for a few instructions at a time without sleeping on it: a sleeper would cost
// the holder a wake-up call when it lets go.
std::unique_lock<std::mutex> LockBriefly(std::mutex& aMutex)
{
    while (!aMutex.try_lock())
    {
        std::this_thread::yield();
    }
    return std::unique_lock(aMutex, std::adopt_lock);
}
} // namespace

// Every call, recorded once. Slots are numbered from `first` on; the process-wide log lists those from
// logStart on, each stand-in its own by number. Slots older than all of these are dropped on a clear, and
// the oldest leaves whenever a new one would pass the capacity. A call joins the slots and the file when
// the writer (or a reader, first) takes the waiting calls in, under `mutex`.
struct CallStore
{
    std::mutex mutex;
    std::vector<std::string> sdkNames;
    // By SDK and kind of call, the JSON text of its lines' heads (none for text calls, whose names vary).
    std::vector<std::array<std::string, 4>> lineHeads;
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
    CallQueue queue;
    std::vector<PendingCall> batch; // the calls being taken in; swapped with queue.calls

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

    // Records one call of aOwner; with aKeep also among its kept records. Any thread, neither lock held.
    template <class T> void Add(SdkStandIn& aOwner, T&& aRecord, bool aKeep);
    // The data folder changed to aFolder: takes the waiting calls in (their lines go to the old folder's
    // file) and sends the next ones to the new folder. Neither lock held.
    void FollowFolder(const std::string& aFolder);
    // Takes every waiting call in, in order. Under `mutex`.
    void TakeIn();
    // One batch of them; false when none waited. Under `mutex`.
    bool TakeInBatch();
    template <class T> void Settle(const PendingCall& aCall, const T& aRecord);
    // Adds one call to the store (and its line to the file). Under `mutex`.
    template <class R> void Place(std::uint64_t aSeq, std::uint32_t aSdk, bool aKeep, CallViews& aViews, R&& aRecord);
    // Records a call straight into the store, on the calling thread (the file is off).
    template <class T> void AddDirect(SdkStandIn& aOwner, T&& aRecord, bool aKeep);
    // Drops the aCount oldest slots and their records. Under the lock.
    void DropOldest(std::size_t aCount);
    // Drops the slots (and records) that no view needs any more. Under the lock.
    void DropUnused();

    // The writer thread. StopWriter waits for it to end (neither lock held); aForGood: none starts again.
    void StartWriter(); // under queue.mutex
    void WriterLoop();
    void StopWriter(bool aForGood);

    // The file, under the lock. Errors wait in file.pendingError for LogFileError.
    TextBuffer* FileBuffer(); // null when the file cannot be written
    template <class T> void WriteLine(std::uint64_t aSeq, std::uint32_t aSdk, const T& aRecord);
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

void LogFileErrorNow(std::unique_lock<std::mutex>& aLock);

[[gnu::always_inline]] inline void LogFileError(std::unique_lock<std::mutex>& aLock)
{
    if (!Store().file.pendingError.empty()) [[unlikely]]
    {
        LogFileErrorNow(aLock);
    }
    // else the lock goes with its scope
}

[[gnu::noinline]] void LogFileErrorNow(std::unique_lock<std::mutex>& aLock)
{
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

// Writes one line of the call-log file straight from a record, as LineOf would from the call: the same
// bytes, without building the call's texts or a JSON document. Each text is checked and copied 8 bytes at a
// time into room taken once for it; the fixed parts of a line (its keys, its punctuation) are copied as
// they are. A text with a byte outside ASCII goes through the JSON library (its UTF-8 check and
// replacement); a line whose argument names repeat is made by LineOf, which keeps the last value of a name
// in its first place. (Two names that differ only in broken UTF-8 are both written; the file stays valid
// JSON lines.)
class LineWriter
{
public:
    // aHead: the line's text after its number up to its first argument, `,"sdk":"...","call":"...","args":{`.
    LineWriter(TextBuffer& aOut, std::vector<ArgName>& aNames, std::uint64_t aSeq, std::string_view aHead)
        : _out(aOut), _start(aOut.size()), _names(aNames)
    {
        Start(aSeq);
        _out.append(aHead);
    }
    LineWriter(TextBuffer& aOut, std::vector<ArgName>& aNames, std::uint64_t aSeq, std::string_view aSdk,
               std::string_view aCall)
        : _out(aOut), _start(aOut.size()), _names(aNames)
    {
        Start(aSeq);
        AppendHead(_out, aSdk, aCall);
    }

    // `,"sdk":"...","call":"...","args":{`, as the library writes it.
    static void AppendHead(TextBuffer& aOut, std::string_view aSdk, std::string_view aCall)
    {
        aOut.append(",\"sdk\":");
        Text(aOut, aSdk);
        aOut.append(",\"call\":");
        Text(aOut, aCall);
        aOut.append(",\"args\":{");
    }

    void Arg(ArgName aName, std::string_view aValue)
    {
        Name(aName);
        Text(_out, aValue);
    }
    void Arg(ArgName aName, std::int64_t aValue)
    {
        Name(aName);
        Quoted(aValue);
    }
    void Arg(ArgName aName, const char* aFormat, double aValue)
    {
        char text[32];
        const int length = std::snprintf(text, sizeof text, aFormat, aValue);
        Arg(aName, std::string_view(text, static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(sizeof text) - 1))));
    }
    // An argument whose name never repeats in its line: aKey is its JSON text with the comma before it
    // (the first argument's has none) and the colon after it, e.g. `,"level":`.
    void Fixed(std::string_view aKey, std::string_view aValue)
    {
        _out.append(aKey);
        Text(_out, aValue);
    }
    void Fixed(std::string_view aKey, std::int64_t aValue)
    {
        _out.append(aKey);
        Quoted(aValue);
    }
    // False when a name repeated (nothing is left written): the caller makes the line another way.
    bool Finish()
    {
        if (_repeated)
        {
            _out.resize(_start);
            return false;
        }
        _out.append("}}");
        return true;
    }

    // Appends aText as a JSON string, as the library writes it.
    static void Text(TextBuffer& aOut, std::string_view aText)
    {
        const std::size_t size = aText.size();
        const char* const data = aText.data();
        // Room for the quotes and the plain copy, which writes whole words.
        char* const first = aOut.Room(size + 2 + 8);
        char* at = first;
        *at++ = '"';
        std::size_t i = 0;
        for (; i + 8 <= size; i += 8)
        {
            std::uint64_t word;
            std::memcpy(&word, data + i, sizeof word);
            if (Special(word)) [[unlikely]]
            {
                return Escaped(aOut, first, aText);
            }
            std::memcpy(at, &word, sizeof word);
            at += 8;
        }
        if (i < size)
        {
            // The last few bytes: the text's last word, over bytes already checked and written, or for a
            // short text its bytes padded with plain ones to a word.
            std::uint64_t word = 0x2020202020202020ull;
            const std::size_t rest = size - i;
            char* const end = at + rest;
            if (size >= 8)
            {
                std::memcpy(&word, data + size - 8, sizeof word);
                at = end - 8;
            }
            else
            {
                auto* const bytes = reinterpret_cast<unsigned char*>(&word);
                std::size_t from = 0;
                if (rest & 4)
                {
                    std::memcpy(bytes, data, 4);
                    from = 4;
                }
                if (rest & 2)
                {
                    std::memcpy(bytes + from, data + from, 2);
                    from += 2;
                }
                if (rest & 1)
                {
                    bytes[from] = static_cast<unsigned char>(data[from]);
                }
            }
            if (Special(word)) [[unlikely]]
            {
                return Escaped(aOut, first, aText);
            }
            std::memcpy(at, &word, sizeof word);
            at = end;
        }
        *at++ = '"';
        aOut.Commit(at);
    }

private:
    void Start(std::uint64_t aSeq)
    {
        _names.clear();
        _out.append("{\"seq\":");
        Number(aSeq);
    }
    template <class N> void Number(N aValue)
    {
        char* const at = _out.Room(24);
        _out.Commit(std::to_chars(at, at + 24, aValue).ptr);
    }
    void Quoted(std::int64_t aValue)
    {
        char* at = _out.Room(26);
        *at++ = '"';
        at = std::to_chars(at, at + 24, aValue).ptr;
        *at++ = '"';
        _out.Commit(at);
    }

    void Name(ArgName aName)
    {
        for (const ArgName& earlier : _names)
        {
            if (earlier == aName) [[unlikely]]
            {
                _repeated = true;
            }
        }
        if (!_names.empty())
        {
            _out.push_back(',');
        }
        _names.push_back(aName);
        if (aName.prefix.empty())
        {
            Text(_out, aName.key);
        }
        else
        {
            // Prefixes are plain ASCII: the key is escaped with them by writing it after the prefix's
            // quote is taken back.
            Text(_out, aName.prefix);
            _out.pop_back();
            const std::size_t keyAt = _out.size();
            Text(_out, aName.key);
            _out.erase(keyAt, 1);
        }
        _out.push_back(':');
    }

    // Whether any of the 8 bytes of aWord needs more than copying: below 0x20, a quote, a backslash, or
    // outside ASCII.
    static bool Special(std::uint64_t aWord)
    {
        constexpr std::uint64_t kOnes = 0x0101010101010101ull;
        constexpr std::uint64_t kHigh = 0x8080808080808080ull;
        const auto zeroIn = [](std::uint64_t aValue) { return (aValue - kOnes) & ~aValue & kHigh; };
        return ((aWord | (aWord - 0x20 * kOnes) | zeroIn(aWord ^ ('"' * kOnes)) | zeroIn(aWord ^ ('\\' * kOnes))) &
                kHigh) != 0;
    }

    // aText from its opening quote at aFirst on, where it holds a byte to escape or one outside ASCII.
    [[gnu::noinline]] static void Escaped(TextBuffer& aOut, const char* aFirst, std::string_view aText)
    {
        aOut.resize(static_cast<std::size_t>(aFirst - aOut.data()));
        const std::size_t start = aOut.size();
        aOut.push_back('"');
        const char* const data = aText.data();
        std::size_t plain = 0; // the start of the bytes not written yet
        for (std::size_t i = 0; i < aText.size();)
        {
            const auto c = static_cast<unsigned char>(data[i]);
            if (c >= 0x20 && c != '"' && c != '\\' && c < 0x80)
            {
                ++i;
                continue;
            }
            if (c >= 0x80)
            {
                aOut.resize(start);
                aOut.append(nlohmann::json(std::string(aText)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
                return;
            }
            aOut.append(data + plain, i - plain);
            plain = ++i;
            switch (c)
            {
            case '"':
                aOut.append("\\\"");
                break;
            case '\\':
                aOut.append("\\\\");
                break;
            case '\b':
                aOut.append("\\b");
                break;
            case '\t':
                aOut.append("\\t");
                break;
            case '\n':
                aOut.append("\\n");
                break;
            case '\f':
                aOut.append("\\f");
                break;
            case '\r':
                aOut.append("\\r");
                break;
            default:
            {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                aOut.append(escaped, 6);
                break;
            }
            }
        }
        aOut.append(data + plain, aText.size() - plain);
        aOut.push_back('"');
    }

    TextBuffer& _out;
    std::size_t _start;
    std::vector<ArgName>& _names;
    bool _repeated = false;
};

// The head of the lines of one SDK's calls of one kind.
std::string LineHead(std::string_view aSdk, std::string_view aCall)
{
    TextBuffer head;
    LineWriter::AppendHead(head, aSdk, aCall);
    return std::string(head.data(), head.size());
}

void AppendLine(TextBuffer& aOut, std::uint64_t aSeq, const std::string& aSdk, std::string_view,
                const TextCall& aCall, std::vector<ArgName>& aNames)
{
    // A text call's name varies, so its head is made here.
    LineWriter line(aOut, aNames, aSeq, aSdk, aCall.call);
    for (const auto& [name, value] : aCall.args)
    {
        line.Arg({{}, name}, value);
    }
    if (!line.Finish())
    {
        aOut.append(LineOf(MakeCall(aSeq, aSdk, aCall)));
    }
}

void AppendLine(TextBuffer& aOut, std::uint64_t aSeq, const std::string& aSdk, std::string_view aHead,
                const AnalyticsEvent& aEvent, std::vector<ArgName>& aNames)
{
    LineWriter line(aOut, aNames, aSeq, aHead);
    line.Arg({{}, "name"}, aEvent.name);
    for (const auto& parameter : aEvent.parameters)
    {
        if (const auto* text = std::get_if<std::string>(&parameter.value))
        {
            line.Arg({{}, parameter.name}, *text);
        }
        else if (const auto* integer = std::get_if<std::int64_t>(&parameter.value))
        {
            line.Arg({{}, parameter.name}, *integer);
        }
        else
        {
            line.Arg({{}, parameter.name}, "%.9g", std::get<double>(parameter.value));
        }
    }
    if (!line.Finish())
    {
        aOut.append(LineOf(MakeCall(aSeq, aSdk, aEvent)));
    }
}

void AppendLine(TextBuffer& aOut, std::uint64_t aSeq, const std::string&, std::string_view aHead,
                const PublisherEvent& aEvent, std::vector<ArgName>& aNames)
{
    // Its names are fixed and never repeat.
    LineWriter line(aOut, aNames, aSeq, aHead);
    line.Fixed("\"eventName\":", aEvent.eventName);
    line.Fixed(",\"level\":", std::int64_t{aEvent.level});
    line.Fixed(",\"stage\":", std::int64_t{aEvent.stage});
    line.Fixed(",\"context\":", aEvent.context);
    line.Fixed(",\"appVersion\":", aEvent.appVersion);
    line.Fixed(",\"device\":", aEvent.device);
    line.Fixed(",\"deviceId\":", aEvent.deviceId);
    line.Fixed(",\"deviceIDFA\":", aEvent.deviceIdfa);
    line.Fixed(",\"deviceOS\":", aEvent.deviceOs);
    line.Fixed(",\"fps\":", aEvent.fps);
    line.Fixed(",\"source\":", aEvent.source);
    line.Fixed(",\"campaign\":", aEvent.campaign);
    line.Finish();
}

void AppendLine(TextBuffer& aOut, std::uint64_t aSeq, const std::string& aSdk, std::string_view aHead,
                const AttributionEvent& aEvent, std::vector<ArgName>& aNames)
{
    LineWriter line(aOut, aNames, aSeq, aHead);
    line.Arg({{}, "eventToken"}, aEvent.eventToken);
    if (aEvent.revenue)
    {
        line.Arg({{}, "revenue"}, "%.6g", *aEvent.revenue);
        line.Arg({{}, "currency"}, aEvent.currency);
    }
    for (const auto& [key, value] : aEvent.callbackParameters)
    {
        line.Arg({"callback.", key}, value);
    }
    for (const auto& [key, value] : aEvent.partnerParameters)
    {
        line.Arg({"partner.", key}, value);
    }
    if (!line.Finish())
    {
        aOut.append(LineOf(MakeCall(aSeq, aSdk, aEvent)));
    }
}

std::string ErrnoText(const char* aWhat, const std::filesystem::path& aPath, int aCode)
{
    return std::string(aWhat) + " " + aPath.string() + ": " + std::strerror(aCode);
}

// Before a fork the writer ends and every call goes out, so the child starts with nothing owed and its
// own writer, made when it needs one.
void BeforeFork()
{
    Store().StopWriter(false);
    SdkCallLog::Flush();
}
void InForkedChild()
{
    CallQueue& queue = Store().queue;
    (void)queue.thread.release(); // a parent's thread, if one started meanwhile: not the child's to join
    queue.writer = CallQueue::Writer::None;
    queue.writerWaiting = false;
    queue.stop = false;
}
void AtExit()
{
    Store().StopWriter(true);
    SdkCallLog::Flush();
}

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
    if (!queue.viaWriter.load(std::memory_order_relaxed))
    {
        AddDirect(aOwner, std::move(aRecord), aKeep);
        return;
    }
    const std::string* folder =
        queue.followFolder.load(std::memory_order_relaxed) ? &DataFolder::Path().native() : nullptr;
    std::unique_lock lock(queue.mutex);
    if (folder && *folder != queue.folder) [[unlikely]]
    {
        lock.unlock();
        FollowFolder(*folder);
        lock.lock();
    }
    if (!queue.hooked) [[unlikely]]
    {
        queue.hooked = true;
        std::atexit(AtExit);
        ::pthread_atfork(BeforeFork, nullptr, InForkedChild);
    }
    queue.calls.emplace_back(queue.nextSeq++, aOwner._sdkId, aKeep, aOwner._views.get(), std::move(aRecord));
    if (tFreeing.empty() && !queue.done.empty())
    {
        queue.spare.push_back(std::move(tFreeing));
        tFreeing = std::move(queue.done.back());
        queue.done.pop_back();
    }
    const std::size_t waiting = queue.calls.size();
    bool takeIn = false;
    bool wake = false;
    if (waiting >= CallQueue::kWakeAt) [[unlikely]]
    {
        if (waiting >= CallQueue::kMostWaiting || queue.writer == CallQueue::Writer::Stopped)
        {
            takeIn = true;
        }
        else if (queue.writer == CallQueue::Writer::None)
        {
            StartWriter();
            takeIn = queue.writer != CallQueue::Writer::Running;
        }
        else if (queue.writerWaiting)
        {
            queue.writerWaiting = false;
            wake = true;
        }
    }
    lock.unlock();
    if (wake)
    {
        queue.wake.notify_one(); // after the unlock, so that the writer does not wake into a held lock
    }
    // One freed for one made: the allocator's per-thread cache stays balanced.
    if (!tFreeing.empty())
    {
        if (auto* event = std::get_if<AnalyticsEvent>(&tFreeing.back().record))
        {
            KeepParameterRoom(event->parameters);
        }
        tFreeing.pop_back();
    }
    if (!takeIn) [[likely]]
    {
        return;
    }
    std::unique_lock store(mutex);
    TakeIn();
    LogFileError(store);
}

template <class T> void CallStore::AddDirect(SdkStandIn& aOwner, T&& aRecord, bool aKeep)
{
    std::unique_lock lock(mutex);
    std::uint64_t seq = 0;
    for (;;)
    {
        {
            const auto queued = LockBriefly(queue.mutex);
            if (queue.calls.empty()) [[likely]]
            {
                seq = queue.nextSeq++;
                break;
            }
        }
        TakeIn(); // calls handed over before the file went off come first
    }
    // The place's old record is freed here, by the thread that made the new one.
    Place(seq, aOwner._sdkId, aKeep, *aOwner._views, std::move(aRecord));
    LogFileError(lock);
}

void CallStore::FollowFolder(const std::string& aFolder)
{
    std::unique_lock lock(mutex);
    TakeIn();
    CloseFile();
    {
        std::lock_guard queued(queue.mutex);
        queue.folder = aFolder;
    }
    LogFileError(lock);
}

bool CallStore::TakeInBatch()
{
    {
        const auto lock = LockBriefly(queue.mutex);
        if (queue.calls.empty())
        {
            return false;
        }
        std::swap(queue.calls, batch);
    }
    for (const PendingCall& call : batch)
    {
        std::visit([&](const auto& aRecord) { Settle(call, aRecord); }, call.record);
    }
    const auto lock = LockBriefly(queue.mutex);
    queue.done.push_back(std::move(batch));
    batch.clear();
    if (!queue.spare.empty())
    {
        batch = std::move(queue.spare.back());
        queue.spare.pop_back();
    }
    return true;
}

void CallStore::TakeIn()
{
    while (TakeInBatch())
    {
    }
}

template <class T> void CallStore::Settle(const PendingCall& aCall, const T& aRecord)
{
    // A copy into the place's old record reuses its texts' memory: the store's records are the writer's own.
    Place(aCall.seq, aCall.sdk, aCall.keep, *aCall.views, aRecord);
}

template <class R>
void CallStore::Place(std::uint64_t aSeq, std::uint32_t aSdk, bool aKeep, CallViews& aViews, R&& aRecord)
{
    using T = std::remove_cvref_t<R>;
    const T* kind = nullptr;
    if (file.enabled)
    {
        WriteLine(aSeq, aSdk, aRecord);
    }
    if (capacity == 0)
    {
        return;
    }
    if (slots.Size() >= capacity)
    {
        DropOldest(slots.Size() - capacity + 1);
    }
    Records<T>& records = Of(kind);
    T& place = records.ring.Push();
    if constexpr (std::is_same_v<T, AnalyticsEvent> && !std::is_lvalue_reference_v<R>)
    {
        // The old record's list room goes to the next list built on this thread (the caller's).
        KeepParameterRoom(place.parameters);
    }
    place = std::forward<R>(aRecord);
    const std::uint64_t number = End();
    slots.Push() = {aSeq, records.End() - 1, aSdk, KindOf(kind)};
    aViews.calls.DropBefore(first);
    aViews.calls.numbers.Push() = number;
    if (aKeep)
    {
        aViews.kept.DropBefore(first);
        aViews.kept.numbers.Push() = number;
    }
}

void CallStore::StartWriter()
{
    try
    {
        queue.thread = std::make_unique<std::thread>([this] { WriterLoop(); });
        queue.writer = CallQueue::Writer::Running;
    }
    catch (const std::exception&)
    {
        queue.writer = CallQueue::Writer::Stopped; // no thread to be had: the callers write
    }
}

void CallStore::WriterLoop()
{
    ::pthread_setname_np(::pthread_self(), "sdk-call-log");
    // Woken by a calling thread, the writer must not take that thread's processor from it: as a batch
    // thread it waits for its turn instead of preempting the waker.
    const sched_param batch{};
    ::pthread_setschedparam(::pthread_self(), SCHED_BATCH, &batch);
    for (;;)
    {
        {
            std::unique_lock lock(queue.mutex);
            while (!queue.stop && queue.calls.size() < CallQueue::kWakeAt)
            {
                queue.writerWaiting = true;
                queue.wake.wait(lock);
            }
            queue.writerWaiting = false;
            if (queue.stop)
            {
                return;
            }
        }
        // One batch per turn of the lock, so that readers waiting for it get their turn.
        std::lock_guard lock(mutex);
        TakeInBatch();
    }
}

void CallStore::StopWriter(bool aForGood)
{
    std::unique_ptr<std::thread> thread;
    {
        std::lock_guard lock(queue.mutex);
        if (aForGood && queue.writer == CallQueue::Writer::None)
        {
            queue.writer = CallQueue::Writer::Stopped;
        }
        if (queue.writer != CallQueue::Writer::Running || queue.stop)
        {
            return; // none, or another caller is stopping it
        }
        queue.stop = true;
        queue.wake.notify_one();
        thread = std::move(queue.thread);
    }
    thread->join();
    std::lock_guard lock(queue.mutex);
    queue.stop = false;
    queue.writerWaiting = false;
    queue.writer = aForGood ? CallQueue::Writer::Stopped : CallQueue::Writer::None;
}

void CallStore::DropOldest(std::size_t aCount)
{
    if (aCount == 1) [[likely]]
    {
        // A full store lets one call go for each new one.
        switch (slots.Front().kind)
        {
        case CallKind::Text:
            texts.DropOldest(1);
            break;
        case CallKind::Analytics:
            analytics.DropOldest(1);
            break;
        case CallKind::Publisher:
            publisher.DropOldest(1);
            break;
        case CallKind::Attribution:
            attribution.DropOldest(1);
            break;
        }
        slots.PopFront(1);
        ++first;
        logStart = std::max(logStart, first);
        return;
    }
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

TextBuffer* CallStore::FileBuffer()
{
    if (file.path.empty() && queue.folder.empty()) [[unlikely]]
    {
        std::lock_guard lock(queue.mutex);
        queue.folder = DataFolder::Path().native();
    }
    const std::string* folder = file.path.empty() ? &queue.folder : nullptr;
    const bool sameFile = file.fd >= 0 && (folder ? file.openIn == *folder : file.openIn.empty());
    if (!sameFile)
    {
        CloseFile();
        const std::filesystem::path target =
            file.path.empty() ? std::filesystem::path(queue.folder) / "sdk-calls.jsonl" : file.path;
        if (file.failedIn == target.native())
        {
            return nullptr;
        }
        file.fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (file.fd < 0)
        {
            file.failedIn = target.native();
            if (!std::exchange(file.errorLogged, true))
            {
                file.pendingError = ErrnoText("cannot open", target, errno);
            }
            return nullptr;
        }
        file.failedIn.clear();
        file.openIn = folder ? *folder : std::string();
    }
    return &file.buffer;
}

template <class T> void CallStore::WriteLine(std::uint64_t aSeq, std::uint32_t aSdk, const T& aRecord)
{
    TextBuffer* buffer = FileBuffer();
    if (buffer == nullptr)
    {
        return;
    }
    while (lineHeads.size() < sdkNames.size()) [[unlikely]]
    {
        const std::string& sdk = sdkNames[lineHeads.size()];
        lineHeads.push_back({std::string(), LineHead(sdk, "LogEvent"), LineHead(sdk, "SendEvent"), LineHead(sdk, "TrackEvent")});
    }
    const T* kind = nullptr;
    AppendLine(*buffer, aSeq, sdkNames[aSdk], lineHeads[aSdk][static_cast<std::size_t>(KindOf(kind))], aRecord,
               file.names);
    buffer->push_back('\n');
    if (buffer->size() >= CallFile::kFlushAt)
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
                const auto target =
                    file.path.empty() ? std::filesystem::path(queue.folder) / "sdk-calls.jsonl" : file.path;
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
    store.TakeIn();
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
    store.TakeIn();
    store.logStart = store.End();
    store.DropUnused();
}

void SdkCallLog::SetCapacity(std::size_t aCalls)
{
    auto& store = Store();
    std::lock_guard lock(store.mutex);
    store.TakeIn();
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
    store.TakeIn(); // the calls made so far were made with the file as it was
    store.file.enabled = aEnabled;
    store.queue.followFolder = aEnabled && store.file.path.empty();
    store.queue.viaWriter = aEnabled;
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
    store.TakeIn();
    store.CloseFile();
    store.file.path = aPath;
    store.queue.followFolder = store.file.enabled && aPath.empty();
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
    store.TakeIn();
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
    store.TakeIn(); // its waiting calls point at its views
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
    Store().TakeIn();
    SyncMade();
    return _made;
}

std::size_t SdkStandIn::CountCalls(std::string_view aCall) const
{
    auto& store = Store();
    std::lock_guard lock(store.mutex);
    store.TakeIn();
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
    Store().TakeIn();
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
    store.TakeIn();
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
    store.TakeIn();
    CopyKept(store, store.analytics, *_views, aMade);
}

void SdkStandIn::MakeKept(std::vector<PublisherEvent>& aMade) const
{
    auto& store = Store();
    std::lock_guard lock(store.mutex);
    store.TakeIn();
    CopyKept(store, store.publisher, *_views, aMade);
}

void SdkStandIn::MakeKept(std::vector<AttributionEvent>& aMade) const
{
    auto& store = Store();
    std::lock_guard lock(store.mutex);
    store.TakeIn();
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
