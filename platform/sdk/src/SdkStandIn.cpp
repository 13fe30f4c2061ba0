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
#include <chrono>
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

// The SDK call-log file, kept open and written through a buffer (see the header), and what its writer
// keeps to make lines: the names of the SDKs the tape told it of and their lines' heads.
struct CallFile
{
    static constexpr std::size_t kFlushAt = 64 * 1024;

    std::filesystem::path path;   // set by SdkCallLog::SetFile; empty: in the data folder
    int fd = -1;
    std::string openIn;           // the data folder the open file is in; empty when opened from `path`
    std::string failedIn;         // where opening failed last, not tried again until the place changes
    TextBuffer buffer;
    bool errorLogged = false;
    std::string pendingError;     // logged once the locks are released
    std::vector<std::string> sdkNames;
    // By SDK and kind of call, the JSON text of its lines' heads (none for text calls, whose names vary).
    std::vector<std::array<std::string, 4>> lineHeads;
    std::vector<ArgName> names;   // the line writer's argument names, kept for their memory
};

// The calls whose lines are still to be written, each as a compact copy of what its line needs, in call
// order. A caller puts its call's entry on under the store's lock (so one at a time); the writer thread,
// or a caller that cannot leave it to the writer, takes entries off under the file's lock. The ring is
// large and allocated once, so a caller only writes bytes that were read long before: nothing it touches
// is still warm in the writer's cache, and the store's records are never the writer's to read. Positions
// count bytes from the start and only grow; entries are 8-byte aligned and never wrap: one that would
// goes to the ring's start, after a skip entry over the rest.
struct Tape
{
    static constexpr std::size_t kSize = std::size_t{4} << 20;
    // A caller writes its entry into room of this much (and kSlack more, for the numbers after the last
    // text it checked); a larger entry is written out by its caller at once.
    static constexpr std::size_t kLargest = 64 * 1024;
    static constexpr std::size_t kSlack = 64;
    // The writer is woken once this much waits, so a call costs no wake-up of its own; callers look at
    // the writer each time this much more is on the tape.
    static constexpr std::uint64_t kWakeAt = 64 * 1024;
    static constexpr std::uint64_t kLookEvery = 16 * 1024;
    // While this much or more comes between two looks, the writer looks every kLookAgain unwoken (callers
    // fill the ring in no less than a few times that).
    static constexpr std::uint64_t kStream = 16 * 1024;
    static constexpr std::chrono::milliseconds kLookAgain{1};

    enum class Entry : std::uint8_t
    {
        Call, // SDK, seq and the record's fields
        Name, // an SDK's name, before its first call
        Skip, // the rest of the ring
    };
    // Every entry starts with its size and its Entry; a call's also holds its CallKind.
    static constexpr std::size_t kHead = 8;

    std::unique_ptr<char[]> bytes;
    // The callers' side, under the store's lock.
    std::uint64_t head = 0;     // where the next entry goes
    std::uint64_t tailSeen = 0; // `tail` as last read
    std::uint64_t nextLook = 0; // where the callers look at the writer next
    std::size_t namesPut = 0;   // SDK names on the tape so far
    // The end of the complete entries, and of those taken off.
    alignas(64) std::atomic<std::uint64_t> written{0};
    alignas(64) std::atomic<std::uint64_t> tail{0};
};

} // namespace

// Every call, recorded once, by its caller under `mutex`. Slots are numbered from `first` on; the
// process-wide log lists those from logStart on, each stand-in its own by number. Slots older than all of
// these are dropped on a clear, and the oldest leaves whenever a new one would pass the capacity. While
// the file is written, the caller also puts its call on the tape, whose entries become the file's lines
// under `fileMutex` (taken after `mutex` where a thread holds both).
struct CallStore
{
    enum class Writer : std::uint8_t
    {
        None,    // started once the tape first holds enough to wake it
        Running,
        Stopped, // at exit, or no thread to be had: callers write their lines out at once
    };

    std::mutex mutex;
    // The writer thread's state, under `mutex`.
    std::condition_variable wake;
    Writer writer = Writer::None;
    bool writerWaiting = false;
    bool stop = false;
    std::unique_ptr<std::thread> thread;
    bool hooked = false;

    std::vector<std::string> sdkNames;
    std::size_t capacity = SdkCallLog::kDefaultCapacity;
    std::uint64_t nextSeq = 1;
    std::uint64_t first = 0;
    Ring<CallSlot> slots;
    std::uint64_t logStart = 0;
    Records<TextCall> texts;
    Records<AnalyticsEvent> analytics;
    Records<PublisherEvent> publisher;
    Records<AttributionEvent> attribution;
    std::vector<const SdkStandIn*> standIns; // alive, each holding views
    // Whether calls go to the file and whether it follows the data folder, and the folder its lines go to
    // now: written under both locks, so either is enough to read them.
    bool fileOn = true;
    bool followFolder = true;
    std::string folder;
    const std::string* dataFolder = nullptr; // DataFolder::Path()'s text, which DataFolder::Set changes
    std::atomic<bool> errorWaiting{false}; // file.pendingError holds an error to log
    Tape tape;

    alignas(64) std::mutex fileMutex;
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

    // Records one call of aOwner; with aKeep also among its kept records. Any thread, neither lock held.
    template <class T> void Add(SdkStandIn& aOwner, T&& aRecord, bool aKeep);
    // Adds one call to the store. Under `mutex`.
    template <class R> void Place(std::uint64_t aSeq, std::uint32_t aSdk, bool aKeep, CallViews& aViews, R&& aRecord);
    // Drops the aCount oldest slots and their records. Under `mutex`.
    void DropOldest(std::size_t aCount);
    // Drops the slots (and records) that no view needs any more. Under `mutex`.
    void DropUnused();

    // The tape's callers' side, under `mutex`. PutOnTape is true when the writer is to be woken (once the
    // lock is released).
    template <class T> bool PutOnTape(std::uint64_t aSeq, std::uint32_t aSdk, const T& aRecord);
    [[gnu::noinline]] void PutName(std::size_t aSdk);
    struct TapeWrite TapeRoom(); // room for an entry at tape.head
    void Commit(char* aStart, const char* aEnd); // the entry written from aStart to aEnd
    [[gnu::noinline]] bool Nudge(); // the writer woken, started or stood in for
    // Writes the lines of the entries on the tape now, on the calling thread; aFlush: the buffer too.
    void WriteOutNow(bool aFlush);
    template <class T> [[gnu::noinline]] void WriteLarge(std::uint64_t aSeq, std::uint32_t aSdk, const T& aRecord);
    // Whether the data folder changed; if so, the lines still on the tape go to the old folder's file.
    [[gnu::noinline]] void FollowFolder();

    // The writer thread. StopWriter waits for it to end (neither lock held); aForGood: none starts again.
    void StartWriter(); // under `mutex`
    void WriterLoop();
    void StopWriter(bool aForGood);

    // The file, under `fileMutex`. Errors wait in file.pendingError for LogFileError.
    void TakeOff(); // writes the lines of the entries on the tape, in order
    void TakeName(const char* aEntry);
    void WriteCall(TextBuffer& aOut, const char* aEntry);
    TextBuffer* FileBuffer(); // null when the file cannot be written
    void FlushFile();
    void CloseFile();
    void FileError(std::string aError);
};

namespace
{

CallStore& Store()
{
    // Never destroyed: stand-ins held in statics leave it on their way out, and the exit hook flushes it.
    static CallStore* store = new CallStore;
    return *store;
}

void LogFileErrorNow();

// Logs a file error the writer or a caller met. Neither lock held: the log may record a call.
[[gnu::always_inline]] inline void LogFileError()
{
    if (Store().errorWaiting.load(std::memory_order_relaxed)) [[unlikely]]
    {
        LogFileErrorNow();
    }
}

[[gnu::noinline]] void LogFileErrorNow()
{
    CallStore& store = Store();
    std::string error;
    {
        std::lock_guard lock(store.fileMutex);
        error = std::exchange(store.file.pendingError, {});
        store.errorWaiting.store(false, std::memory_order_relaxed);
    }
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
// A text call's name is its own.
std::string_view CallNameOf(CallKind aKind)
{
    switch (aKind)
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
    return {};
}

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

// A number an argument holds, written as snprintf with `format` writes it.
struct Formatted
{
    const char* format;
    double value;
};

// Writes one line of the call-log file straight from a call's fields, as LineOf would from the call: the
// same bytes, without building the call's texts or a JSON document. Each text is checked and copied 8 bytes at a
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
    void Arg(ArgName aName, Formatted aValue)
    {
        char text[32];
        const int length = std::snprintf(text, sizeof text, aValue.format, aValue.value);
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
        // A name is compared with the earlier ones only when one of them shares its size and its last byte.
        const std::size_t size = aName.Size();
        const std::uint64_t bit = std::uint64_t{1} << ((size * 7 + static_cast<unsigned char>(size > 0 ? aName.At(size - 1) : 0)) & 63);
        if ((_seen & bit) != 0) [[unlikely]]
        {
            for (const ArgName& earlier : _names)
            {
                if (earlier == aName)
                {
                    _repeated = true;
                }
            }
        }
        _seen |= bit;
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
    std::uint64_t _seen = 0; // a bit for each name's size and last byte
};

// The head of the lines of one SDK's calls of one kind.
std::string LineHead(std::string_view aSdk, std::string_view aCall)
{
    TextBuffer head;
    LineWriter::AppendHead(head, aSdk, aCall);
    return std::string(head.data(), head.size());
}

std::size_t Aligned(std::size_t aSize) { return (aSize + 7) & ~std::size_t{7}; }

// An entry's bytes, measured (TapeSize) or written (TapeWrite) by the same steps, so that the two agree;
// TapeRead reads them back in that order.
struct TapeSize
{
    std::size_t size = 0;

    template <class N> requires std::is_arithmetic_v<N> void Put(N) { size += sizeof(N); }
    void Put(std::string_view aText) { size += sizeof(std::uint32_t) + aText.size() + kShortText; }

    // A short text is copied whole words at a time, past its end.
    static constexpr std::size_t kShortText = 16;
};

// A std::string's buffer holds at least 16 bytes (its own, while the text is short): a text that short is
// copied as 16 bytes at once, with no call.
static_assert(std::string().capacity() + 1 >= TapeSize::kShortText);

} // namespace

// Writes an entry from `start` on into room up to `end`, and Tape::kSlack more: each text is checked
// against `end`, and between two texts no more than kSlack bytes of numbers are written. An entry that
// does not fit is written over from `start` to no end (`end` is moved to `start`).
struct TapeWrite
{
    char* start;
    char* at;
    char* end;

    bool Fits() const { return end != start; }

    template <class N> requires std::is_arithmetic_v<N> [[gnu::always_inline]] void Put(N aValue)
    {
        std::memcpy(at, &aValue, sizeof aValue);
        at += sizeof aValue;
    }
    [[gnu::always_inline]] void Put(const std::string& aText)
    {
        const std::size_t size = aText.size();
        if (!Room(size)) [[unlikely]]
        {
            return;
        }
        Put(static_cast<std::uint32_t>(size));
        if (size <= TapeSize::kShortText)
        {
            std::memcpy(at, aText.data(), TapeSize::kShortText);
        }
        else
        {
            std::memcpy(at, aText.data(), size);
        }
        at += size;
    }
    void Put(std::string_view aText)
    {
        if (!Room(aText.size())) [[unlikely]]
        {
            return;
        }
        Put(static_cast<std::uint32_t>(aText.size()));
        if (!aText.empty())
        {
            std::memcpy(at, aText.data(), aText.size());
            at += aText.size();
        }
    }

private:
    [[gnu::always_inline]] bool Room(std::size_t aSize)
    {
        if (static_cast<std::ptrdiff_t>(sizeof(std::uint32_t) + aSize + TapeSize::kShortText) <= end - at) [[likely]]
        {
            return true;
        }
        at = start;
        end = start;
        return false;
    }
};

namespace
{

struct TapeRead
{
    const char* at;

    template <class N> N Get()
    {
        N value;
        std::memcpy(&value, at, sizeof value);
        at += sizeof value;
        return value;
    }
    std::string_view Text()
    {
        const auto size = Get<std::uint32_t>();
        const std::string_view text(at, size);
        at += size;
        return text;
    }
};

template <class O> [[gnu::always_inline]] inline void PutHead(O& aOut, std::size_t aSize, Tape::Entry aEntry, CallKind aKind = {})
{
    aOut.Put(static_cast<std::uint32_t>(aSize));
    aOut.Put(static_cast<std::uint8_t>(aEntry));
    aOut.Put(static_cast<std::uint8_t>(aKind));
    aOut.Put(std::uint16_t{0});
}

Tape::Entry EntryOf(const char* aEntry) { return static_cast<Tape::Entry>(aEntry[4]); }
CallKind KindOfEntry(const char* aEntry) { return static_cast<CallKind>(aEntry[5]); }
std::size_t SizeOf(const char* aEntry) { return TapeRead{aEntry}.Get<std::uint32_t>(); }

template <class O> [[gnu::always_inline]] inline void PutFields(O& aOut, const TextCall& aCall)
{
    aOut.Put(aCall.call);
    aOut.Put(static_cast<std::uint32_t>(aCall.args.size()));
    for (const auto& [name, value] : aCall.args)
    {
        aOut.Put(name);
        aOut.Put(value);
    }
}

template <class O> [[gnu::always_inline]] inline void PutFields(O& aOut, const AnalyticsEvent& aEvent)
{
    aOut.Put(aEvent.name);
    aOut.Put(static_cast<std::uint32_t>(aEvent.parameters.size()));
    for (const auto& parameter : aEvent.parameters)
    {
        aOut.Put(parameter.name);
        aOut.Put(static_cast<std::uint8_t>(parameter.value.index()));
        if (const auto* text = std::get_if<std::string>(&parameter.value))
        {
            aOut.Put(*text);
        }
        else if (const auto* integer = std::get_if<std::int64_t>(&parameter.value))
        {
            aOut.Put(*integer);
        }
        else
        {
            aOut.Put(std::get<double>(parameter.value));
        }
    }
}

template <class O> [[gnu::always_inline]] inline void PutFields(O& aOut, const PublisherEvent& aEvent)
{
    aOut.Put(aEvent.eventName);
    aOut.Put(static_cast<std::int32_t>(aEvent.level));
    aOut.Put(static_cast<std::int32_t>(aEvent.stage));
    for (const std::string* text : {&aEvent.context, &aEvent.appVersion, &aEvent.device, &aEvent.deviceId,
                                    &aEvent.deviceIdfa, &aEvent.deviceOs, &aEvent.fps, &aEvent.source, &aEvent.campaign})
    {
        aOut.Put(*text);
    }
}

template <class O> [[gnu::always_inline]] inline void PutFields(O& aOut, const AttributionEvent& aEvent)
{
    aOut.Put(aEvent.eventToken);
    aOut.Put(static_cast<std::uint8_t>(aEvent.revenue.has_value()));
    if (aEvent.revenue)
    {
        aOut.Put(*aEvent.revenue);
        aOut.Put(aEvent.currency);
    }
    for (const auto* parameters : {&aEvent.callbackParameters, &aEvent.partnerParameters})
    {
        aOut.Put(static_cast<std::uint32_t>(parameters->size()));
        for (const auto& [key, value] : *parameters)
        {
            aOut.Put(key);
            aOut.Put(value);
        }
    }
}

template <class O, class T> [[gnu::always_inline]] inline void PutCall(O& aOut, std::size_t aSize, std::uint64_t aSeq, std::uint32_t aSdk, const T& aRecord)
{
    const T* kind = nullptr;
    PutHead(aOut, aSize, Tape::Entry::Call, CallStore::KindOf(kind));
    aOut.Put(aSdk);
    aOut.Put(aSeq);
    PutFields(aOut, aRecord);
}

std::string TextOf(std::string_view aText) { return std::string(aText); }
std::string TextOf(std::int64_t aValue) { return IntegerText(aValue); }
std::string TextOf(Formatted aValue) { return DoubleText(aValue.format, aValue.value); }

// Visits the arguments of a call entry's fields from aIn on (after a text call's name) as the memory log
// lists them: aVisit(ArgName, value), the value a text, an integer or a number to format. Publisher
// events are written apart (their names are fixed).
template <class F> void VisitArgs(CallKind aKind, TapeRead aIn, F&& aVisit)
{
    switch (aKind)
    {
    case CallKind::Text:
        for (auto count = aIn.Get<std::uint32_t>(); count > 0; --count)
        {
            const std::string_view name = aIn.Text();
            aVisit(ArgName{{}, name}, aIn.Text());
        }
        break;
    case CallKind::Analytics:
        aVisit(ArgName{{}, "name"}, aIn.Text());
        for (auto count = aIn.Get<std::uint32_t>(); count > 0; --count)
        {
            const ArgName name{{}, aIn.Text()};
            switch (aIn.Get<std::uint8_t>())
            {
            case 0:
                aVisit(name, aIn.Text());
                break;
            case 1:
                aVisit(name, aIn.Get<std::int64_t>());
                break;
            default:
                aVisit(name, Formatted{"%.9g", aIn.Get<double>()});
                break;
            }
        }
        break;
    case CallKind::Attribution:
        aVisit(ArgName{{}, "eventToken"}, aIn.Text());
        if (aIn.Get<std::uint8_t>() != 0)
        {
            aVisit(ArgName{{}, "revenue"}, Formatted{"%.6g", aIn.Get<double>()});
            aVisit(ArgName{{}, "currency"}, aIn.Text());
        }
        for (const std::string_view prefix : {std::string_view("callback."), std::string_view("partner.")})
        {
            for (auto count = aIn.Get<std::uint32_t>(); count > 0; --count)
            {
                const ArgName name{prefix, aIn.Text()};
                aVisit(name, aIn.Text());
            }
        }
        break;
    case CallKind::Publisher:
        break;
    }
}

// Its names are fixed and never repeat.
void WritePublisherLine(TextBuffer& aOut, std::vector<ArgName>& aNames, std::uint64_t aSeq, std::string_view aHead,
                        TapeRead aIn)
{
    LineWriter line(aOut, aNames, aSeq, aHead);
    line.Fixed("\"eventName\":", aIn.Text());
    line.Fixed(",\"level\":", std::int64_t{aIn.Get<std::int32_t>()});
    line.Fixed(",\"stage\":", std::int64_t{aIn.Get<std::int32_t>()});
    for (const std::string_view key : {",\"context\":", ",\"appVersion\":", ",\"device\":", ",\"deviceId\":",
                                       ",\"deviceIDFA\":", ",\"deviceOS\":", ",\"fps\":", ",\"source\":", ",\"campaign\":"})
    {
        line.Fixed(key, aIn.Text());
    }
    line.Finish();
}

// The other kinds' lines; false when a name repeated (nothing is left written).
bool WriteArgs(LineWriter&& aLine, CallKind aKind, TapeRead aArgs)
{
    VisitArgs(aKind, aArgs, [&](ArgName aName, auto aValue) { aLine.Arg(aName, aValue); });
    return aLine.Finish();
}

// The call as the memory log lists it, for LineOf.
SdkCall CallOf(std::uint64_t aSeq, const std::string& aSdk, std::string_view aCall, CallKind aKind, TapeRead aArgs)
{
    SdkCall call;
    call.seq = aSeq;
    call.sdk = aSdk;
    call.call = aCall;
    VisitArgs(aKind, aArgs,
              [&](ArgName aName, auto aValue)
              {
                  std::string name(aName.prefix);
                  name += aName.key;
                  call.args.emplace_back(std::move(name), TextOf(aValue));
              });
    return call;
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
    CallStore& store = Store();
    (void)store.thread.release(); // a parent's thread, if one started meanwhile: not the child's to join
    store.writer = CallStore::Writer::None;
    store.writerWaiting = false;
    store.stop = false;
}
void AtExit()
{
    Store().StopWriter(true);
    SdkCallLog::Flush();
}

} // namespace

std::string_view CallStore::CallName(const CallStore& aStore, const CallSlot& aSlot)
{
    return aSlot.kind == CallKind::Text ? std::string_view(aStore.texts.At(aSlot.record).call) : CallNameOf(aSlot.kind);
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
    std::unique_lock lock(mutex);
    const std::uint64_t seq = nextSeq++;
    const bool toFile = fileOn;
    const bool wakeWriter = toFile && PutOnTape(seq, aOwner._sdkId, std::as_const(aRecord));
    // The place's old record is freed here, by the thread that made the new one.
    Place(seq, aOwner._sdkId, aKeep, *aOwner._views, std::move(aRecord));
    lock.unlock();
    if (wakeWriter) [[unlikely]]
    {
        wake.notify_one(); // after the unlock, so that the writer does not wake into a held lock
    }
    if (toFile)
    {
        LogFileError();
    }
}

template <class T> bool CallStore::PutOnTape(std::uint64_t aSeq, std::uint32_t aSdk, const T& aRecord)
{
    if (followFolder && (dataFolder == nullptr || *dataFolder != folder)) [[unlikely]]
    {
        FollowFolder();
    }
    if (tape.namesPut < sdkNames.size()) [[unlikely]]
    {
        PutName(tape.namesPut);
    }
    TapeWrite entry = TapeRoom();
    PutCall(entry, 0, aSeq, aSdk, aRecord);
    if (!entry.Fits()) [[unlikely]]
    {
        WriteLarge(aSeq, aSdk, aRecord);
        return false;
    }
    Commit(entry.start, entry.at);
    if (tape.head >= tape.nextLook) [[unlikely]]
    {
        return Nudge();
    }
    return false;
}

void CallStore::PutName(std::size_t aSdk)
{
    while (aSdk < sdkNames.size())
    {
        TapeWrite entry = TapeRoom();
        PutHead(entry, 0, Tape::Entry::Name);
        entry.Put(static_cast<std::uint32_t>(aSdk));
        entry.Put(sdkNames[aSdk]);
        Commit(entry.start, entry.at);
        tape.namesPut = ++aSdk;
    }
}

TapeWrite CallStore::TapeRoom()
{
    constexpr std::size_t kRoom = Tape::kLargest + Tape::kSlack;
    if (tape.bytes == nullptr) [[unlikely]]
    {
        // Every page at once: the ring's memory is taken when the file is first written, not over a session.
        tape.bytes.reset(new char[Tape::kSize]);
        std::memset(tape.bytes.get(), 0, Tape::kSize);
        tape.nextLook = tape.head + Tape::kWakeAt;
        if (!hooked)
        {
            hooked = true;
            std::atexit(AtExit);
            ::pthread_atfork(BeforeFork, nullptr, InForkedChild);
        }
    }
    const auto at = static_cast<std::size_t>(tape.head % Tape::kSize);
    const std::size_t skip = Tape::kSize - at < kRoom ? Tape::kSize - at : 0;
    if (tape.head + skip + kRoom - tape.tailSeen > Tape::kSize) [[unlikely]]
    {
        tape.tailSeen = tape.tail.load(std::memory_order_acquire);
        if (tape.head + skip + kRoom - tape.tailSeen > Tape::kSize)
        {
            WriteOutNow(false); // the writer cannot keep up: this caller writes the lines itself
        }
    }
    if (skip > 0) [[unlikely]]
    {
        TapeWrite rest{tape.bytes.get() + at, tape.bytes.get() + at, nullptr};
        PutHead(rest, skip, Tape::Entry::Skip);
        tape.head += skip;
    }
    char* const start = tape.bytes.get() + tape.head % Tape::kSize;
    return {start, start, start + Tape::kLargest};
}

void CallStore::Commit(char* aStart, const char* aEnd)
{
    const auto size = static_cast<std::uint32_t>(Aligned(static_cast<std::size_t>(aEnd - aStart)));
    std::memcpy(aStart, &size, sizeof size);
    tape.head += size;
    tape.written.store(tape.head, std::memory_order_release);
}

bool CallStore::Nudge()
{
    tape.nextLook = tape.head + Tape::kLookEvery;
    switch (writer)
    {
    case Writer::Running:
        if (!writerWaiting)
        {
            return false; // at work: it takes off all there is before it waits again
        }
        tape.tailSeen = tape.tail.load(std::memory_order_acquire);
        if (tape.head - tape.tailSeen < Tape::kWakeAt)
        {
            return false;
        }
        writerWaiting = false;
        return true;
    case Writer::None:
        StartWriter();
        if (writer == Writer::Running)
        {
            return false; // it looks at the tape before it first waits
        }
        break;
    case Writer::Stopped:
        break;
    }
    tape.nextLook = 0; // no writer: each call's line is written out at once
    WriteOutNow(true);
    return false;
}

void CallStore::WriteOutNow(bool aFlush)
{
    std::lock_guard lock(fileMutex);
    TakeOff();
    if (aFlush)
    {
        FlushFile();
    }
    tape.tailSeen = tape.head;
}

template <class T> void CallStore::WriteLarge(std::uint64_t aSeq, std::uint32_t aSdk, const T& aRecord)
{
    TapeSize size;
    PutCall(size, 0, aSeq, aSdk, aRecord);
    std::vector<char> large(size.size + Tape::kSlack);
    TapeWrite entry{large.data(), large.data(), large.data() + size.size};
    PutCall(entry, 0, aSeq, aSdk, aRecord);
    {
        std::lock_guard lock(fileMutex);
        TakeOff();
        if (TextBuffer* buffer = FileBuffer())
        {
            WriteCall(*buffer, large.data());
        }
        if (writer == Writer::Stopped)
        {
            FlushFile();
        }
    }
    tape.tailSeen = tape.head;
}

void CallStore::FollowFolder()
{
    const std::string& now = DataFolder::Path().native();
    dataFolder = &now;
    if (now == folder)
    {
        return;
    }
    std::lock_guard lock(fileMutex);
    TakeOff();
    CloseFile();
    folder = now;
    tape.tailSeen = tape.head;
}

template <class R>
void CallStore::Place(std::uint64_t aSeq, std::uint32_t aSdk, bool aKeep, CallViews& aViews, R&& aRecord)
{
    using T = std::remove_cvref_t<R>;
    const T* kind = nullptr;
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
        thread = std::make_unique<std::thread>([this] { WriterLoop(); });
        writer = Writer::Running;
    }
    catch (const std::exception&)
    {
        writer = Writer::Stopped; // no thread to be had: the callers write
    }
}

void CallStore::WriterLoop()
{
    ::pthread_setname_np(::pthread_self(), "sdk-call-log");
    // Woken by a calling thread, the writer must not take that thread's processor from it: as a batch
    // thread it waits for its turn instead of preempting the waker.
    const sched_param batch{};
    ::pthread_setschedparam(::pthread_self(), SCHED_BATCH, &batch);
    bool streaming = false;
    for (;;)
    {
        {
            std::unique_lock lock(mutex);
            if (streaming && !stop)
            {
                // Calls keep coming: the writer looks again shortly on its own, so the callers pay for no
                // wake-up while a stream lasts.
                wake.wait_for(lock, Tape::kLookAgain);
                streaming = tape.head - tape.tail.load(std::memory_order_relaxed) >= Tape::kStream;
            }
            while (!stop && !streaming && tape.head - tape.tail.load(std::memory_order_relaxed) < Tape::kWakeAt)
            {
                writerWaiting = true;
                wake.wait(lock);
            }
            writerWaiting = false;
            if (stop)
            {
                return;
            }
        }
        std::lock_guard lock(fileMutex);
        const std::uint64_t from = tape.tail.load(std::memory_order_relaxed);
        TakeOff();
        streaming = tape.tail.load(std::memory_order_relaxed) - from >= Tape::kStream;
    }
}

void CallStore::StopWriter(bool aForGood)
{
    std::unique_ptr<std::thread> stopping;
    {
        std::lock_guard lock(mutex);
        if (aForGood && writer == Writer::None)
        {
            writer = Writer::Stopped;
            tape.nextLook = 0;
        }
        if (writer != Writer::Running || stop)
        {
            return; // none, or another caller is stopping it
        }
        stop = true;
        wake.notify_one();
        stopping = std::move(thread);
    }
    stopping->join();
    std::lock_guard lock(mutex);
    stop = false;
    writerWaiting = false;
    writer = aForGood ? Writer::Stopped : Writer::None;
    tape.nextLook = aForGood ? 0 : tape.head + Tape::kWakeAt;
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

void CallStore::TakeOff()
{
    const std::uint64_t end = tape.written.load(std::memory_order_acquire);
    std::uint64_t at = tape.tail.load(std::memory_order_relaxed);
    if (at == end)
    {
        return;
    }
    TextBuffer* const buffer = FileBuffer();
    while (at < end)
    {
        const char* const entry = tape.bytes.get() + at % Tape::kSize;
        switch (EntryOf(entry))
        {
        case Tape::Entry::Call:
            if (buffer != nullptr)
            {
                WriteCall(*buffer, entry);
            }
            break;
        case Tape::Entry::Name:
            TakeName(entry);
            break;
        case Tape::Entry::Skip:
            break;
        }
        at += SizeOf(entry);
    }
    tape.tail.store(at, std::memory_order_release);
}

void CallStore::TakeName(const char* aEntry)
{
    TapeRead in{aEntry + Tape::kHead};
    const auto sdk = in.Get<std::uint32_t>();
    const std::string_view name = in.Text();
    if (sdk == file.sdkNames.size())
    {
        file.sdkNames.emplace_back(name);
        file.lineHeads.push_back({std::string(), LineHead(name, "LogEvent"), LineHead(name, "SendEvent"),
                                  LineHead(name, "TrackEvent")});
    }
}

void CallStore::WriteCall(TextBuffer& aOut, const char* aEntry)
{
    const CallKind kind = KindOfEntry(aEntry);
    TapeRead in{aEntry + Tape::kHead};
    const auto sdk = in.Get<std::uint32_t>();
    const auto seq = in.Get<std::uint64_t>();
    const std::string& sdkName = file.sdkNames[sdk];
    const std::string& head = file.lineHeads[sdk][static_cast<std::size_t>(kind)];
    if (kind == CallKind::Publisher)
    {
        WritePublisherLine(aOut, file.names, seq, head, in);
    }
    else
    {
        // A text call's name varies, so its head is made here.
        const std::string_view call = kind == CallKind::Text ? in.Text() : CallNameOf(kind);
        const bool written = kind == CallKind::Text ? WriteArgs(LineWriter(aOut, file.names, seq, sdkName, call), kind, in)
                                                    : WriteArgs(LineWriter(aOut, file.names, seq, head), kind, in);
        if (!written)
        {
            aOut.append(LineOf(CallOf(seq, sdkName, call, kind, in)));
        }
    }
    aOut.push_back('\n');
    if (aOut.size() >= CallFile::kFlushAt)
    {
        FlushFile();
    }
}

TextBuffer* CallStore::FileBuffer()
{
    const std::string* inFolder = file.path.empty() ? &folder : nullptr;
    const bool sameFile = file.fd >= 0 && (inFolder ? file.openIn == *inFolder : file.openIn.empty());
    if (!sameFile)
    {
        CloseFile();
        const std::filesystem::path target =
            file.path.empty() ? std::filesystem::path(folder) / "sdk-calls.jsonl" : file.path;
        if (file.failedIn == target.native())
        {
            return nullptr;
        }
        file.fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (file.fd < 0)
        {
            const int code = errno;
            file.failedIn = target.native();
            FileError(ErrnoText("cannot open", target, code));
            return nullptr;
        }
        file.failedIn.clear();
        file.openIn = inFolder ? *inFolder : std::string();
    }
    return &file.buffer;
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
            const int code = written < 0 ? errno : EIO;
            const auto target = file.path.empty() ? std::filesystem::path(folder) / "sdk-calls.jsonl" : file.path;
            FileError(ErrnoText("cannot append to", target, code));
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

void CallStore::FileError(std::string aError)
{
    // Once: a log that cannot be written must not flood the game's own log.
    if (!std::exchange(file.errorLogged, true))
    {
        file.pendingError = std::move(aError);
        errorWaiting.store(true, std::memory_order_relaxed);
    }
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
    {
        std::lock_guard lock(store.mutex);
        std::lock_guard file(store.fileMutex);
        store.TakeOff(); // the calls made so far were made with the file as it was
        store.tape.tailSeen = store.tape.head;
        store.fileOn = aEnabled;
        store.followFolder = aEnabled && store.file.path.empty();
        if (!aEnabled)
        {
            store.CloseFile();
        }
    }
    LogFileError();
}

void SdkCallLog::SetFile(const std::filesystem::path& aPath)
{
    auto& store = Store();
    {
        std::lock_guard lock(store.mutex);
        std::lock_guard file(store.fileMutex);
        store.TakeOff();
        store.tape.tailSeen = store.tape.head;
        store.CloseFile();
        store.file.path = aPath;
        store.followFolder = store.fileOn && aPath.empty();
    }
    LogFileError();
}

std::filesystem::path SdkCallLog::File()
{
    auto& store = Store();
    {
        std::lock_guard lock(store.fileMutex);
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
    {
        std::lock_guard lock(store.fileMutex);
        store.TakeOff();
        store.FlushFile();
    }
    LogFileError();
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
