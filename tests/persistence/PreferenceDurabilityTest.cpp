// A child process saves in a loop and is killed with SIGKILL at a random moment, again and again. After
// each kill the store is reopened: it must hold exactly the last save that completed (or the one in
// flight, if its commit landed before the report of it could), and every key of that save, never a mix.
//
// The kill moment is counted from the child's own progress reports, not from the wall clock alone: a
// loaded machine may keep the child from running for longer than any fixed delay, and a kill that always
// lands before the first save would prove nothing. Most rounds wait for a chosen number of saves to have
// begun, then a random few hundred microseconds more; some rounds kill at a random moment from the fork
// on, so opens (and the recovery of the previous child's journal) get killed too.

#include "TempDir.h"

#include <gtest/gtest.h>
#include <platform/prefs/PreferenceStore.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <poll.h>
#include <random>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

using platform::PreferenceStore;

namespace
{

// Emulated arm64 runs every instruction through qemu; fewer rounds keep the suite fast there while the
// kill moments still spread over open, write and commit.
#if defined(__aarch64__)
constexpr int kRounds = 60;
#else
constexpr int kRounds = 200;
#endif
constexpr int kKeys = 40;
// A child that reports nothing for this long is stuck, which is a fault of its own.
constexpr int kReportTimeoutMs = 60000;

std::string KeyName(int aIndex)
{
    // Mixed scripts, like the real save keys.
    return (aIndex % 2 ? "key_\xD0\xA1_" : "key_") + std::to_string(aIndex);
}

std::string Value(int aGeneration, int aIndex) { return "g" + std::to_string(aGeneration) + "/" + std::to_string(aIndex); }

void Report(int aFd, char aKind, int aGeneration)
{
    char line[32];
    const int size = std::snprintf(line, sizeof line, "%c %d\n", aKind, aGeneration);
    (void)!::write(aFd, line, static_cast<size_t>(size));
}

// Reports: "O n" opened (holding generation n), "B n" save n begins, "D n" save n completed, "F n" save n
// failed.
[[noreturn]] void SaveForever(const std::filesystem::path& aPath, int aFd)
{
    PreferenceStore store(aPath);
    int generation = store.GetInt("generation");
    Report(aFd, 'O', generation);
    for (;;)
    {
        ++generation;
        Report(aFd, 'B', generation);
        store.SetInt("generation", generation);
        for (int i = 0; i < kKeys; ++i)
        {
            store.SetString(KeyName(i), Value(generation, i));
        }
        store.SetFloat("ratio", static_cast<float>(generation) / 4.0f);
        // A delete travels in the same transaction as the writes.
        if (generation % 2)
        {
            store.DeleteKey("even");
        }
        else
        {
            store.SetInt("even", generation);
        }
        Report(aFd, store.Save() ? 'D' : 'F', generation);
    }
}

// The parent's reading side of one child's reports.
class ReportReader
{
public:
    explicit ReportReader(int aFd) : _fd(aFd) {}

    // Reads what is there; with aTimeoutMs >= 0 waits that long for something. False at end of stream.
    bool Pump(int aTimeoutMs)
    {
        pollfd poller{_fd, POLLIN, 0};
        if (::poll(&poller, 1, aTimeoutMs) <= 0)
        {
            return true;
        }
        char buffer[4096];
        const ssize_t got = ::read(_fd, buffer, sizeof buffer);
        if (got <= 0)
        {
            return false;
        }
        _text.append(buffer, static_cast<size_t>(got));
        std::size_t start = 0;
        for (std::size_t end; (end = _text.find('\n', start)) != std::string::npos; start = end + 1)
        {
            const char kind = _text[start];
            const int value = std::atoi(_text.c_str() + start + 2);
            switch (kind)
            {
            case 'B':
                lastBegun = value;
                ++begunCount;
                break;
            case 'D':
                lastDone = value;
                break;
            case 'F':
                ++failures;
                break;
            default:
                opened = true;
                break;
            }
        }
        _text.erase(0, start);
        return true;
    }

    // Waits until aDone() holds; false when the child went quiet for kReportTimeoutMs or ended.
    template <typename F> bool WaitFor(F aDone)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReportTimeoutMs);
        while (!aDone())
        {
            if (std::chrono::steady_clock::now() > end || !Pump(100))
            {
                return false;
            }
        }
        return true;
    }

    void DrainToEnd()
    {
        while (Pump(-1))
        {
        }
    }

    bool opened = false;
    int begunCount = 0;
    int lastBegun = -1; // -1: none this round
    int lastDone = -1;
    int failures = 0;

private:
    int _fd;
    std::string _text;
};

TEST(PreferenceDurability, KillDuringSavesKeepsExactlyTheLastCompletedSave)
{
    TempDir dir;
    const auto path = dir / "prefs.db";
    std::mt19937 random(20261226);
    int lastCompleted = 0; // generation on disk after the previous round
    int roundsAmongSaves = 0;
    int inFlightLanded = 0;

    for (int round = 0; round < kRounds; ++round)
    {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            ::close(pipeFds[0]);
            SaveForever(path, pipeFds[1]);
        }
        ::close(pipeFds[1]);
        ReportReader reports(pipeFds[0]);

        // One round in eight kills anywhere from the fork on (mostly inside the open); the others wait
        // for the 1st to 4th save to begin, so at least one save has completed in most of them.
        const bool anywhere = random() % 8 == 0;
        const int savesToBegin = 1 + static_cast<int>(random() % 4);
        const auto extra = std::chrono::microseconds(random() % (anywhere ? 4000 : 600));
        if (!anywhere)
        {
            const bool reached = reports.WaitFor([&] { return reports.begunCount >= savesToBegin; });
            if (!reached)
            {
                ::kill(child, SIGKILL);
                ::waitpid(child, nullptr, 0);
                ::close(pipeFds[0]);
                FAIL() << "round " << round << ": the child stopped reporting before save " << savesToBegin;
            }
        }
        std::this_thread::sleep_for(extra);
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        reports.DrainToEnd();
        ::close(pipeFds[0]);
        ASSERT_EQ(reports.failures, 0) << "round " << round << ": a save failed with nothing else using the file";

        PreferenceStore store(path);
        ASSERT_TRUE(store.IsOpen());
        ASSERT_TRUE(store.MovedAsidePath().empty()) << "round " << round << ": the database was damaged";
        const int generation = store.GetInt("generation");
        const int completed = reports.lastDone >= 0 ? reports.lastDone : lastCompleted;
        if (generation == completed + 1 && reports.lastBegun == generation)
        {
            ++inFlightLanded; // committed, killed before it could say so
        }
        else
        {
            ASSERT_EQ(generation, completed) << "round " << round << ": last begun " << reports.lastBegun;
        }
        // A second save begins only after the first one of the round has completed.
        roundsAmongSaves += reports.begunCount >= 2 ? 1 : 0;
        lastCompleted = generation;

        if (generation > 0)
        {
            for (int i = 0; i < kKeys; ++i)
            {
                ASSERT_EQ(store.GetString(KeyName(i)), Value(generation, i))
                    << "round " << round << ": key " << i << " is from another save";
            }
            ASSERT_EQ(store.GetFloat("ratio"), static_cast<float>(generation) / 4.0f) << "round " << round;
            ASSERT_EQ(store.HasKey("even"), generation % 2 == 0) << "round " << round;
            if (generation % 2 == 0)
            {
                ASSERT_EQ(store.GetInt("even"), generation) << "round " << round;
            }
        }
    }
    // Every waiting round with two saves begun had one completed before the kill; the seeded plan makes
    // that about half of all rounds on any machine, however loaded.
    EXPECT_GT(roundsAmongSaves, kRounds / 3);
    RecordProperty("saves", lastCompleted);
    RecordProperty("inFlightLanded", inFlightLanded);
}

} // namespace
