/*
 * Builds the record for one system, working out its display name and phase views once, and gathers
 * the durations measured for it. The timing scenario creates the record, adds a sample after each
 * call and restarts the averages through it.
 */
#include "framework/ZilSystemInfo.h"

#include "framework/ZilDebugScenario.h"

#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace
{

// The unqualified name of the dynamic type: the last part outside template arguments.
std::string TypeName(const ISystem& aSystem)
{
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(aSystem).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : typeid(aSystem).name();
    // The demangled text is allocated with malloc and has been copied into name by now; freeing
    // null does nothing.
    std::free(demangled);
    // Only separators outside angle brackets move the start, so "game::Box<ui::Item>" gives
    // "Box<ui::Item>" and not "Item>".
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < name.size(); ++i)
    {
        const char c = name[i];
        if (c == '<')
        {
            ++depth;
        }
        else if (c == '>')
        {
            --depth;
        }
        else if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':')
        {
            start = i + 2;
        }
    }
    return name.substr(start);
}

std::string SystemName(ISystem* aSystem)
{
    if (const auto* scenario = dynamic_cast<const ZilBaseScenario*>(aSystem))
    {
        return scenario->Name;
    }
    std::string name = TypeName(*aSystem);
    // "game::MoveSystem" arrives here as "MoveSystem" and leaves as "Move".
    if (name.ends_with(ZilSystemInfo::SYSTEM_SUFFIX))
    {
        name.resize(name.size() - ZilSystemInfo::SYSTEM_SUFFIX.size());
    }
    return name;
}

} // namespace

ZilSystemInfo::ZilSystemInfo(ISystem* aSystem)
    : System(aSystem), Name(SystemName(aSystem)),
      IsInitializeSystem(dynamic_cast<IInitializeSystem*>(aSystem) != nullptr),
      IsExecuteSystem(dynamic_cast<IExecuteSystem*>(aSystem) != nullptr),
      _initialize(dynamic_cast<IInitializeSystem*>(aSystem)),
      _execute(dynamic_cast<IExecuteSystem*>(aSystem)), _nested(dynamic_cast<ZilDebugScenario*>(aSystem))
{
}

void ZilSystemInfo::AddExecutionDuration(double aDuration)
{
    // Samples of 2, 5 and 1 ms set the minimum to 2, then the maximum to 5, then the minimum to 1.
    if (aDuration < _minExecutionDuration || _minExecutionDuration == 0.0)
    {
        _minExecutionDuration = aDuration;
    }
    else if (aDuration > _maxExecutionDuration)
    {
        _maxExecutionDuration = aDuration;
    }
    _accumulatedExecutionDuration += aDuration;
    ++_durationCount;
}

void ZilSystemInfo::ResetDurations()
{
    _accumulatedExecutionDuration = 0.0;
    _durationCount = 0;
    // Reaches down through nested scenarios of any depth, since each one resets its own records in
    // turn.
    if (_nested != nullptr)
    {
        _nested->ResetDurations();
    }
}
