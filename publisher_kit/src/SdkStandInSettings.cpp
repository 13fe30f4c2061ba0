#include "publisher_kit/SdkStandInSettings.h"

#include <platform/core/Log.h>
#include <platform/data/Resources.h>
#include <platform/sdk/Sdk.h>
#include <platform/sdk/SdkStandIn.h>

#include <nlohmann/json.hpp>

#include <limits>

using Json = nlohmann::json;

namespace
{
constexpr const char* kResource = "Flintbox/DesktopSdk";
// A bound on the kept calls that a mistyped number cannot turn into gigabytes.
constexpr std::uint64_t kMaxCallLogCapacity = 1'000'000;

platform::SdkStandIn* StandInNamed(std::string_view aName)
{
    platform::SdkStandIns& s = platform::Sdk::StandIns();
    platform::SdkStandIn* all[] = {&s.mediation,   &s.headerBidding,   &s.consent,     &s.analytics,
                                   &s.crashReporter, &s.attribution,   &s.publisherPlugin, &s.anrWatchdog,
                                   &s.notifications, &s.review,        &s.haptics,     &s.inGameAds};
    for (platform::SdkStandIn* standIn : all)
        if (standIn->SdkName() == aName)
            return standIn;
    return nullptr;
}

// Gathers the outcome of one run: a single Error call makes ok() false for good, while reading may
// continue.
class Reader
{
public:
    explicit Reader(std::string_view aWhere) : _where(aWhere) {}

    void Error(const std::string& aPlace, const std::string& aWhat)
    {
        platform::LogError("Flintbox", _where + ": " + aPlace + ": " + aWhat);
        _ok = false;
    }
    bool ok() const { return _ok; }

    // Fills a local script and copies it to aOut at the end, so a script with one bad key changes
    // nothing. Keys that are absent keep the defaults of SdkScript. Reading stops at the first bad
    // key, so one script gives at most one message.
    bool Script(const std::string& aPlace, const Json& aValue, platform::SdkScript& aOut)
    {
        if (!aValue.is_object())
        {
            Error(aPlace, "a script is an object");
            return false;
        }
        platform::SdkScript script;
        if (const auto it = aValue.find("timing"); it != aValue.end())
        {
            // A timing that is not text becomes an empty string, matches none of the names and
            // ends in the same error as a misspelt one.
            const std::string timing = it->is_string() ? it->get<std::string>() : std::string();
            if (timing == "now")
                script.timing = platform::SdkTiming::Now;
            else if (timing == "later")
                script.timing = platform::SdkTiming::Later;
            else if (timing == "never")
                script.timing = platform::SdkTiming::Never;
            else
            {
                Error(aPlace + ".timing", "must be \"now\", \"later\" or \"never\"");
                return false;
            }
        }
        if (const auto it = aValue.find("frames"); it != aValue.end())
        {
            // The type test comes first because get would throw on a text value. Both ends are
            // allowed: 1 and 100000 pass, 0 and 100001 fail, and 2.0 fails because it is stored as
            // a float.
            if (!it->is_number_integer() || it->get<int64_t>() < 1 || it->get<int64_t>() > 100000)
            {
                Error(aPlace + ".frames", "must be a whole number from 1 to 100000");
                return false;
            }
            script.frames = static_cast<int>(it->get<int64_t>());
        }
        if (const auto it = aValue.find("success"); it != aValue.end())
        {
            if (!it->is_boolean())
            {
                Error(aPlace + ".success", "must be true or false");
                return false;
            }
            script.success = it->get<bool>();
        }
        aOut = script;
        return true;
    }

    // Null means either absent or not a text, and just the second is logged, so callers can simply
    // skip on null. The pointer refers into aObject and is valid as long as that object is.
    const Json* Text(const Json& aObject, const char* aKey, const std::string& aPlace)
    {
        const auto it = aObject.find(aKey);
        if (it == aObject.end())
            return nullptr;
        if (!it->is_string())
        {
            Error(aPlace + "." + aKey, "must be a text");
            return nullptr;
        }
        return &*it;
    }

private:
    std::string _where;
    bool _ok = true;
};

void ApplyValues(Reader& aReader, const std::string& aName, const Json& aEntry)
{
    platform::SdkStandIns& s = platform::Sdk::StandIns();
    if (aName == "consent")
    {
        if (const Json* status = aReader.Text(aEntry, "statusAfterUpdate", aName))
        {
            const std::string text = status->get<std::string>();
            bool found = false;
            for (const auto value : {platform::ConsentStatus::Unknown, platform::ConsentStatus::NotRequired,
                                     platform::ConsentStatus::Required, platform::ConsentStatus::Obtained})
            {
                // Matching against ConsentStatusName keeps the accepted spellings equal to the
                // platform's own names, with no second list of strings to maintain.
                if (text == platform::ConsentStatusName(value))
                {
                    s.consent.SetStatusAfterUpdate(value);
                    found = true;
                }
            }
            if (!found)
                aReader.Error(aName + ".statusAfterUpdate", "unknown status \"" + text + "\"");
        }
    }
    else if (aName == "mediation")
    {
        if (const Json* code = aReader.Text(aEntry, "countryCode", aName))
            s.mediation.SetCountryCode(code->get<std::string>());
        if (const auto it = aEntry.find("revenue"); it != aEntry.end())
        {
            if (it->is_number())
                s.mediation.SetRevenue(it->get<double>());
            else
                aReader.Error(aName + ".revenue", "must be a number");
        }
        if (const auto it = aEntry.find("tablet"); it != aEntry.end())
        {
            if (it->is_boolean())
                s.mediation.SetTablet(it->get<bool>());
            else
                aReader.Error(aName + ".tablet", "must be true or false");
        }
    }
    else if (aName == "publisherPlugin")
    {
        if (const Json* id = aReader.Text(aEntry, "advertisingId", aName))
            s.publisherPlugin.SetAdvertisingId(id->get<std::string>());
    }
    else if (aName == "headerBidding")
    {
        if (const Json* price = aReader.Text(aEntry, "pricePoint", aName))
            s.headerBidding.SetPricePoint(price->get<std::string>());
    }
    else if (aName == "inGameAds")
    {
        if (const auto it = aEntry.find("balanceSats"); it != aEntry.end())
        {
            // The parser marks non-negative whole numbers as unsigned, so 0 and 250 pass while -1
            // and 1.0 are refused.
            if (it->is_number_unsigned())
                s.inGameAds.SetBalance(it->get<std::uint64_t>());
            else
                aReader.Error(aName + ".balanceSats", "must be a whole number of at least 0");
        }
    }
}
void ApplyCallLog(Reader& aReader, const Json& aEntry)
{
    if (!aEntry.is_object())
    {
        aReader.Error("callLog", "must be an object");
        return;
    }
    if (const auto it = aEntry.find("capacity"); it != aEntry.end())
    {
        // The limit itself is allowed: 1000000 passes and 1000001 is refused. Going beyond it
        // takes the word "unbounded", which cannot come from a slip in a number.
        if (it->is_string() && it->get<std::string>() == "unbounded")
            platform::SdkCallLog::SetCapacity(platform::SdkCallLog::kUnbounded);
        else if (it->is_number_unsigned() && it->get<std::uint64_t>() <= kMaxCallLogCapacity)
            platform::SdkCallLog::SetCapacity(static_cast<std::size_t>(it->get<std::uint64_t>()));
        else
            aReader.Error("callLog.capacity", "must be a whole number from 0 to " +
                                                  std::to_string(kMaxCallLogCapacity) + " or \"unbounded\"");
    }
}
} // namespace

// Returns true when nothing was reported. False does not mean that nothing changed, since entries
// without errors have been applied by then.
bool ApplySdkStandInSettings(std::string_view aText, std::string_view aWhere)
{
    Reader reader(aWhere);
    // Parsing without exceptions yields a discarded value for malformed text, so the object test
    // below covers that case too.
    const Json root = Json::parse(aText, nullptr, false);
    if (!root.is_object())
    {
        reader.Error("document", "not a JSON object");
        return false;
    }
    for (const auto& [name, entry] : root.items())
    {
        if (name == "callLog")
        {
            ApplyCallLog(reader, entry);
            continue;
        }
        platform::SdkStandIn* standIn = StandInNamed(name);
        if (standIn == nullptr)
        {
            reader.Error(name, "no SDK stand-in of that name");
            continue;
        }
        if (!entry.is_object())
        {
            reader.Error(name, "must be an object");
            continue;
        }
        if (const auto scripts = entry.find("scripts"); scripts != entry.end())
        {
            if (!scripts->is_object())
                reader.Error(name + ".scripts", "must be an object");
            else
                for (const auto& [operation, value] : scripts->items())
                {
                    platform::SdkScript script;
                    if (reader.Script(name + ".scripts." + operation, value, script))
                        standIn->SetScript(operation, script);
                }
        }
        ApplyValues(reader, name, entry);
    }
    return reader.ok();
}

bool ApplyDesktopSdkSettings()
{
    const std::optional<std::string> text = platform::Resources::LoadText(kResource);
    if (!text)
        return true;
    return ApplySdkStandInSettings(*text, kResource);
}
