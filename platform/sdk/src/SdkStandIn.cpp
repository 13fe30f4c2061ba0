#include "platform/sdk/SdkStandIn.h"

#include "ServiceLog.h"
#include "platform/core/MainThread.h"
#include "platform/io/DataFolder.h"
#include "platform/io/FileIO.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <cstdlib>
#include <mutex>

namespace platform
{
namespace
{

struct CallLogState
{
    std::mutex mutex;
    SdkCallBook book;
    std::uint64_t nextSeq = 1;
    bool fileEnabled = true;
    std::filesystem::path file;
    bool fileErrorLogged = false;
};

CallLogState& State()
{
    static CallLogState state;
    return state;
}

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
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.book.Calls();
}

void SdkCallLog::Clear()
{
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.book.Clear();
}

void SdkCallLog::SetFileEnabled(bool aEnabled)
{
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.fileEnabled = aEnabled;
}

void SdkCallLog::SetFile(const std::filesystem::path& aPath)
{
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.file = aPath;
}

std::filesystem::path SdkCallLog::File()
{
    auto& state = State();
    {
        std::lock_guard lock(state.mutex);
        if (!state.file.empty())
        {
            return state.file;
        }
    }
    return DataFolder::File("sdk-calls.jsonl");
}

namespace
{

void AppendToFile(const SdkCall& aCall)
{
    auto& state = State();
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
        std::lock_guard lock(state.mutex);
        if (!state.fileErrorLogged)
        {
            state.fileErrorLogged = true;
            Log(LogLevel::Warning, "sdk", "cannot write the SDK call log: " + error);
        }
    }
}

} // namespace

SdkCall SdkCallLog::Record(std::string_view aSdk, std::string_view aCall, SdkArgs aArgs)
{
    auto& state = State();
    SdkCall call;
    bool toFile = false;
    {
        std::lock_guard lock(state.mutex);
        state.book.Begin(aSdk, aCall);
        for (const auto& [name, value] : aArgs)
        {
            state.book.AddArg(name, value);
        }
        state.book.Commit(state.nextSeq++);
        call = state.book.Make(state.book.Size() - 1);
        toFile = state.fileEnabled;
    }
    if (toFile)
    {
        AppendToFile(call);
    }
    return call;
}

// ---------------------------------------------------------------- the call book

void SdkCallBook::Reserve(std::size_t aCapacity)
{
    const std::size_t capacity = std::max<std::size_t>({aCapacity, _textCapacity * 2, 4096});
    auto text = std::make_unique_for_overwrite<char[]>(capacity);
    if (_textSize > 0)
    {
        std::memcpy(text.get(), _text.get(), _textSize);
    }
    _text = std::move(text);
    _textCapacity = capacity;
}

void SdkCallBook::Begin(std::string_view aSdk, std::string_view aCall)
{
    _open = {};
    const auto at = static_cast<std::uint32_t>(_textSize);
    char* out = Grow(aSdk.size() + aCall.size());
    std::memcpy(out, aSdk.data(), aSdk.size());
    std::memcpy(out + aSdk.size(), aCall.data(), aCall.size());
    _open.sdk = at;
    _open.sdkLength = static_cast<std::uint32_t>(aSdk.size());
    _open.call = at + _open.sdkLength;
    _open.callLength = static_cast<std::uint32_t>(aCall.size());
    _open.firstArg = static_cast<std::uint32_t>(_args.size());
}

void SdkCallBook::AddArg(std::string_view aNamePrefix, std::string_view aName, std::string_view aValue)
{
    const auto at = static_cast<std::uint32_t>(_textSize);
    const std::size_t nameLength = aNamePrefix.size() + aName.size();
    char* out = Grow(nameLength + aValue.size());
    std::memcpy(out, aNamePrefix.data(), aNamePrefix.size());
    std::memcpy(out + aNamePrefix.size(), aName.data(), aName.size());
    std::memcpy(out + nameLength, aValue.data(), aValue.size());
    const auto length = static_cast<std::uint32_t>(nameLength);
    _args.push_back({at, length, at + length, static_cast<std::uint32_t>(aValue.size())});
    ++_open.argCount;
}

void SdkCallBook::Commit(std::uint64_t aSeq)
{
    _open.seq = aSeq;
    _open.textEnd = static_cast<std::uint32_t>(_textSize);
    _entries.push_back(_open);
    _open = {};
}

void SdkCallBook::CopyEntry(const SdkCallBook& aOther, std::size_t aIndex)
{
    const Entry& from = aOther._entries[aIndex];
    // One copy of the entry's texts; the offsets move by the same amount.
    const auto base = static_cast<std::uint32_t>(_textSize);
    const std::size_t length = from.textEnd - from.sdk;
    std::memcpy(Grow(length), aOther._text.get() + from.sdk, length);
    const std::uint32_t shift = base - from.sdk; // unsigned wrap-around gives the right offsets either way
    Entry entry = from;
    entry.sdk += shift;
    entry.call += shift;
    entry.textEnd += shift;
    entry.firstArg = static_cast<std::uint32_t>(_args.size());
    for (std::uint32_t i = 0; i < from.argCount; ++i)
    {
        ArgRef arg = aOther._args[from.firstArg + i];
        arg.name += shift;
        arg.value += shift;
        _args.push_back(arg);
    }
    _entries.push_back(entry);
}

SdkCall SdkCallBook::Make(std::size_t aIndex) const
{
    const Entry& entry = _entries[aIndex];
    SdkCall call;
    call.seq = entry.seq;
    call.sdk = Text(entry.sdk, entry.sdkLength);
    call.call = Text(entry.call, entry.callLength);
    call.args.reserve(entry.argCount);
    for (std::uint32_t i = 0; i < entry.argCount; ++i)
    {
        const ArgRef& arg = _args[entry.firstArg + i];
        call.args.emplace_back(Text(arg.name, arg.nameLength), Text(arg.value, arg.valueLength));
    }
    return call;
}

const std::vector<SdkCall>& SdkCallBook::Calls() const
{
    _made.reserve(_entries.size());
    while (_made.size() < _entries.size())
    {
        _made.push_back(Make(_made.size()));
    }
    return _made;
}

void SdkCallBook::Clear()
{
    _textSize = 0;
    _args.clear();
    _entries.clear();
    _made.clear();
    _open = {};
}

// ---------------------------------------------------------------- stand-ins

SdkStandIn::CallRecorder::CallRecorder(SdkStandIn& aOwner, std::string_view aCall) : _owner(aOwner)
{
    _owner._calls.Begin(_owner._sdkName, aCall);
}

SdkStandIn::CallRecorder& SdkStandIn::CallRecorder::Arg(std::string_view aName, std::string_view aValue)
{
    _owner._calls.AddArg(aName, aValue);
    return *this;
}

SdkStandIn::CallRecorder& SdkStandIn::CallRecorder::Arg(std::string_view aName, std::int64_t aValue)
{
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, aValue);
    _owner._calls.AddArg(aName, std::string_view(text, static_cast<std::size_t>(result.ptr - text)));
    return *this;
}

SdkStandIn::CallRecorder& SdkStandIn::CallRecorder::Arg(std::string_view aNamePrefix, std::string_view aName,
                                                        std::string_view aValue)
{
    _owner._calls.AddArg(aNamePrefix, aName, aValue);
    return *this;
}

SdkStandIn::CallRecorder::~CallRecorder()
{
    auto& state = State();
    SdkCallBook& book = _owner._calls;
    bool toFile = false;
    {
        std::lock_guard lock(state.mutex);
        book.Commit(state.nextSeq++);
        state.book.CopyEntry(book, book.Size() - 1);
        toFile = state.fileEnabled;
    }
    if (toFile)
    {
        AppendToFile(book.Make(book.Size() - 1));
    }
}

SdkStandIn::SdkStandIn(std::string aSdkName)
    : _sdkName(std::move(aSdkName)), _alive(std::make_shared<bool>(true)), _pending(std::make_shared<int>(0))
{
}

SdkStandIn::~SdkStandIn() { *_alive = false; }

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

std::size_t SdkStandIn::CountCalls(std::string_view aCall) const
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < _calls.Size(); ++i)
    {
        count += _calls.CallName(i) == aCall ? 1 : 0;
    }
    return count;
}

const SdkCall* SdkStandIn::LastCall(std::string_view aCall) const
{
    for (std::size_t i = _calls.Size(); i-- > 0;)
    {
        if (_calls.CallName(i) == aCall)
        {
            return &_calls.Calls()[i];
        }
    }
    return nullptr;
}

void SdkStandIn::Record(std::string_view aCall, SdkArgs aArgs)
{
    CallRecorder call(*this, aCall);
    for (const auto& [name, value] : aArgs)
    {
        call.Arg(name, std::string_view(value));
    }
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
