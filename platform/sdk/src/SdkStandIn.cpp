#include "platform/sdk/SdkStandIn.h"

#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/PublisherPlugin.h"

#include "ServiceLog.h"
#include "platform/core/MainThread.h"
#include "platform/io/DataFolder.h"
#include "platform/io/FileIO.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <type_traits>

namespace platform
{
namespace
{

// Records of one kind in call order, numbered from `first` on; the oldest go when nothing needs them.
// Kept in blocks of fixed capacity, so a record is moved in once and never again as the list grows.
template <class T> struct Records
{
    static constexpr std::size_t kBlock = 64;

    std::uint64_t first = 0;
    std::size_t skip = 0; // dropped records still at the start of the first block
    std::vector<std::vector<T>> blocks;

    std::uint64_t Add(T&& aRecord)
    {
        if (blocks.empty() || blocks.back().size() == kBlock)
        {
            blocks.emplace_back().reserve(kBlock);
        }
        blocks.back().push_back(std::move(aRecord));
        return first + (blocks.size() - 1) * kBlock + blocks.back().size() - 1 - skip;
    }
    const T& At(std::uint64_t aNumber) const
    {
        const auto at = static_cast<std::size_t>(aNumber - first) + skip;
        return blocks[at / kBlock][at % kBlock];
    }
    void DropOldest(std::size_t aCount)
    {
        first += aCount;
        skip += aCount;
        const std::size_t whole = std::min(skip / kBlock, blocks.size());
        blocks.erase(blocks.begin(), blocks.begin() + static_cast<std::ptrdiff_t>(whole));
        skip -= whole * kBlock;
        if (blocks.size() == 1 && skip == blocks.front().size())
        {
            blocks.clear();
            skip = 0;
        }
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

} // namespace

// Every call, recorded once. Slots are numbered from `first` on; the process-wide log lists those from
// logStart on, each stand-in its own by number. Slots older than all of these are dropped on a clear.
struct CallStore
{
    std::mutex mutex;
    std::uint64_t nextSeq = 1;
    std::vector<std::string> sdkNames;
    std::uint64_t first = 0;
    std::vector<CallSlot> slots;
    std::uint64_t logStart = 0;
    Records<TextCall> texts;
    Records<AnalyticsEvent> analytics;
    Records<PublisherEvent> publisher;
    Records<AttributionEvent> attribution;
    std::vector<const SdkStandIn*> standIns; // alive, each holding views
    bool fileEnabled = true;
    std::filesystem::path file;
    bool fileErrorLogged = false;

    std::uint64_t End() const { return first + slots.size(); }
    const CallSlot& Slot(std::uint64_t aNumber) const { return slots[aNumber - first]; }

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
    // Drops the slots (and records) that no view needs any more. Under the lock.
    void DropUnused();
};

namespace
{

CallStore& Store()
{
    // Never destroyed: stand-ins held in statics leave it on their way out.
    static CallStore* store = new CallStore;
    return *store;
}

void AppendToFile(const SdkCall& aCall);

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

namespace
{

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

} // namespace

SdkCall CallStore::Make(std::uint64_t aNumber) const
{
    const CallSlot& slot = Slot(aNumber);
    SdkCall call;
    call.seq = slot.seq;
    call.sdk = sdkNames[slot.sdk];
    call.call = CallName(*this, slot);
    switch (slot.kind)
    {
    case CallKind::Text:
        call.args = texts.At(slot.record).args;
        break;
    case CallKind::Analytics:
        ArgsOf(analytics.At(slot.record), call.args);
        break;
    case CallKind::Publisher:
        ArgsOf(publisher.At(slot.record), call.args);
        break;
    case CallKind::Attribution:
        ArgsOf(attribution.At(slot.record), call.args);
        break;
    }
    return call;
}

template <class T> void CallStore::Add(SdkStandIn& aOwner, T&& aRecord, bool aKeep)
{
    static_assert(!std::is_reference_v<T>, "a record is handed over");
    const T* kind = nullptr;
    std::unique_lock lock(mutex);
    const std::uint64_t record = Of(kind).Add(std::move(aRecord));
    const std::uint64_t number = End();
    slots.push_back({nextSeq++, record, aOwner._sdkId, KindOf(kind)});
    aOwner._calls.push_back(number);
    if (aKeep)
    {
        aOwner._kept.push_back(number);
    }
    if (!fileEnabled)
    {
        return;
    }
    const SdkCall call = Make(number);
    lock.unlock();
    AppendToFile(call);
}

void CallStore::DropUnused()
{
    std::uint64_t needed = logStart;
    for (const SdkStandIn* standIn : standIns)
    {
        if (!standIn->_calls.empty())
        {
            needed = std::min(needed, standIn->_calls.front());
        }
        if (!standIn->_kept.empty())
        {
            needed = std::min(needed, standIn->_kept.front());
        }
    }
    if (needed <= first)
    {
        return;
    }
    const auto count = static_cast<std::size_t>(needed - first);
    std::size_t byKind[4] = {};
    for (std::size_t i = 0; i < count; ++i)
    {
        ++byKind[static_cast<int>(slots[i].kind)];
    }
    texts.DropOldest(byKind[static_cast<int>(CallKind::Text)]);
    analytics.DropOldest(byKind[static_cast<int>(CallKind::Analytics)]);
    publisher.DropOldest(byKind[static_cast<int>(CallKind::Publisher)]);
    attribution.DropOldest(byKind[static_cast<int>(CallKind::Attribution)]);
    slots.erase(slots.begin(), slots.begin() + static_cast<std::ptrdiff_t>(count));
    first = needed;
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

void SdkCallLog::SetFileEnabled(bool aEnabled)
{
    auto& store = Store();
    std::lock_guard lock(store.mutex);
    store.fileEnabled = aEnabled;
}

void SdkCallLog::SetFile(const std::filesystem::path& aPath)
{
    auto& store = Store();
    std::lock_guard lock(store.mutex);
    store.file = aPath;
}

std::filesystem::path SdkCallLog::File()
{
    auto& store = Store();
    {
        std::lock_guard lock(store.mutex);
        if (!store.file.empty())
        {
            return store.file;
        }
    }
    return DataFolder::File("sdk-calls.jsonl");
}

namespace
{

void AppendToFile(const SdkCall& aCall)
{
    auto& store = Store();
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
    std::string error;
    // Replacement keeps a line valid JSON even when a game text holds broken UTF-8.
    const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    if (!FileIO::AppendLine(SdkCallLog::File(), text, &error))
    {
        std::lock_guard lock(store.mutex);
        if (!store.fileErrorLogged)
        {
            store.fileErrorLogged = true;
            Log(LogLevel::Warning, "sdk", "cannot write the SDK call log: " + error);
        }
    }
}

} // namespace

// ---------------------------------------------------------------- stand-ins

SdkStandIn::SdkStandIn(std::string aSdkName)
    : _sdkName(std::move(aSdkName)), _sdkId(Store().SdkId(_sdkName)), _alive(std::make_shared<bool>(true)),
      _pending(std::make_shared<int>(0))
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

const std::vector<SdkCall>& SdkStandIn::Calls() const
{
    auto& store = Store();
    std::lock_guard lock(store.mutex);
    _made.reserve(_calls.size());
    while (_made.size() < _calls.size())
    {
        _made.push_back(store.Make(_calls[_made.size()]));
    }
    return _made;
}

std::size_t SdkStandIn::CountCalls(std::string_view aCall) const
{
    auto& store = Store();
    std::lock_guard lock(store.mutex);
    std::size_t count = 0;
    for (const std::uint64_t number : _calls)
    {
        count += CallStore::CallName(store, store.Slot(number)) == aCall ? 1 : 0;
    }
    return count;
}

const SdkCall* SdkStandIn::LastCall(std::string_view aCall) const
{
    std::size_t at = _calls.size();
    {
        auto& store = Store();
        std::lock_guard lock(store.mutex);
        while (at > 0 && CallStore::CallName(store, store.Slot(_calls[at - 1])) != aCall)
        {
            --at;
        }
    }
    const std::vector<SdkCall>& calls = Calls();
    return at == 0 || at > calls.size() ? nullptr : &calls[at - 1];
}

void SdkStandIn::ClearCalls()
{
    auto& store = Store();
    std::lock_guard lock(store.mutex);
    _calls.clear();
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
template <class T> void CopyKept(const CallStore& aStore, const Records<T>& aRecords,
                                 const std::vector<std::uint64_t>& aKept, std::vector<T>& aMade)
{
    aMade.reserve(aKept.size());
    while (aMade.size() < aKept.size())
    {
        aMade.push_back(aRecords.At(aStore.Slot(aKept[aMade.size()]).record));
    }
}
} // namespace

void SdkStandIn::MakeKept(std::vector<AnalyticsEvent>& aMade) const
{
    auto& store = Store();
    std::lock_guard lock(store.mutex);
    CopyKept(store, store.analytics, _kept, aMade);
}

void SdkStandIn::MakeKept(std::vector<PublisherEvent>& aMade) const
{
    auto& store = Store();
    std::lock_guard lock(store.mutex);
    CopyKept(store, store.publisher, _kept, aMade);
}

void SdkStandIn::MakeKept(std::vector<AttributionEvent>& aMade) const
{
    auto& store = Store();
    std::lock_guard lock(store.mutex);
    CopyKept(store, store.attribution, _kept, aMade);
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
