#pragma once

// Until core's Log lands everywhere this keeps the module building on its own; the fallback writes to
// stderr with the same signature.
#if __has_include(<platform/core/Log.h>)
#include <platform/core/Log.h>
#else
#include <cstdio>
#include <string_view>
namespace platform
{
enum class LogLevel
{
    Verbose,
    Info,
    Warning,
    Error
};
inline void Log(LogLevel aLevel, std::string_view aWhere, std::string_view aMessage)
{
    static const char* const names[] = {"verbose", "info", "warning", "error"};
    std::fprintf(stderr, "[%s] %.*s: %.*s\n", names[static_cast<int>(aLevel)], static_cast<int>(aWhere.size()),
                 aWhere.data(), static_cast<int>(aMessage.size()), aMessage.data());
}
} // namespace platform
#endif
