/*
 * Turns C++ type names and floating-point numbers into text for analytics.
 */
#include "analytics/AnalyticsText.h"

#include <charconv>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace kit_analytics
{

std::string TypeName(const std::type_info& aType)
{
    int status = 0;
    // The demangler allocates with malloc, hence std::free as the deleter; if it fails, the raw
    // name is returned.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(aType.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(aType.name());
}

std::string ShortestText(float aValue)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, aValue);
    return std::string(buffer, result.ptr);
}

std::string ShortestText(double aValue)
{
    // The longest shortest form of a double takes 24 characters, so 32 are enough.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, aValue);
    return std::string(buffer, result.ptr);
}

} // namespace kit_analytics
