// The one log every platform module and the game write through.
//
// Thread-safe: Log may be called from any thread; the sink is called under a lock, one line at a time,
// on the calling thread. A sink must not call Log itself (it would deadlock) and should be quick.
// aWhere names the place the line is about: a file path, an object path ("Boot/Game"), a field
// ("Egg.mass") or a module ("physics"). Lines below the minimum level are dropped before the sink.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform
{

enum class LogLevel
{
    Verbose,
    Info,
    Warning,
    Error,
};

// Short fixed name of a level: "verbose", "info", "warning", "error".
std::string_view LogLevelName(LogLevel aLevel);
// Parses a level name as above (case-insensitive); returns false and leaves aOut unchanged otherwise.
bool ParseLogLevel(std::string_view aText, LogLevel& aOut);

using LogSink = std::function<void(LogLevel aLevel, std::string_view aWhere, std::string_view aMessage)>;

void Log(LogLevel aLevel, std::string_view aWhere, std::string_view aMessage);

inline void LogVerbose(std::string_view aWhere, std::string_view aMessage)
{
    Log(LogLevel::Verbose, aWhere, aMessage);
}
inline void LogInfo(std::string_view aWhere, std::string_view aMessage)
{
    Log(LogLevel::Info, aWhere, aMessage);
}
inline void LogWarning(std::string_view aWhere, std::string_view aMessage)
{
    Log(LogLevel::Warning, aWhere, aMessage);
}
inline void LogError(std::string_view aWhere, std::string_view aMessage)
{
    Log(LogLevel::Error, aWhere, aMessage);
}

// Replaces the sink; an empty function restores the default sink, which writes
// "[level] where: message" to stderr. Returns the previous sink (empty when it was the default).
LogSink SetLogSink(LogSink aSink);

// Lines below aLevel are dropped. Default: Info.
void SetMinimumLogLevel(LogLevel aLevel);
LogLevel MinimumLogLevel();

// Test helper: captures every line while alive (whatever the minimum level is set to, only lines at or
// above it arrive) and restores the previous sink and level when it goes out of scope.
class LogCapture
{
public:
    struct Line
    {
        LogLevel level;
        std::string where;
        std::string message;
    };

    explicit LogCapture(LogLevel aMinimum = LogLevel::Verbose);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // A copy, safe to read while other threads log.
    std::vector<Line> Lines() const;
    // True when some captured line at aLevel or above contains aText in its message or where.
    bool Contains(std::string_view aText, LogLevel aLevel = LogLevel::Verbose) const;
    size_t Count(LogLevel aLevel) const;
    void Clear();

private:
    struct State;
    State* _state;
    LogSink _previous;
    LogLevel _previousLevel;
};

} // namespace platform
