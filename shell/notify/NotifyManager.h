// NotifyManager: the two local push reminders, scheduled whenever the player leaves the app and all
// cancelled whenever the player comes back.
//
// On leaving (focus lost): the early reminder (144 h, only while sessionsCount <= 2, that is in the first
// two launches that reached the boot's second phase) and the daily one (24 h), both from now, through the
// platform's local-notification scheduler. On return (focus gained): the scheduler is initialised with
// its cancel-pending option, so nothing scheduled at the last departure stays pending. Init (the boot's
// second phase) stamps the first launch and initialises the scheduler the same way.
//
// Scheduler failures never reach the caller: the steps after a failure are skipped and, with debugLog,
// " Notification ERROR! 1" (leaving) or " Notification ERROR! 2" (returning) is logged; without debugLog
// nothing is logged at all. The one-time set-up runs on whichever comes first: a focus change (the app
// gains focus as it starts) or Init. Main thread only.
#pragma once

#include <platform/core/Behaviour.h>
#include <platform/sdk/LocalNotifications.h>

#include <chrono>
#include <string>
#include <string_view>

class NotifyManager : public platform::Behaviour
{
public:
    static inline const std::string SHORT_NOTIFY = "short_notify";
    static inline const std::string LONG_NOTIFY = "long_notify";

    // Editor field.
    bool debugLog = false;

    // The two reminders as they are handed to the scheduler.
    static platform::LocalNotification EarlyReminder();
    static platform::LocalNotification DailyReminder();

    void Init();
    void Initialize();
    void Log(std::string_view aLog) const;

    void OnApplicationFocus(bool aHasFocus) override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

    bool IsInitialized() const { return _isInitialized; }

private:
    void OnReturn();
    void OnLeave();

    bool _isInitialized = false;
};
