/*
 * Schedules local reminders when the app loses focus and re-initialises the scheduler, which drops
 * pending ones, when focus returns or the boot calls Init. Both entry points go through Initialize
 * first, whose flag makes the set-up run once. The choice of reminders depends on sessionsCount,
 * read from the save at each departure.
 */
#include "shell/notify/NotifyManager.h"

#include "shell/save/SaveBox.h"

#include <framework/A.h>
#include <framework/ZilInject.h>
#include <platform/data/FieldVisitor.h>
#include <platform/sdk/Sdk.h>

namespace
{
constexpr const char* kSender = "[NotifyManager]";
constexpr std::chrono::hours kEarlyDelay{144};
constexpr std::chrono::hours kDailyDelay{24};

// Both reminders share the icons; they differ in texts, delay and the intent they open the game with.
platform::LocalNotification Reminder(const char* aTitle, const char* aText, std::chrono::hours aDelay,
                                     const std::string& aIntent)
{
    platform::LocalNotification n;
    n.title = aTitle;
    n.text = aText;
    // The scheduler's delay is in seconds: 24 h becomes 86400.
    n.delay = std::chrono::duration_cast<std::chrono::seconds>(aDelay);
    n.smallIcon = "icon_1";
    n.largeIcon = "icon_0";
    n.intentData = aIntent;
    return n;
}
} // namespace

// The intent names don't follow the delays: this 144 h reminder carries SHORT_NOTIFY, and the 24 h
// one carries LONG_NOTIFY.
platform::LocalNotification NotifyManager::EarlyReminder()
{
    return Reminder("\U0001F914 Can You Pass All Levels?? \U0001F914",
                    "\U0001F9E0\U0001F9E0\U0001F9E0 Only 1% Can Do It! \U0001F60D\U0001F60D\U0001F60D",
                    kEarlyDelay, SHORT_NOTIFY);
}

platform::LocalNotification NotifyManager::DailyReminder()
{
    return Reminder("\u23F0 What Time Is It? \u23F0",
                    "\u270F\uFE0F\u270F\uFE0F\u270F\uFE0F 'Glimmerfold' Time! \U0001F60D\U0001F423\U0001F60D",
                    kDailyDelay, LONG_NOTIFY);
}

void NotifyManager::Initialize()
{
    if (_isInitialized)
        return;
    // Set before the injection, so a missing container or a failed injection isn't tried again.
    _isInitialized = true;
    // Nothing is injected into this component; a missing container is not an error here.
    if (ZilInject::Container() != nullptr)
    {
        try
        {
            ZilInject::InjectMono(this);
        }
        catch (const ZilInjectError&)
        {
        }
    }
}

void NotifyManager::Init()
{
    Initialize();
    SaveBoxLoader::Update([](SaveBox& aSaveBox) {
        // Only a count of exactly 1 stamps the date, so later sessions keep the first launch.
        if (aSaveBox.sessionsCount == 1)
            aSaveBox.firstLaunchDate = std::chrono::system_clock::now();
    });
    if (!platform::Sdk::Notifications().Initialize(true))
        Log(" Notification ERROR! 2");
}

void NotifyManager::Log(std::string_view aLog) const
{
    if (debugLog)
        A::Log(std::string(aLog), kSender);
}

void NotifyManager::OnApplicationFocus(bool aHasFocus)
{
    Initialize();
    if (aHasFocus)
        OnReturn();
    else
        OnLeave();
}

void NotifyManager::OnReturn()
{
    if (!platform::Sdk::Notifications().Initialize(true))
        Log(" Notification ERROR! 2");
}

void NotifyManager::OnLeave()
{
    const SaveBox saveBox = SaveBoxLoader::Load();
    platform::ILocalNotifications& scheduler = platform::Sdk::Notifications();
    // A count of 2 schedules both reminders, a count of 3 only the daily one.
    if (saveBox.sessionsCount <= 2)
    {
        // A negative result means failure, and returning here skips the daily reminder too.
        if (scheduler.Schedule(EarlyReminder()) < 0)
        {
            Log(" Notification ERROR! 1");
            return;
        }
        Log("push1: DONE!");
    }
    if (scheduler.Schedule(DailyReminder()) < 0)
        Log(" Notification ERROR! 1");
}

void NotifyManager::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("debugLog", debugLog);
}
