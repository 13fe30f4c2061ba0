// Text forms shared by the analytics sources.
#pragma once

#include <string>
#include <typeinfo>

namespace kit_analytics
{
// The readable name of a C++ type ("LevelStartEvent").
std::string TypeName(const std::type_info& aType);
// The shortest text that reads back as the same float ("12.5", "3").
std::string ShortestText(float aValue);
std::string ShortestText(double aValue);
} // namespace kit_analytics
