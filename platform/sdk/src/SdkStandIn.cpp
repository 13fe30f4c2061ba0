#include "platform/sdk/SdkStandIn.h"

#include "ServiceLog.h"
#include "platform/core/MainThread.h"
#include "platform/io/DataFolder.h"
#include "platform/io/FileIO.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <mutex>

namespace platform
{
namespace
{

struct CallLogState
{
    std::mutex mutex;
    std::vector<SdkCall> calls;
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
    return state.calls;
}

void SdkCallLog::Clear()
{
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.calls.clear();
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

SdkCall SdkCallLog::Record(std::string_view aSdk, std::string_view aCall, SdkArgs aArgs)
{
    auto& state = State();
    SdkCall call;
    call.sdk = aSdk;
    call.call = aCall;
    call.args = std::move(aArgs);
    bool toFile = false;
    {
        std::lock_guard lock(state.mutex);
        call.seq = state.nextSeq++;
        state.calls.push_back(call);
        toFile = state.fileEnabled;
    }
    if (toFile)
    {
        nlohmann::ordered_json line;
        line["seq"] = call.seq;
        line["sdk"] = call.sdk;
        line["call"] = call.call;
        nlohmann::ordered_json args = nlohmann::ordered_json::object();
        for (const auto& [name, value] : call.args)
        {
            args[name] = value;
        }
        line["args"] = std::move(args);
        std::string error;
        // Replacement keeps a line valid JSON even when a game text holds broken UTF-8.
        const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        if (!FileIO::AppendLine(File(), text, &error))
        {
            std::lock_guard lock(state.mutex);
            if (!state.fileErrorLogged)
            {
                state.fileErrorLogged = true;
                Log(LogLevel::Warning, "sdk", "cannot write the SDK call log: " + error);
            }
        }
    }
    return call;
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
    for (const auto& call : _calls)
    {
        count += call.call == aCall ? 1 : 0;
    }
    return count;
}

const SdkCall* SdkStandIn::LastCall(std::string_view aCall) const
{
    for (auto it = _calls.rbegin(); it != _calls.rend(); ++it)
    {
        if (it->call == aCall)
        {
            return &*it;
        }
    }
    return nullptr;
}

void SdkStandIn::Record(std::string_view aCall, SdkArgs aArgs)
{
    _calls.push_back(SdkCallLog::Record(_sdkName, aCall, std::move(aArgs)));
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
