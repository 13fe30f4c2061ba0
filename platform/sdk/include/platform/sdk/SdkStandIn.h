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
// Call log. Every call is recorded once, in one process-wide call store; each stand-in's call list and the
// process-wide SdkCallLog are views over it, each emptied on its own (ClearCalls, SdkCallLog::Clear), and a
// call stays in the log after its stand-in is gone. The store keeps the newest SdkCallLog::Capacity() calls
// (kDefaultCapacity unless set; the desktop SDK settings set it, tests that count every call set
// kUnbounded): an older call leaves every view, and its record's place is used again, so a build that runs
// for hours holds a fixed amount of memory. Unless switched off, each call is also appended as one JSON
// object per line to "sdk-calls.jsonl" in the data folder:
//   {"seq":12,"sdk":"mediation","call":"ShowInterstitial","args":{"adUnitId":"...","placement":"..."}}
// The caller places its call in the store itself; while the file is written, it also puts a compact copy
// of what the call's line needs on a tape (a large ring of bytes, in call order), and a writer thread makes
// the file's lines from it a stretch at a time, so the caller formats no line and the store's records are
// never another thread's to read. Every query of the store (Calls, CountCalls, LastCall, Events, All, the
// clears) sees every call made before it. The file stays open and is written through a buffer: lines go
// out when the buffer is full, and all of them on Flush (the kit calls it when the app is paused and when
// the game quits), when the file is switched off or changes, when the data folder changes (the calls made
// before go to the old folder's file), at exit and before a fork (the writer stops first; a forked child
// starts its own when it needs one; after exit each call's line goes out at once). A crash loses at most
// the unwritten tail of this debug log: the lines still on the tape (about 64 KB of them while the writer
// keeps up) and the buffer.
// Secret arguments (SDK keys, tokens) are recorded only as "<secret: N chars>". The frequent calls (an
// analytics event, a publisher event, an attribution event) keep their argument record as it came; their
// text is made when someone reads the call.
//
// Calls may be recorded from any thread: a call takes the store's lock, which the queries take too; the
// file has its own lock, which the writer takes (and a caller, when the writer cannot keep up).
//
// Thread: main thread, except where a stand-in's header says otherwise.

#include "platform/core/Event.h"

#include <cstddef>
#include <cstdint>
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

    // How many calls the store keeps, the newest (see the call log above). Lowering it drops the oldest
    // at once; 0 keeps none (the file still gets every call).
    static constexpr std::size_t kUnbounded = static_cast<std::size_t>(-1);
    static constexpr std::size_t kDefaultCapacity = 1024;
    static void SetCapacity(std::size_t aCalls);
    static std::size_t Capacity();

    // Appending to the file is on by default; the file is DataFolder::File("sdk-calls.jsonl") unless set.
    static void SetFileEnabled(bool aEnabled);
    static void SetFile(const std::filesystem::path& aPath);
    static std::filesystem::path File();
    // Writes out the buffered lines of the file.
    static void Flush();
};

struct AnalyticsEvent;
struct PublisherEvent;
struct AttributionEvent;
struct CallStore;
struct CallViews;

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

    // This stand-in's calls, in order (those the store still holds).
    // The reference stays valid until the next call of Calls, LastCall or ClearCalls.
    const std::vector<SdkCall>& Calls() const;
    std::size_t CountCalls(std::string_view aCall) const;
    // The last call named aCall, or null.
    const SdkCall* LastCall(std::string_view aCall) const;
    void ClearCalls();

    // Answers waiting for their frame.
    int PendingAnswers() const { return *_pending; }

protected:
    void Record(std::string_view aCall, SdkArgs aArgs = {});

    // The frequent calls ("LogEvent", "SendEvent", "TrackEvent"): the record is kept as it is and made into
    // the call's text only when read. aKeep: also one of this stand-in's own records (its event list).
    void RecordKept(AnalyticsEvent&& aEvent, bool aKeep);
    void RecordKept(PublisherEvent&& aEvent, bool aKeep);
    void RecordKept(AttributionEvent&& aEvent, bool aKeep);
    // Brings aMade (copies of the kept records, made by earlier calls) up to the records the store still
    // holds: the ones it let go leave the front, the new ones are copied onto the end.
    void MakeKept(std::vector<AnalyticsEvent>& aMade) const;
    void MakeKept(std::vector<PublisherEvent>& aMade) const;
    void MakeKept(std::vector<AttributionEvent>& aMade) const;

    // Runs aAnswer on the frame aScript says (never now); dropped when this stand-in is gone.
    void Answer(const SdkScript& aScript, std::function<void()> aAnswer);
    // Runs aAnswer on the next frame.
    void AnswerNextFrame(std::function<void()> aAnswer) { Answer(SdkScript::Now(), std::move(aAnswer)); }

private:
    friend struct CallStore;

    // Drops from _made the calls the store let go and copies the new ones in. Under the store's lock.
    void SyncMade() const;

    std::string _sdkName;
    std::uint32_t _sdkId;
    std::map<std::string, SdkScript, std::less<>> _standing;
    std::map<std::string, std::vector<SdkScript>, std::less<>> _queued;
    // Views over the call store (guarded by the store's lock): the calls since ClearCalls and the kept
    // records, by the calls' numbers there, and how far the copies in _made and in MakeKept's list reach.
    std::unique_ptr<CallViews> _views;
    mutable std::vector<SdkCall> _made;
    std::shared_ptr<bool> _alive;
    std::shared_ptr<int> _pending;
};

} // namespace platform
