// A child process saves in a loop and is killed with SIGKILL at a random moment, again and again. After
// each kill the store is reopened: it must hold exactly the last save that completed (or the one in
// flight, if its commit landed before the report of it could), and every key of that save, never a mix.

#include "TempDir.h"

#include <gtest/gtest.h>
#include <platform/prefs/PreferenceStore.h>

#include <chrono>
#include <csignal>
#include <cstdio>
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

std::string KeyName(int aIndex)
{
    // Mixed scripts, like the real save keys.
    return (aIndex % 2 ? "key_\xD0\xA1_" : "key_") + std::to_string(aIndex);
}

void Report(int aFd, char aKind, int aGeneration)
{
    char line[32];
    const int size = std::snprintf(line, sizeof line, "%c %d\n", aKind, aGeneration);
    (void)!::write(aFd, line, static_cast<size_t>(size));
}

[[noreturn]] void SaveForever(const std::filesystem::path& aPath, int aFd)
{
    PreferenceStore store(aPath);
    int generation = store.GetInt("generation");
    for (;;)
    {
        ++generation;
        Report(aFd, 'B', generation);
        store.SetInt("generation", generation);
        for (int i = 0; i < kKeys; ++i)
        {
            store.SetString(KeyName(i), "g" + std::to_string(generation) + "/" + std::to_string(i));
        }
        store.SetFloat("ratio", static_cast<float>(generation) / 4.0f);
        if (store.Save())
        {
            Report(aFd, 'D', generation);
        }
    }
}

struct Reports
{
    int begun = 0;
    int done = 0;
};

Reports ReadReports(int aFd, Reports aSoFar)
{
    std::string text;
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(aFd, buffer, sizeof buffer)) > 0)
    {
        text.append(buffer, static_cast<size_t>(got));
    }
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    {
        const int value = std::atoi(text.c_str() + start + 2);
        (text[start] == 'B' ? aSoFar.begun : aSoFar.done) = value;
    }
    return aSoFar;
}

TEST(PreferenceDurability, KillDuringSavesKeepsExactlyTheLastCompletedSave)
{
    TempDir dir;
    const auto path = dir / "prefs.db";
    std::mt19937 random(20261226);
    Reports known;
    int lastSeen = 0;
    int roundsWithProgress = 0;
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
        // Up to 8 ms covers the child's open and a few saves.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 8000));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        const Reports before = known;
        known = ReadReports(pipeFds[0], known);
        ::close(pipeFds[0]);

        PreferenceStore store(path);
        ASSERT_TRUE(store.IsOpen());
        ASSERT_TRUE(store.MovedAsidePath().empty()) << "round " << round << ": the database was damaged";
        const int generation = store.GetInt("generation");
        if (generation == known.done)
        {
        }
        else if (known.begun == known.done + 1 && generation == known.begun)
        {
            ++inFlightLanded; // committed, killed before it could say so
            known.done = generation;
        }
        else
        {
            FAIL() << "round " << round << ": found generation " << generation << ", last completed "
                   << known.done << ", last begun " << known.begun;
        }
        ASSERT_GE(generation, lastSeen);
        roundsWithProgress += generation > lastSeen ? 1 : 0;
        lastSeen = generation;
        known.begun = generation;
        (void)before;

        if (generation > 0)
        {
            for (int i = 0; i < kKeys; ++i)
            {
                ASSERT_EQ(store.GetString(KeyName(i)), "g" + std::to_string(generation) + "/" + std::to_string(i))
                    << "round " << round << ": key " << i << " is from another save";
            }
            ASSERT_EQ(store.GetFloat("ratio"), static_cast<float>(generation) / 4.0f);
        }
    }
    // The kills must have landed among saves, not only before the first one.
    EXPECT_GT(roundsWithProgress, kRounds / 4);
    RecordProperty("saves", lastSeen);
    RecordProperty("inFlightLanded", inFlightLanded);
}

} // namespace
