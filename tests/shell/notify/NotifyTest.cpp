// Push reminders: what a departure schedules by launch count, a return cancelling everything, and the
// logging switch.
#include "tests/shell/support/BootWorld.h"
#include "tests/support/HeadlessWorld.h"

#include "shell/notify/NotifyManager.h"
#include "shell/save/SaveBox.h"

#include <platform/sdk/Sdk.h>

using namespace shelltest;

namespace
{

class NotifyTest : public ::testing::Test, protected HeadlessWorld
{
protected:
    void SetUp() override
    {
        A::SetConsole(&console);
        platform::Sdk::ResetStandIns();
        notify = platform::GameObject::Create("NotifyManager")->AddComponent<NotifyManager>();
    }
    void TearDown() override
    {
        engine.reset();
        platform::Sdk::ResetStandIns();
        A::SetConsole(nullptr);
    }
    static void Sessions(int aCount)
    {
        SaveBoxLoader::Update([aCount](SaveBox& aBox) { aBox.sessionsCount = aCount; });
    }
    static std::vector<platform::ScheduledNotification> Pending()
    {
        return platform::Sdk::StandIns().notifications.Pending();
    }

    BootConsole console;
    NotifyManager* notify = nullptr;
};

} // namespace

TEST_F(NotifyTest, LeavingSchedulesByLaunchCountAndComingBackCancelsAll)
{
    struct Case
    {
        int sessions;
        std::vector<std::string> reminders;
    };
    // The first two launches schedule both reminders, the third just long_notify. A round ends
    // with the return that cancels everything, so the next one starts with nothing pending.
    for (const Case& c : {Case{1, {"short_notify", "long_notify"}}, Case{2, {"short_notify", "long_notify"}},
                          Case{3, {"long_notify"}}})
    {
        SCOPED_TRACE(c.sessions);
        Sessions(c.sessions);
        notify->OnApplicationFocus(false);
        std::vector<std::string> data;
        for (const auto& pending : Pending())
            data.push_back(pending.notification.intentData);
        EXPECT_EQ(data, c.reminders);
        notify->OnApplicationFocus(true);
        EXPECT_TRUE(Pending().empty());
    }
}

TEST_F(NotifyTest, TheRemindersCarryTheirTextsIconsAndDelays)
{
    Sessions(1);
    notify->Init();
    notify->OnApplicationFocus(false);
    const auto pending = Pending();
    ASSERT_EQ(pending.size(), 2u);
    // The identifiers do not tell the delay: short_notify, scheduled first, waits 144 hours, or
    // six days, and long_notify waits 24. The list is in scheduling order, not in order of due
    // time.
    EXPECT_EQ(pending[0].notification.delay, std::chrono::hours(144));
    EXPECT_EQ(pending[0].notification.title, "\U0001F914 Can You Pass All Levels?? \U0001F914");
    EXPECT_EQ(pending[1].notification.delay, std::chrono::hours(24));
    EXPECT_EQ(pending[1].notification.text,
              "\u270F\uFE0F\u270F\uFE0F\u270F\uFE0F 'Glimmerfold' Time! \U0001F60D\U0001F423\U0001F60D");
    for (const auto& p : pending)
    {
        EXPECT_EQ(p.notification.smallIcon, "icon_1");
        EXPECT_EQ(p.notification.largeIcon, "icon_0");
    }
    // The second boot phase starts the scheduler with the cancel option, as a return does.
    EXPECT_TRUE(platform::Sdk::StandIns().notifications.IsInitialized());
}

TEST_F(NotifyTest, SchedulerFailuresAreLoggedOnlyWithTheSwitchAndNeverReachTheCaller)
{
    for (bool debugLog : {false, true})
    {
        SCOPED_TRACE(debugLog);
        console.lines.clear();
        notify->debugLog = debugLog;
        Sessions(1);
        // Makes scheduling fail in both rounds. An exception leaving OnApplicationFocus would fail
        // the test, so the switch may decide about the console line but not about whether the
        // failure is contained.
        platform::Sdk::StandIns().notifications.QueueScript("Schedule", platform::SdkScript::Now(false));
        notify->OnApplicationFocus(false);
        // The early reminder failed: the daily one is skipped too.
        EXPECT_TRUE(Pending().empty());
        EXPECT_EQ(console.Has(" Notification ERROR! 1"), debugLog);
        EXPECT_EQ(console.lines.empty(), !debugLog);
    }
}
