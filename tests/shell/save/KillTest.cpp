// Progress survives kills: a child process raises levelIndex and coins through SaveBox and writes level
// records on a real database file, and is killed at a random moment; every reopen finds the values of a
// completed write (never lower than the last one the child reported complete, never a mix of two writes)
// and never a corrupt store. 100 rounds on one file, so each round starts from what the last kill left.
#include "tests/support/GameStatics.h"
#include "tests/shell/support/ShellFixture.h"

#include "shell/save/LevelData.h"
#include "shell/save/SaveBox.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace shelltest
{
namespace
{

// The child: every step loads the record fresh, raises both values in one write, then saves the level
// record of the new index; after both are durable it reports the index on the pipe.
[[noreturn]] void RunWriter(const std::filesystem::path& aPath, int aReportFd)
{
    platform::SetMinimumLogLevel(platform::LogLevel::Error);
    auto store = platform::PreferenceStore::Open(aPath);
    platform::PlayerPrefs::SetCurrent(store.get());
    for (;;)
    {
        int reached = 0;
        const bool saved = SaveBoxLoader::Update([&](SaveBox& aBox) {
            aBox.levelIndex += 1;
            aBox.coins = aBox.levelIndex * 10;
            reached = aBox.levelIndex;
        });
        LevelData& level = LevelDataLoader::LoadLevelByIndex(reached);
        level.SetMode(LevelModeId::Passed);
        level.SetStars(reached % 4);
        if (!saved || !LevelDataLoader::SaveLevel(level))
        {
            _exit(3);
        }
        if (write(aReportFd, &reached, sizeof(reached)) != static_cast<ssize_t>(sizeof(reached)))
        {
            _exit(4);
        }
    }
}

TEST(KillTest, ProgressSurvivesKillsAtRandomMoments)
{
    TempDir folder;
    const auto path = folder / "prefs.db";
    std::mt19937 random(20261226);
    // The kill moment counts in the writer's own progress, so a slow machine (or an emulated CPU) moves it
    // with the writes: after 0 to 3 reported writes, then 0 to 2 ms into the next ones.
    std::uniform_int_distribution<int> writesFirst(0, 3);
    std::uniform_int_distribution<int> pause(0, 2000);
    int stored = 0;        // the index found at the end of the previous round
    int lastCompleted = 0; // the highest index the writer reported durable
    int roundsWithProgress = 0;
    for (int round = 0; round < 100; ++round)
    {
        SCOPED_TRACE(round);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        fcntl(fds[0], F_SETFL, O_NONBLOCK);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            close(fds[0]);
            RunWriter(path, fds[1]);
        }
        close(fds[1]);
        int reported = 0;
        bool any = false;
        for (int n = writesFirst(random); n > 0; --n)
        {
            pollfd ready{fds[0], POLLIN, 0};
            // A bound only against a writer that hangs; the round does not depend on it.
            if (poll(&ready, 1, 60000) <= 0 || read(fds[0], &reported, sizeof(reported)) != sizeof(reported))
                break;
            lastCompleted = std::max(lastCompleted, reported);
            any = true;
        }
        usleep(static_cast<useconds_t>(pause(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << WEXITSTATUS(status);
        while (read(fds[0], &reported, sizeof(reported)) == static_cast<ssize_t>(sizeof(reported)))
        {
            lastCompleted = std::max(lastCompleted, reported);
            any = true;
        }
        close(fds[0]);
        roundsWithProgress += any ? 1 : 0;

        platform::LogCapture log(platform::LogLevel::Error);
        auto store = platform::PreferenceStore::Open(path);
        platform::PlayerPrefs::SetCurrent(store.get());
        EXPECT_TRUE(store->MovedAsidePath().empty()) << "the store was corrupt";
        EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
        const SaveBox box = SaveBoxLoader::Load();
        EXPECT_GE(box.levelIndex, lastCompleted) << "a completed write was lost";
        EXPECT_GE(box.levelIndex, stored) << "a value went down";
        EXPECT_LE(box.levelIndex, std::max(stored, lastCompleted) + 1) << "at most the write in flight";
        EXPECT_EQ(box.coins, box.levelIndex * 10) << "a mix of two writes";
        if (lastCompleted > 0)
        {
            ReadRecordsAgain();
            const LevelData& level = LevelDataLoader::LoadLevelByIndex(lastCompleted);
            EXPECT_EQ(level.LevelMode, LevelModeId::Passed);
            EXPECT_EQ(level.Stars, lastCompleted % 4);
        }
        stored = box.levelIndex; // the next round goes on from what is stored
        platform::PlayerPrefs::SetCurrent(nullptr);
        ReadRecordsAgain();
        if (HasFailure())
            break;
    }
    EXPECT_GT(roundsWithProgress, 10) << "the kills should land between completed writes too";
    EXPECT_GT(stored, 50);
}

} // namespace
} // namespace shelltest
