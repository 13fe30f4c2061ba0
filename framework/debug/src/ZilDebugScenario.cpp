/*
 * Runs the systems of a scenario one by one under a stopwatch and writes their counts and the time
 * spent into the name of a scene object. Add and Remove keep timing records beside the base's
 * system lists; TimedWalk looks up the record of the system it is about to call and feeds the
 * measured time to it and to the phase total. BuildName then turns the list sizes and that total
 * into text. While the scenario is locked, the records change first and the system is noted, so
 * that the replayed call goes straight to the base.
 */
#include "framework/ZilDebugScenario.h"

#include "framework/ZilDebugScenarioBehaviour.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <platform/core/Engine.h>
#include <platform/core/Time.h>
#include <platform/core/Transform.h>
#include <type_traits>

namespace
{

// Entry n is the text of n, so building the name allocates no number texts.
const std::array<std::string, 101>& Numbers()
{
    // Built on the first call and handed out by reference afterwards.
    static const std::array<std::string, 101> numbers = []
    {
        std::array<std::string, 101> texts;
        for (std::size_t i = 0; i < texts.size(); ++i)
        {
            texts[i] = std::to_string(i);
        }
        return texts;
    }();
    return numbers;
}

void AppendCount(std::string& aOut, int aCount)
{
    // The upper bound matches the last index of the 101-entry table, so the two must change
    // together.
    if (aCount >= 0 && aCount <= 100)
    {
        aOut += Numbers()[static_cast<std::size_t>(aCount)];
    }
    else
    {
        aOut += ">100";
    }
}

// "0.###": at most three decimals, no trailing zeros, no point for a whole number; always the "C" format
// (to_chars ignores the process locale).
void AppendMilliseconds(std::string& aOut, double aValue)
{
    // Large enough for any finite double in fixed notation: up to 309 integer digits, a sign, the
    // point and three decimals.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), aValue, std::chars_format::fixed, 3);
    if (result.ec != std::errc())
    {
        aOut += '0';
        return;
    }
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    // The zeros are cut only when there is a point, which also stops the loop: 2.500 becomes
    // "2.5", and 100.000 becomes "100." and then "100".
    if (text.find('.') != std::string_view::npos)
    {
        while (text.back() == '0')
        {
            text.remove_suffix(1);
        }
        if (text.back() == '.')
        {
            text.remove_suffix(1);
        }
    }
    aOut += text;
}

// Takes one entry of aSystem out of aList; false when there is none.
bool TakeOne(std::vector<ISystem*>& aList, ISystem* aSystem)
{
    const auto found = std::find(aList.begin(), aList.end(), aSystem);
    if (found == aList.end())
    {
        return false;
    }
    aList.erase(found);
    return true;
}

// Counts a plain system as one and asks a nested timing scenario for its own total, which recurses
// to any depth. Two plain systems and a nested scenario holding three give 5; an empty nested
// scenario adds 0.
template <class Phase> int CountThrough(const std::vector<ZilPriorityPair<Phase>>& aList, bool aInitialize)
{
    int count = 0;
    for (const auto& pair : aList)
    {
        if (const auto* nested = dynamic_cast<const ZilDebugScenario*>(pair.System))
        {
            count += aInitialize ? nested->TotalInitializeSystemsCount() : nested->TotalExecuteSystemsCount();
        }
        else
        {
            ++count;
        }
    }
    return count;
}

} // namespace

ZilDebugScenario::ZilDebugScenario(std::string aName) : ZilBaseScenario(std::move(aName))
{
    _updateInterval = 0.25f;
    if (platform::Engine* engine = platform::Engine::Current())
    {
        platform::GameObject* container = engine->CreateGameObject(Name);
        container->AddComponent<ZilDebugScenarioBehaviour>()->Init(this);
        _container = container;
    }
    // BuildName returns early until this is set, so it must come before the call that gives the
    // new container its first figures.
    _isInit = true;
    BuildName();
}

ZilDebugScenario::~ZilDebugScenario()
{
    if (platform::GameObject* container = _container.Get())
    {
        if (auto* behaviour = container->GetComponent<ZilDebugScenarioBehaviour>())
        {
            behaviour->Scenario = nullptr;
        }
        platform::Object::Destroy(container);
    }
}

ISystem* ZilDebugScenario::Add(ISystem* aSystem, int aPriority)
{
    if (aSystem == nullptr)
    {
        return nullptr;
    }
    const bool deferred = IsLocked();
    // Each replayed Add uses up one note, so a system added twice while locked is matched twice
    // and gets no extra records.
    if (!deferred && TakeOne(_addedWhileLocked, aSystem))
    {
        return ZilBaseScenario::Add(aSystem, aPriority);
    }
    auto* nested = dynamic_cast<ZilDebugScenario*>(aSystem);
    // A scenario added to itself must not have its container parented to itself.
    if (nested != nullptr && nested != this)
    {
        platform::GameObject* child = nested->Container();
        platform::GameObject* parent = Container();
        if (child != nullptr && parent != nullptr)
        {
            child->transform().SetParent(&parent->transform(), false);
        }
    }
    // Both lists share this one record, so a system with both phases mixes its initialize and
    // execute times in the same average, minimum and maximum.
    auto record = std::make_shared<ZilSystemInfo>(aSystem);
    if (record->IsInitializeSystem)
    {
        _initializeSystemsInfos.push_back(record);
    }
    if (record->IsExecuteSystem)
    {
        _executeSystemsInfos.push_back(record);
    }
    if (deferred)
    {
        _addedWhileLocked.push_back(aSystem);
    }
    return ZilBaseScenario::Add(aSystem, aPriority);
}

ISystem* ZilDebugScenario::Remove(ISystem* aSystem)
{
    if (aSystem == nullptr)
    {
        return nullptr;
    }
    const bool deferred = IsLocked();
    if (!deferred && TakeOne(_removedWhileLocked, aSystem))
    {
        return ZilBaseScenario::Remove(aSystem);
    }
    if (auto* nested = dynamic_cast<ZilDebugScenario*>(aSystem); nested != nullptr && nested != this)
    {
        platform::Object::Destroy(nested->Container());
    }
    const auto ofSystem = [aSystem](const std::shared_ptr<ZilSystemInfo>& aInfo)
    { return aInfo->System == aSystem; };
    // Takes out every record of the system, however many times it was added, whereas TakeOne uses
    // up a single note.
    std::erase_if(_initializeSystemsInfos, ofSystem);
    std::erase_if(_executeSystemsInfos, ofSystem);
    if (deferred)
    {
        _removedWhileLocked.push_back(aSystem);
    }
    return ZilBaseScenario::Remove(aSystem);
}

// Walks the list from its end and times each call. The systems being called may change the list
// and the records, so nothing read from either is kept from one step to the next.
template <class Phase, void (Phase::*Step)()>
void ZilDebugScenario::TimedWalk(const std::vector<ZilPriorityPair<Phase>>& aList, const SystemInfos& aInfos)
{
    for (std::size_t i = aList.size(); i-- > 0;)
    {
        // A call may have shortened the list. If the call at index 4 of five entries leaves only
        // two, indexes 3 and 2 are skipped and the walk goes on at 1.
        if (i >= aList.size())
        {
            continue;
        }
        Phase* system = aList[i].System;
        // Held for the call: the system may remove itself, and its record with it.
        std::shared_ptr<ZilSystemInfo> record;
        // The record is matched through the phase pointer because that is what the list holds. The
        // first match wins, so a system listed twice gathers its samples in one record.
        for (const auto& info : aInfos)
        {
            if constexpr (std::is_same_v<Phase, IInitializeSystem>)
            {
                if (info->_initialize == system)
                {
                    record = info;
                    break;
                }
            }
            else
            {
                if (info->_execute == system)
                {
                    record = info;
                    break;
                }
            }
        }
        // Only an inactive record stops the call; a system without a record still runs and counts
        // towards the total.
        if (record != nullptr && !record->isActive)
        {
            continue;
        }
        // Start continues from the time already gathered, so without the reset each system would
        // be charged for the ones before it.
        _stopwatch.Reset();
        _stopwatch.Start();
        (system->*Step)();
        _stopwatch.Stop();
        const double duration = _stopwatch.ElapsedMilliseconds();
        // For a nested scenario this is the duration of its whole phase, including its own
        // bookkeeping.
        _totalDuration += duration;
        if (record != nullptr)
        {
            record->AddExecutionDuration(duration);
        }
    }
}

void ZilDebugScenario::Initialize()
{
    _totalDuration = 0.0;
    TimedWalk<IInitializeSystem, &IInitializeSystem::Initialize>(InitializeSystems(),
                                                                 _initializeSystemsInfos);
    BuildName();
}

void ZilDebugScenario::Execute()
{
    if (isPaused || !IsEnabled())
    {
        return;
    }
    _totalDuration = 0.0;
    const auto period = static_cast<std::int64_t>(avgResetDuration);
    // The check for a positive period comes first because it also keeps the modulo from dividing
    // by zero. With a period of 60, frames 60 and 120 restart the averages.
    if (period > 0 && platform::Time::frameCount() % period == 0)
    {
        ResetDurations();
    }
    TimedWalk<IExecuteSystem, &IExecuteSystem::Execute>(ExecuteSystems(), _executeSystemsInfos);
    const float now = platform::Time::time();
    // The name shows the total of the frame that rebuilds it, not an average over the interval.
    // After a rebuild at 1.00 s, a frame at 1.20 s leaves the text alone and one at 1.25 s
    // replaces it.
    if (now - _lastUpdateTime >= _updateInterval)
    {
        _lastUpdateTime = now;
        BuildName();
    }
}

void ZilDebugScenario::ResetDurations()
{
    // A record listed in both lists is reset twice, which changes nothing.
    for (const auto& info : _initializeSystemsInfos)
    {
        info->ResetDurations();
    }
    for (const auto& info : _executeSystemsInfos)
    {
        info->ResetDurations();
    }
}

int ZilDebugScenario::TotalInitializeSystemsCount() const
{
    return CountThrough(InitializeSystems(), true);
}

int ZilDebugScenario::TotalExecuteSystemsCount() const
{
    return CountThrough(ExecuteSystems(), false);
}

void ZilDebugScenario::BuildName()
{
    if (!_isInit)
    {
        return;
    }
    _stringBuilder += Name;
    _stringBuilder += " (";
    AppendCount(_stringBuilder, InitializeSystemsCount());
    _stringBuilder += " ini, ";
    AppendCount(_stringBuilder, ExecuteSystemsCount());
    _stringBuilder += " exe, ";
    AppendMilliseconds(_stringBuilder, _totalDuration);
    _stringBuilder += " ms)";
    if (platform::GameObject* container = _container.Get())
    {
        container->SetName(_stringBuilder);
    }
    // The member is emptied for the next build, which appends to it and can reuse its storage.
    _stringBuilder.clear();
}
