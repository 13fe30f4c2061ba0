/*
 * Keeps notification channels and pending notifications in memory in place of a device's
 * notification service. Each call is recorded, and scripted results decide whether initialization,
 * channel creation and scheduling succeed. Results are returned directly rather than through
 * callbacks.
 */
#include "platform/sdk/LocalNotifications.h"

#include <algorithm>

namespace platform
{

LocalNotificationsStandIn::LocalNotificationsStandIn() : SdkStandIn("notifications") {}

bool LocalNotificationsStandIn::Initialize(bool aCancelPending)
{
    Record("Initialize", {{"cancelPending", aCancelPending ? "true" : "false"}});
    // Failure returns before any state changes, so pending notifications survive even when the
    // caller asked to cancel them.
    if (!NextScript("Initialize").success)
    {
        return false;
    }
    _initialized = true;
    if (aCancelPending)
    {
        _pending.clear();
    }
    return true;
}

bool LocalNotificationsStandIn::CreateChannel(const NotificationChannel& aChannel)
{
    Record("CreateChannel", {{"id", aChannel.id}, {"name", aChannel.name}});
    if (!NextScript("CreateChannel").success)
    {
        return false;
    }
    // Channel ids stay unique: a second channel with a known id replaces the first in its place in
    // the list.
    auto it = std::find_if(_channels.begin(), _channels.end(), [&](const auto& c) { return c.id == aChannel.id; });
    if (it != _channels.end())
    {
        *it = aChannel;
    }
    else
    {
        _channels.push_back(aChannel);
    }
    return true;
}

int LocalNotificationsStandIn::Schedule(const LocalNotification& aNotification)
{
    Record("Schedule", {{"title", aNotification.title},
                        {"text", aNotification.text},
                        {"delaySeconds", std::to_string(aNotification.delay.count())},
                        {"smallIcon", aNotification.smallIcon},
                        {"largeIcon", aNotification.largeIcon},
                        {"intentData", aNotification.intentData},
                        {"channelId", aNotification.channelId}});
    if (!NextScript("Schedule").success)
    {
        // No id is used up on failure, and the pending list is untouched.
        return -1;
    }
    ScheduledNotification scheduled;
    // Clearing the list does not reset the counter, so an id from before CancelAll is not handed
    // out again.
    scheduled.id = _nextId++;
    scheduled.notification = aNotification;
    scheduled.fireTime = std::chrono::system_clock::now() + aNotification.delay;
    _pending.push_back(scheduled);
    return scheduled.id;
}

bool LocalNotificationsStandIn::Cancel(int aId)
{
    Record("Cancel", {{"id", std::to_string(aId)}});
    // Cancelling takes no scripted result; it fails only when the id is not pending, as on a
    // second cancel of the same id.
    auto it = std::find_if(_pending.begin(), _pending.end(), [&](const auto& p) { return p.id == aId; });
    if (it == _pending.end())
    {
        return false;
    }
    _pending.erase(it);
    return true;
}

void LocalNotificationsStandIn::CancelAll()
{
    Record("CancelAll");
    _pending.clear();
}

} // namespace platform
