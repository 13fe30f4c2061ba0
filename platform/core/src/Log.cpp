/*
 * Drops messages below a minimum level and hands the rest to one process-wide sink, or to stderr
 * while no sink is set. The sink sits behind a mutex, but the level is a separate atomic, so a
 * dropped message costs no lock. LogCapture installs a sink that stores lines and puts the former
 * sink and level back when destroyed, so nested captures must end in reverse order of creation.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <mutex>

namespace platform
{

namespace
{

std::mutex& SinkMutex()
{
    // Built on first use, so logging from another file's static initializer finds it ready.
    static std::mutex m;
    return m;
}

LogSink& SinkSlot()
{
    static LogSink sink;
    return sink;
}

std::atomic<int>& MinLevel()
{
    static std::atomic<int> level{static_cast<int>(LogLevel::Info)};
    return level;
}

void DefaultSink(LogLevel aLevel, std::string_view aWhere, std::string_view aMessage)
{
    std::fprintf(stderr, "[%.*s] %.*s: %.*s\n", static_cast<int>(LogLevelName(aLevel).size()),
                 LogLevelName(aLevel).data(), static_cast<int>(aWhere.size()), aWhere.data(),
                 static_cast<int>(aMessage.size()), aMessage.data());
}

} // namespace

std::string_view LogLevelName(LogLevel aLevel)
{
    switch (aLevel)
    {
    case LogLevel::Verbose:
        return "verbose";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "info";
}

// Ignores case, but the whole name must match: "Warning" parses and "warn" does not. On failure
// aOut keeps its value.
bool ParseLogLevel(std::string_view aText, LogLevel& aOut)
{
    std::string lower(aText);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (LogLevel l : {LogLevel::Verbose, LogLevel::Info, LogLevel::Warning, LogLevel::Error})
        if (lower == LogLevelName(l))
        {
            aOut = l;
            return true;
        }
    return false;
}

void Log(LogLevel aLevel, std::string_view aWhere, std::string_view aMessage)
{
    if (static_cast<int>(aLevel) < MinLevel().load(std::memory_order_relaxed))
        return;
    // Held while the sink runs, so a sink must not call SetLogSink or log a message that passes
    // the filter: the mutex is not recursive.
    std::lock_guard<std::mutex> lock(SinkMutex());
    if (SinkSlot())
        SinkSlot()(aLevel, aWhere, aMessage);
    else
        DefaultSink(aLevel, aWhere, aMessage);
}

LogSink SetLogSink(LogSink aSink)
{
    std::lock_guard<std::mutex> lock(SinkMutex());
    LogSink previous = std::move(SinkSlot());
    SinkSlot() = std::move(aSink);
    return previous;
}

void SetMinimumLogLevel(LogLevel aLevel)
{
    MinLevel().store(static_cast<int>(aLevel), std::memory_order_relaxed);
}

LogLevel MinimumLogLevel()
{
    return static_cast<LogLevel>(MinLevel().load(std::memory_order_relaxed));
}

struct LogCapture::State
{
    mutable std::mutex mutex;
    std::vector<Line> lines;
};

LogCapture::LogCapture(LogLevel aMinimum) : _state(new State), _previousLevel(MinimumLogLevel())
{
    State* state = _state;
    // The sink already runs under the log's lock; the state's own lock guards readers on other threads.
    _previous = SetLogSink([state](LogLevel aLevel, std::string_view aWhere, std::string_view aMessage) {
        std::lock_guard<std::mutex> lock(state->mutex);
        state->lines.push_back({aLevel, std::string(aWhere), std::string(aMessage)});
    });
    SetMinimumLogLevel(aMinimum);
}

LogCapture::~LogCapture()
{
    // The sink goes first: SetLogSink waits for a running call to finish, so afterwards no thread
    // can reach the state deleted below.
    SetLogSink(std::move(_previous));
    SetMinimumLogLevel(_previousLevel);
    delete _state;
}

std::vector<LogCapture::Line> LogCapture::Lines() const
{
    std::lock_guard<std::mutex> lock(_state->mutex);
    return _state->lines;
}

// aLevel is a floor here but an exact match in Count: an Error line satisfies a search at Warning,
// yet does not add to Count(Warning). An empty aText matches any line at or above the level.
bool LogCapture::Contains(std::string_view aText, LogLevel aLevel) const
{
    std::lock_guard<std::mutex> lock(_state->mutex);
    for (const Line& l : _state->lines)
        if (l.level >= aLevel &&
            (l.message.find(aText) != std::string::npos || l.where.find(aText) != std::string::npos))
            return true;
    return false;
}

size_t LogCapture::Count(LogLevel aLevel) const
{
    std::lock_guard<std::mutex> lock(_state->mutex);
    return static_cast<size_t>(
        std::count_if(_state->lines.begin(), _state->lines.end(), [&](const Line& l) { return l.level == aLevel; }));
}

void LogCapture::Clear()
{
    std::lock_guard<std::mutex> lock(_state->mutex);
    _state->lines.clear();
}

} // namespace platform
