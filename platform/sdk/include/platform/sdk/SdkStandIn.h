#pragma once

// What every desktop stand-in of an outside SDK shares: scripted outcomes, the call log and answers on a
// later frame.
//
// Answers. A stand-in never calls back inside the call that caused the answer. Each operation that answers
// takes the next SdkScript for its name: Now answers on the next frame, Later after `frames` frames, Never
// not at all; `success` chooses the success or the failure answer. Frames are counted by MainThread::Post
// hops (one per drain, so one per engine frame). An answer still pending when its stand-in is destroyed is
// dropped. Scripts: QueueScript ones are used first, one per call, in order; then the standing SetScript
// one; then the stand-in's default (Now, success).
//
// Call log. Every call is recorded in memory (per stand-in and in the process-wide SdkCallLog) and, unless
// switched off, appended as one JSON object per line to "sdk-calls.jsonl" in the data folder:
//   {"seq":12,"sdk":"mediation","call":"ShowInterstitial","args":{"adUnitId":"...","placement":"..."}}
// Secret arguments (SDK keys, tokens) are recorded only as "<secret: N chars>".
//
// Thread: main thread, except where a stand-in's header says otherwise.

#include "platform/core/Event.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform
{

enum class SdkTiming
{
    Now,   // on the next frame
    Later, // after SdkScript::frames frames
    Never, // no answer at all
};

struct SdkScript
{
    SdkTiming timing = SdkTiming::Now;
    bool success = true;
    int frames = 3; // for Later; at least 1

    static SdkScript Now(bool aSuccess = true) { return {SdkTiming::Now, aSuccess, 1}; }
    static SdkScript Later(int aFrames, bool aSuccess = true) { return {SdkTiming::Later, aSuccess, aFrames}; }
    static SdkScript Never() { return {SdkTiming::Never, true, 0}; }
};

using SdkArgs = std::vector<std::pair<std::string, std::string>>;

struct SdkCall
{
    std::uint64_t seq = 0; // process-wide order of calls
    std::string sdk;       // e.g. "mediation"
    std::string call;      // e.g. "LoadInterstitial"
    SdkArgs args;          // in the order given; values as text

    // The value of argument aName, or empty.
    std::string_view Arg(std::string_view aName) const;
};

// Marks an argument value as secret: recorded as "<secret: N chars>".
std::string RedactSecret(std::string_view aSecret);

// Reads a secret: the environment variable aEnvName when it is set and not empty, else aFromSettings (the
// value of the build's settings resource). Never logs either.
std::string ReadSecret(std::string_view aEnvName, std::string_view aFromSettings = {});

class SdkCallLog
{
public:
    // Every call of every stand-in since the last Clear, in order.
    static std::vector<SdkCall> All();
    static void Clear();
    // Appending to the file is on by default; the file is DataFolder::File("sdk-calls.jsonl") unless set.
    static void SetFileEnabled(bool aEnabled);
    static void SetFile(const std::filesystem::path& aPath);
    static std::filesystem::path File();
    // Used by stand-ins; returns the recorded call (with its seq).
    static SdkCall Record(std::string_view aSdk, std::string_view aCall, SdkArgs aArgs);
};

// Calls kept compactly: names and values appended to one text buffer that keeps its capacity across
// Clear, so recording a call costs no allocation once the buffer has grown. SdkCall records are made
// only when someone reads them.
class SdkCallBook
{
public:
    struct ArgRef
    {
        std::uint32_t name, nameLength, value, valueLength;
    };
    struct Entry
    {
        std::uint64_t seq;
        std::uint32_t sdk, sdkLength, call, callLength;
        std::uint32_t firstArg, argCount;
        std::uint32_t textEnd; // an entry's texts sit together, from sdk to textEnd
    };

    std::size_t Size() const { return _entries.size(); }
    const Entry& At(std::size_t aIndex) const { return _entries[aIndex]; }
    std::string_view Text(std::uint32_t aOffset, std::uint32_t aLength) const { return {_text.get() + aOffset, aLength}; }
    std::string_view CallName(std::size_t aIndex) const { return Text(_entries[aIndex].call, _entries[aIndex].callLength); }
    const ArgRef& Arg(std::uint32_t aIndex) const { return _args[aIndex]; }

    // Building one entry: Begin, then the arguments (a name may come in two parts), then Commit.
    void Begin(std::string_view aSdk, std::string_view aCall);
    void AddArg(std::string_view aName, std::string_view aValue)
    {
        const auto at = static_cast<std::uint32_t>(_textSize);
        char* out = Grow(aName.size() + aValue.size());
        std::memcpy(out, aName.data(), aName.size());
        std::memcpy(out + aName.size(), aValue.data(), aValue.size());
        const auto nameLength = static_cast<std::uint32_t>(aName.size());
        _args.push_back({at, nameLength, at + nameLength, static_cast<std::uint32_t>(aValue.size())});
        ++_open.argCount;
    }
    void AddArg(std::string_view aNamePrefix, std::string_view aName, std::string_view aValue);
    void Commit(std::uint64_t aSeq);
    // Copies entry aIndex of aOther here (same seq).
    void CopyEntry(const SdkCallBook& aOther, std::size_t aIndex);

    SdkCall Make(std::size_t aIndex) const;
    // Every entry as SdkCall records; made on demand, kept until Clear.
    const std::vector<SdkCall>& Calls() const;
    void Clear();

private:
    // aLength more bytes at the end of the text; returns where they start.
    char* Grow(std::size_t aLength)
    {
        if (_textSize + aLength > _textCapacity)
        {
            Reserve(_textSize + aLength);
        }
        char* at = _text.get() + _textSize;
        _textSize += aLength;
        return at;
    }
    void Reserve(std::size_t aCapacity);

    // A plain buffer rather than a string: a call appends some thirty short pieces, and a string's
    // append pays its checks (and a resize its zero fill) on every one.
    std::unique_ptr<char[]> _text;
    std::size_t _textSize = 0;
    std::size_t _textCapacity = 0;
    std::vector<ArgRef> _args;
    std::vector<Entry> _entries;
    Entry _open{};
    mutable std::vector<SdkCall> _made;
};

class SdkStandIn
{
public:
    explicit SdkStandIn(std::string aSdkName);
    virtual ~SdkStandIn();
    SdkStandIn(const SdkStandIn&) = delete;
    SdkStandIn& operator=(const SdkStandIn&) = delete;

    const std::string& SdkName() const { return _sdkName; }

    // Scripts by operation name (each stand-in's header lists its operations).
    void SetScript(std::string_view aOperation, SdkScript aScript);
    void QueueScript(std::string_view aOperation, SdkScript aScript);
    void ClearScripts();
    // Takes the script for the next call of aOperation (queued first, then standing, then default).
    SdkScript NextScript(std::string_view aOperation);

    // This stand-in's calls, in order.
    // The reference stays valid until the next call of Calls, LastCall or ClearCalls.
    const std::vector<SdkCall>& Calls() const { return _calls.Calls(); }
    std::size_t CountCalls(std::string_view aCall) const;
    // The last call named aCall, or null.
    const SdkCall* LastCall(std::string_view aCall) const;
    void ClearCalls() { _calls.Clear(); }

    // Answers waiting for their frame.
    int PendingAnswers() const { return *_pending; }

protected:
    void Record(std::string_view aCall, SdkArgs aArgs = {});

    // Records one call without building its argument list first:
    //   RecordCall("SendEvent").Arg("eventName", e.eventName).Arg("level", e.level);
    // The call is recorded when the returned object goes away (at the end of the statement).
    class CallRecorder
    {
    public:
        explicit CallRecorder(SdkStandIn& aOwner, std::string_view aCall);
        ~CallRecorder();
        CallRecorder(const CallRecorder&) = delete;
        CallRecorder& operator=(const CallRecorder&) = delete;
        CallRecorder& Arg(std::string_view aName, std::string_view aValue);
        CallRecorder& Arg(std::string_view aName, const std::string& aValue) { return Arg(aName, std::string_view(aValue)); }
        CallRecorder& Arg(std::string_view aName, const char* aValue) { return Arg(aName, std::string_view(aValue)); }
        // As std::to_string writes it.
        CallRecorder& Arg(std::string_view aName, std::int64_t aValue);
        CallRecorder& Arg(std::string_view aName, int aValue) { return Arg(aName, static_cast<std::int64_t>(aValue)); }
        // The name is aNamePrefix followed by aName.
        CallRecorder& Arg(std::string_view aNamePrefix, std::string_view aName, std::string_view aValue);

    private:
        SdkStandIn& _owner;
    };
    CallRecorder RecordCall(std::string_view aCall) { return CallRecorder(*this, aCall); }
    // Runs aAnswer on the frame aScript says (never now); dropped when this stand-in is gone.
    void Answer(const SdkScript& aScript, std::function<void()> aAnswer);
    // Runs aAnswer on the next frame.
    void AnswerNextFrame(std::function<void()> aAnswer) { Answer(SdkScript::Now(), std::move(aAnswer)); }

private:
    std::string _sdkName;
    std::map<std::string, SdkScript, std::less<>> _standing;
    std::map<std::string, std::vector<SdkScript>, std::less<>> _queued;
    SdkCallBook _calls;
    std::shared_ptr<bool> _alive;
    std::shared_ptr<int> _pending;
};

} // namespace platform
