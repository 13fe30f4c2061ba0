/*
 * Reads a JSON list of timed input events and plays it into an input state. Parse skips a faulty
 * event with a logged error, but returns null when the document as a whole cannot be used. Feed,
 * called with a rising frame number and time, queues an entry once when it falls due, and fits
 * positions to the current screen if the script names another size. What Feed remembers between
 * calls, namely the fed flags, the first unfed index and each pointer's last position, is cleared
 * by Rewind.
 */
#include "platform/input/ScriptedInput.h"

#include "platform/core/Log.h"
#include "platform/input/InputState.h"
#include "platform/input/Screen.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <fstream>
#include <sstream>

namespace platform
{
namespace
{

using Json = nlohmann::json;

// False for a missing key, a value that is no number and one that does not fit a float; aOut is
// then unchanged. ParseEntry thus treats an unusable "x" as if it were absent.
bool ReadNumber(const Json& aObject, const char* aKey, float& aOut)
{
    auto it = aObject.find(aKey);
    if (it == aObject.end() || !it->is_number())
    {
        return false;
    }
    // Checked as a double: a larger value converted to float is undefined.
    const double d = it->get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
    {
        return false;
    }
    aOut = static_cast<float>(d);
    return true;
}

// Fills aEntry from one event object; returns an error text, empty on success.
std::string ParseEntry(const Json& aItem, ScriptedInput::Entry& aEntry)
{
    if (!aItem.is_object())
    {
        // The error texts are sentence endings: Parse puts "event skipped: it " in front of them.
        return "is not an object";
    }
    auto frame = aItem.find("frame");
    auto time = aItem.find("time");
    // The two tests are equal when both keys are missing or both are present, and either case is
    // refused.
    if ((frame == aItem.end()) == (time == aItem.end()))
    {
        return "needs exactly one of \"frame\" and \"time\"";
    }
    if (frame != aItem.end())
    {
        if (!frame->is_number_integer() || frame->get<std::int64_t>() < 0)
        {
            return "\"frame\" must be an integer >= 0";
        }
        aEntry.frame = frame->get<std::int64_t>();
    }
    else
    {
        if (!time->is_number() || time->get<double>() < 0.0)
        {
            return "\"time\" must be a number >= 0";
        }
        aEntry.time = time->get<double>();
    }
    auto type = aItem.find("type");
    if (type == aItem.end() || !type->is_string())
    {
        return "needs a \"type\"";
    }
    const std::string kind = type->get<std::string>();
    InputEvent& e = aEntry.event;
    if (kind == "key_down" || kind == "key_up")
    {
        e.type = kind == "key_down" ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
        auto key = aItem.find("key");
        if (key == aItem.end() || !key->is_string())
        {
            return "needs a \"key\" name";
        }
        auto code = KeyCodeFromName(key->get<std::string>());
        if (!code)
        {
            return "has an unknown key \"" + key->get<std::string>() + "\"";
        }
        e.key = *code;
        // Key events end here, so any position, id or button they carry is not read.
        return {};
    }
    if (kind == "down")
    {
        e.type = InputEvent::Type::PointerDown;
    }
    else if (kind == "move")
    {
        e.type = InputEvent::Type::PointerMove;
    }
    else if (kind == "up")
    {
        e.type = InputEvent::Type::PointerUp;
    }
    else
    {
        return "has an unknown type \"" + kind + "\"";
    }
    const bool hasX = ReadNumber(aItem, "x", e.position.x);
    const bool hasY = ReadNumber(aItem, "y", e.position.y);
    if (hasX != hasY)
    {
        return "needs both \"x\" and \"y\"";
    }
    if (!hasX)
    {
        if (e.type != InputEvent::Type::PointerUp)
        {
            return "needs \"x\" and \"y\"";
        }
        // Only an "up" may leave out its position; Feed fills in where that pointer last was.
        aEntry.keepPosition = true;
    }
    if (auto id = aItem.find("id"); id != aItem.end())
    {
        if (!id->is_number_integer() || id->get<std::int64_t>() < 0)
        {
            return "\"id\" must be an integer >= 0";
        }
        e.pointerId = id->get<std::int64_t>();
    }
    if (auto button = aItem.find("button"); button != aItem.end())
    {
        if (!button->is_number_integer() || button->get<std::int64_t>() < 0 || button->get<std::int64_t>() > 2)
        {
            return "\"button\" must be 0, 1 or 2";
        }
        e.button = static_cast<int>(button->get<std::int64_t>());
    }
    return {};
}

} // namespace

std::shared_ptr<ScriptedInput> ScriptedInput::LoadFile(const std::string& aPath)
{
    std::ifstream in(aPath, std::ios::binary);
    if (!in)
    {
        LogError(aPath, "cannot open the input script");
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), aPath);
}

std::shared_ptr<ScriptedInput> ScriptedInput::Parse(std::string_view aJson, std::string_view aWhere)
{
    // The last argument turns exceptions off, so broken JSON comes back as a discarded value.
    Json doc = Json::parse(aJson.begin(), aJson.end(), nullptr, false);
    if (doc.is_discarded())
    {
        LogError(aWhere, "the input script is not valid JSON");
        return nullptr;
    }
    // A bare array is taken as the event list itself; an object has to hold it under "events".
    const Json* events = &doc;
    if (doc.is_object())
    {
        auto it = doc.find("events");
        if (it == doc.end())
        {
            LogError(aWhere, "the input script has no \"events\" list");
            return nullptr;
        }
        events = &*it;
    }
    int screenWidth = 0;
    int screenHeight = 0;
    if (doc.is_object())
    {
        if (auto screen = doc.find("screen"); screen != doc.end())
        {
            // Gives 0 for whatever cannot be used: a "screen" that is no object, a missing key, a
            // value that is no integer, or one outside 1 to 100000.
            const auto size = [&screen](const char* aKey) {
                auto it = screen->is_object() ? screen->find(aKey) : screen->end();
                return it != screen->end() && it->is_number_integer() && it->get<std::int64_t>() > 0 &&
                               it->get<std::int64_t>() <= 100000
                           ? static_cast<int>(it->get<std::int64_t>())
                           : 0;
            };
            screenWidth = size("width");
            screenHeight = size("height");
            if (screenWidth == 0 || screenHeight == 0)
            {
                LogError(aWhere, "the input script's \"screen\" needs a positive integer width and height; "
                                 "its pixels are taken as they are");
                // Clears both, since Feed tests only the height before it scales; a lone valid
                // height would otherwise be used with width 0.
                screenWidth = screenHeight = 0;
            }
        }
    }
    if (!events->is_array())
    {
        LogError(aWhere, "the input script's events are not a list");
        return nullptr;
    }
    auto script = std::make_shared<ScriptedInput>();
    script->_screenWidth = screenWidth;
    script->_screenHeight = screenHeight;
    script->_entries.reserve(events->size());
    for (std::size_t i = 0; i < events->size(); ++i)
    {
        Entry entry;
        const std::string error = ParseEntry((*events)[i], entry);
        if (!error.empty())
        {
            // The index is the place in the document's list, which differs from the place in
            // _entries once an event has been skipped.
            Log(LogLevel::Error, std::string(aWhere) + ": events[" + std::to_string(i) + "]",
                "event skipped: it " + error);
            continue;
        }
        script->_entries.push_back(entry);
    }
    // One flag per kept entry; Feed indexes both vectors with the same number.
    script->_fed.assign(script->_entries.size(), false);
    return script;
}

// Clears only the memory of playback. The clock belongs to the caller, who has to restart it as
// well.
void ScriptedInput::Rewind()
{
    _fed.assign(_entries.size(), false);
    _next = 0;
    _lastPositions.clear();
}

void ScriptedInput::Feed(InputState& aState, std::int64_t aFrame, double aTime)
{
    // The list need not be sorted and may mix frames with times, so an entry that is not due does
    // not end the search. Entries due in the same call are queued in list order.
    for (std::size_t i = _next; i < _entries.size(); ++i)
    {
        if (_fed[i])
        {
            continue;
        }
        const Entry& entry = _entries[i];
        // A frame of 0 or more decides; otherwise the time does. Late entries still play: one at
        // time 0.05 is queued at 0.06 if the frames fall at 0.04 and 0.06.
        const bool due = entry.frame >= 0 ? entry.frame <= aFrame : entry.time <= aTime;
        if (!due)
        {
            continue;
        }
        InputEvent e = entry.event;
        const bool pointer = e.type != InputEvent::Type::KeyDown && e.type != InputEvent::Type::KeyUp;
        if (pointer)
        {
            auto last = std::find_if(_lastPositions.begin(), _lastPositions.end(),
                                     [&e](const auto& p) { return p.first == e.pointerId; });
            if (last == _lastPositions.end())
            {
                _lastPositions.emplace_back(e.pointerId, e.position);
                last = _lastPositions.end() - 1;
            }
            if (entry.keepPosition)
            {
                // This position was stored after scaling, so it must not be scaled again.
                e.position = last->second;
            }
            else if (_screenHeight > 0 &&
                     (_screenWidth != Screen::width() || _screenHeight != Screen::height()))
            {
                // Scales by height alone and keeps x relative to the middle. From 540x960 to
                // 1080x2400 the scale is 2.5, so x = 470 becomes 540 + 200 * 2.5 = 1040 and y = 96
                // becomes 240.
                const float scale = static_cast<float>(Screen::height()) / static_cast<float>(_screenHeight);
                e.position.x = 0.5f * static_cast<float>(Screen::width()) +
                               (e.position.x - 0.5f * static_cast<float>(_screenWidth)) * scale;
                e.position.y *= scale;
            }
            last->second = e.position;
        }
        aState.Queue(e);
        _fed[i] = true;
    }
    // Moves past the leading run of fed entries only. With entries 0 and 2 fed and 1 waiting,
    // _next stops at 1, and the flag keeps entry 2 from playing twice.
    while (_next < _entries.size() && _fed[_next])
    {
        ++_next;
    }
}

} // namespace platform
