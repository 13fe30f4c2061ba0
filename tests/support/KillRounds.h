// Kill tests: a child process plays on a real store file and reports each step it finishes (one byte over a
// pipe); the parent reads a chosen number of reports, kills the child with SIGKILL and reopens the file to
// check what the player would find. Counting the child's reports, never a clock, puts the kill inside the
// play however slow the machine is; the child goes on while the parent wakes up, so the kill lands anywhere
// after the last report read.
//
//     KillRounds rounds("shop_kill");
//     rounds.Fresh([] { SaveBoxLoader::Update(...); });          // a new store file, seeded
//     ASSERT_TRUE(rounds.KillAfter(k, [&](int aReports) { Play(rounds.file, aReports); }));
//     KillRounds::Reopened reopened(rounds.file);               // the store current, records read again
#pragma once

#include <platform/prefs/PlayerPrefs.h>
#include <platform/prefs/PreferenceStore.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

class KillRounds
{
public:
    // The child's side: one finished step.
    static void Report(int aReports)
    {
        const char byte = 1;
        (void)!::write(aReports, &byte, 1);
    }

    // The store file opened and current while in scope; the record caches follow it.
    class Reopened
    {
    public:
        explicit Reopened(const std::filesystem::path& aFile) : _store(aFile)
        {
            platform::PlayerPrefs::SetCurrent(&_store);
        }
        ~Reopened() { platform::PlayerPrefs::SetCurrent(nullptr); }
        Reopened(const Reopened&) = delete;
        Reopened& operator=(const Reopened&) = delete;

    private:
        platform::PreferenceStore _store;
    };

    explicit KillRounds(const std::string& aName)
        : folder(std::filesystem::temp_directory_path() / (aName + "_" + std::to_string(::getpid()))),
          file(folder / "prefs.db")
    {
        std::filesystem::create_directories(folder);
    }
    ~KillRounds()
    {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    KillRounds(const KillRounds&) = delete;
    KillRounds& operator=(const KillRounds&) = delete;

    // A new, empty store file, then aSeed run with it current.
    void Fresh(const std::function<void()>& aSeed)
    {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        Reopened store(file);
        aSeed();
    }

    // Forks aPlay (given the pipe's writing end; it must never return), reads aReports of its reports and
    // kills it. Fails when the child stopped reporting before that, or was not ended by the kill.
    ::testing::AssertionResult KillAfter(int aReports, const std::function<void(int)>& aPlay)
    {
        int reports[2];
        if (::pipe(reports) != 0)
            return ::testing::AssertionFailure() << "no pipe";
        const pid_t child = ::fork();
        if (child < 0)
            return ::testing::AssertionFailure() << "no fork";
        if (child == 0)
        {
            ::close(reports[0]);
            aPlay(reports[1]);
            ::_exit(1); // a play that returned is a broken test, not a round
        }
        ::close(reports[1]);
        int read = 0;
        char byte = 0;
        while (read < aReports && ::read(reports[0], &byte, 1) == 1)
            ++read;
        ::kill(child, SIGKILL);
        ::close(reports[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (read < aReports)
            return ::testing::AssertionFailure() << "the child stopped after " << read << " of " << aReports
                                                 << " reports";
        if (!WIFSIGNALED(status))
            return ::testing::AssertionFailure() << "the child was not ended by the kill";
        return ::testing::AssertionSuccess();
    }

    const std::filesystem::path folder;
    const std::filesystem::path file;
};
