#pragma once

// The local-notification scheduler: channels, scheduling at a delay from now, cancelling. The phone shows
// a notification later even when the game is not running; the desktop stand-in only keeps the pending
// list. All calls are synchronous and main-thread; a failed call returns false (or -1) and logs nothing.

#include "platform/sdk/SdkStandIn.h"

#include <chrono>
#include <string>
#include <vector>

namespace platform
{

enum class NotificationImportance
{
    Low,
    Default,
    High,
};

struct NotificationChannel
{
    std::string id;
    std::string name;
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;
};

struct LocalNotification
{
    std::string title;
    std::string text;
    std::chrono::seconds delay{0}; // from the moment of scheduling
    std::string smallIcon;
    std::string largeIcon;
    std::string intentData; // custom data handed back when the player opens it
    std::string channelId;  // empty: the default channel
};

struct ScheduledNotification
{
    int id = 0;
    LocalNotification notification;
    std::chrono::system_clock::time_point fireTime;
};

class ILocalNotifications
{
public:
    virtual ~ILocalNotifications() = default;

    // aCancelPending removes every notification still pending (the usual call when the game regains
    // focus). False when the scheduler is unavailable.
    virtual bool Initialize(bool aCancelPending) = 0;
    virtual bool CreateChannel(const NotificationChannel& aChannel) = 0;
    // The new notification's id, or -1 on failure.
    virtual int Schedule(const LocalNotification& aNotification) = 0;
    virtual bool Cancel(int aId) = 0;
    virtual void CancelAll() = 0;
    virtual std::vector<ScheduledNotification> Pending() const = 0;
};

// Desktop stand-in. Scripted operations (timing is ignored, the result is the return value):
// "Initialize", "CreateChannel", "Schedule" (failure: false / -1, nothing changes).
class LocalNotificationsStandIn : public ILocalNotifications, public SdkStandIn
{
public:
    LocalNotificationsStandIn();

    bool Initialize(bool aCancelPending) override;
    bool CreateChannel(const NotificationChannel& aChannel) override;
    int Schedule(const LocalNotification& aNotification) override;
    bool Cancel(int aId) override;
    void CancelAll() override;
    std::vector<ScheduledNotification> Pending() const override { return _pending; }

    bool IsInitialized() const { return _initialized; }
    const std::vector<NotificationChannel>& Channels() const { return _channels; }

private:
    bool _initialized = false;
    int _nextId = 1;
    std::vector<NotificationChannel> _channels;
    std::vector<ScheduledNotification> _pending;
};

} // namespace platform
