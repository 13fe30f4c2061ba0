/*
 * Checks which messages the logger A lets through, how it composes their text and where it sends
 * them. The fixture installs a console that records lines, assertions and pauses in memory, and
 * the tests compare those records with exact strings. Filter level, enabled flag and tag stripping
 * are static settings of A, so teardown puts them back after each test. One test removes the
 * console to reach the platform log instead, and the last one writes from several threads at once.
 */
#include "framework/A.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{

// Owns a copy of the text, since the console is handed only a view of it.
struct Entry
{
    A::LogKind Kind;
    std::string Line;
};

class CapturingConsole final : public ZilLogConsole
{
public:
    void Write(Kind aKind, std::string_view aLine, ZilLogContext) override
    {
        // Guards Entries against concurrent writers. Lines, Assert and Pause take no lock, so use
        // them, and read Entries, only when no other thread is logging.
        std::lock_guard<std::mutex> guard(_lock);
        Entries.push_back({aKind, std::string(aLine)});
    }
    void Assert(std::string_view aLine, ZilLogContext) override { Asserts.emplace_back(aLine); }
    // Counts the request instead of halting, so a test can check it.
    void Pause() override { ++Pauses; }

    std::vector<std::string> Lines() const
    {
        std::vector<std::string> out;
        for (const auto& entry : Entries)
        {
            out.push_back(entry.Line);
        }
        return out;
    }

    std::vector<Entry> Entries;
    std::vector<std::string> Asserts;
    int Pauses = 0;

private:
    std::mutex _lock;
};

class ALoggerTest : public ::testing::Test
{
protected:
    void SetUp() override { A::SetConsole(&console); }
    void TearDown() override
    {
        // A holds a plain pointer to the fixture's console, so it has to be detached before that
        // member is destroyed.
        A::SetConsole(nullptr);
        A::verbosity = Verbosity::Normal;
        A::editorVerbosity = Verbosity::Normal;
        A::enabled = true;
        A::stripHtmlTags = false;
    }

    // Calls every operation once with its own name as the message; returns the names that printed.
    std::vector<std::string> Survivors()
    {
        // Cleared first so that one test can call this once per level. Stripping stays on
        // afterwards, until teardown.
        console.Entries.clear();
        A::stripHtmlTags = true;
        A::Log("Log");
        A::LogForce("LogForce");
        A::Verbose("Verbose");
        A::Warning("Warning");
        A::Error("Error");
        A::Important::Log("Important.Log");
        A::Important::LogForce("Important.LogForce");
        A::Important::High("Important.High");
        A::Important::HighForce("Important.HighForce");
        A::Editor::Log("Editor.Log");
        A::Editor::LogForce("Editor.LogForce");
        A::Editor::Verbose("Editor.Verbose");
        A::Editor::Warning("Editor.Warning");
        A::Editor::Error("Editor.Error");
        // Stripped lines end in the operation's name after the prefix or badge.
        std::vector<std::string> out;
        for (const auto& line : console.Lines())
        {
            // Cuts after the last space. For a line without one, rfind returns npos, and npos + 1
            // wraps to 0, so a bare "Log" is kept whole.
            out.push_back(line.substr(line.rfind(' ') + 1));
        }
        return out;
    }

    CapturingConsole console;
};

using Names = std::vector<std::string>;

TEST_F(ALoggerTest, VerbosityFilterPerLevel)
{
    struct Case
    {
        Verbosity Level;
        Names Printed;
    };
    // Names stand in the order Survivors calls them. The Force operations print at each level,
    // None included, while Important.Log and Important.High are dropped together with normal
    // lines.
    const std::vector<Case> cases = {
        {Verbosity::Verbose,
         {"Log", "LogForce", "Verbose", "Warning", "Error", "Important.Log", "Important.LogForce", "Important.High",
          "Important.HighForce", "Editor.Log", "Editor.LogForce", "Editor.Verbose", "Editor.Warning",
          "Editor.Error"}},
        {Verbosity::Normal,
         {"Log", "LogForce", "Warning", "Error", "Important.Log", "Important.LogForce", "Important.High",
          "Important.HighForce", "Editor.Log", "Editor.LogForce", "Editor.Warning", "Editor.Error"}},
        {Verbosity::ErrorsAndWarnings,
         {"LogForce", "Warning", "Error", "Important.LogForce", "Important.HighForce", "Editor.LogForce",
          "Editor.Warning", "Editor.Error"}},
        {Verbosity::Errors, {"LogForce", "Error", "Important.LogForce", "Important.HighForce", "Editor.LogForce",
                             "Editor.Error"}},
        {Verbosity::None, {"LogForce", "Important.LogForce", "Important.HighForce", "Editor.LogForce"}},
    };
    for (const auto& testCase : cases)
    {
        // Both levels are set because the Editor operations are filtered by editorVerbosity alone.
        A::verbosity = testCase.Level;
        A::editorVerbosity = testCase.Level;
        EXPECT_EQ(Survivors(), testCase.Printed) << "level " << static_cast<int>(testCase.Level);
    }
}

TEST_F(ALoggerTest, EditorLinesFollowTheirOwnLevelAndDisabledSilencesAll)
{
    // At Errors the plain warning is dropped, while the editor's own Normal level lets its warning
    // through.
    A::verbosity = Verbosity::Errors;
    A::editorVerbosity = Verbosity::Normal;
    A::Warning("plain");
    A::Editor::Warning("tool");
    ASSERT_EQ(console.Entries.size(), 1u);
    EXPECT_EQ(console.Entries[0].Kind, A::LogKind::Warning);
    EXPECT_EQ(console.Entries[0].Line, "[Editor] tool");

    // Unlike the None level, this silences the Force operations too. The assertion below has a
    // true condition and asks for a pause, yet neither happens.
    A::enabled = false;
    A::verbosity = Verbosity::Verbose;
    EXPECT_TRUE(Survivors().empty());
    A::Assert(true, "x", {}, nullptr, true);
    EXPECT_TRUE(console.Asserts.empty());
    EXPECT_EQ(console.Pauses, 0);
}

TEST_F(ALoggerTest, EntryKindsFollowTheOperation)
{
    A::Log("n");
    A::Warning("w");
    A::Error("e");
    // The kind carries severity only: an editor error arrives as the same kind as a plain one.
    A::Editor::Error("ee");
    ASSERT_EQ(console.Entries.size(), 4u);
    EXPECT_EQ(console.Entries[0].Kind, A::LogKind::Normal);
    EXPECT_EQ(console.Entries[1].Kind, A::LogKind::Warning);
    EXPECT_EQ(console.Entries[2].Kind, A::LogKind::Error);
    EXPECT_EQ(console.Entries[3].Kind, A::LogKind::Error);
}

TEST_F(ALoggerTest, ComposedMarkup)
{
    A::verbosity = Verbosity::Verbose;
    A::Verbose("Initialized.", "[RemoteConfig]");
    // The arguments are message, sender, context and colour. A colour works with or without its
    // hash sign, and an empty one adds no colour tag.
    A::Log("m", "[S]", nullptr, "ff0000");
    A::Log("m", "[S]", nullptr, "#ff0000");
    A::Log("m", "[S]", nullptr, "");
    // A null message still prints sender and arrow with nothing after them; a null sender drops
    // both.
    A::Log(nullptr, "[S]");
    A::Log("no sender", nullptr);
    A::Important::Log("i", "[S]");
    A::Important::High("h");
    A::Editor::Log("e", "[S]", nullptr, "12345678");
    // Exact text, so the nesting of tags counts: the line colour wraps the sender's own colour,
    // and the Editor prefix sits inside the line colour. Important lines put the star badge in
    // front and use a darker sender colour.
    EXPECT_EQ(console.Lines(),
              (Names{
                  "<color=#666666><color=#6b854a>[RemoteConfig]</color> ► Initialized.</color>",
                  "<color=#ff0000><color=#6b854a>[S]</color> ► m</color>",
                  "<color=#ff0000><color=#6b854a>[S]</color> ► m</color>",
                  "<color=#6b854a>[S]</color> ► m",
                  "<color=#6b854a>[S]</color> ► ",
                  "no sender",
                  "<b><color=#f4c560><size=14>★ </size></color></b><b><color=#785814>[S]</color> ► i</b>",
                  "<b><color=#f4c560><size=14>★ </size></color></b><size=14><b>h</b></size>",
                  "<color=#12345678>[Editor] <color=#6b854a>[S]</color> ► e</color>",
              }));
}

TEST_F(ALoggerTest, StrippingRemovesAllMarkupButALoneOpeningBracket)
{
    A::verbosity = Verbosity::Verbose;
    A::stripHtmlTags = true;
    A::Verbose("Initialized.", "[RemoteConfig]");
    A::Log("a <b>bold</b> word", "<i>[S]</i>");
    // No closing bracket follows this one, so it stays.
    A::Log("x < y", "[S]");
    // Stripping runs from an opening bracket to the next closing one, wherever that is. Here it
    // takes "< 2 <b>" as a single tag, which leaves "1 and 3 > 2".
    A::Log("1 < 2 <b>and 3 > 2");
    EXPECT_EQ(console.Lines(), (Names{"[RemoteConfig] ► Initialized.", "[S] ► a bold word", "[S] ► x < y",
                                      "1 and 3 > 2"}));
}

TEST_F(ALoggerTest, TextFormsOfValuesAndObjects)
{
    struct Named
    {
        std::string ToString() const { return "Named(7)"; }
    };
    const Named named;
    const Named* none = nullptr;
    const std::string owned = "owned";
    // Message and sender may be of different types; an object is printed through its ToString.
    A::Log(42, named);
    // A typed null pointer as sender counts as no sender, so just "True" is left.
    A::Log(true, none);
    A::Log(1.5f);
    A::Log(owned, std::string_view("[V]"));
    EXPECT_EQ(console.Lines(), (Names{"<color=#6b854a>Named(7)</color> ► 42", "True", "1.5",
                                      "<color=#6b854a>[V]</color> ► owned"}));
}

TEST_F(ALoggerTest, AssertReportsOnTrueConditionOnly)
{
    // The condition states the failure, the reverse of the standard assert: false means all is
    // well, and nothing is reported or paused.
    A::Assert(false, "No preloader in the Transition screen.", {}, nullptr, true);
    EXPECT_TRUE(console.Asserts.empty());
    EXPECT_EQ(console.Pauses, 0);

    A::verbosity = Verbosity::None; // asserts ignore the filter
    A::Assert(true, "Not initialized yet!", "[RemoteConfig]", nullptr, true);
    A::stripHtmlTags = true;
    // Without the last argument there is no pause, so the count stays at 1. Stripping applies to
    // assertions as well and removes the bold sender.
    A::Assert(true, "<i>x</i>", "[S]");
    EXPECT_EQ(console.Asserts, (Names{"<b>[RemoteConfig]</b> ► Not initialized yet!", "[S] ► x"}));
    EXPECT_EQ(console.Pauses, 1);
    EXPECT_TRUE(console.Entries.empty());
}

TEST_F(ALoggerTest, DefaultConsoleKeepsAssertionsOnlyInDevelopmentBuilds)
{
    // With no console set, lines go to the platform log, where LogCapture can see them. The
    // warning arrives in both build types, with its markup; the assertion is dropped when NDEBUG
    // is defined.
    A::SetConsole(nullptr);
    platform::LogCapture capture;
    A::Assert(true, "kept only in development builds");
    A::Warning("to the platform log", "[S]");
#ifdef NDEBUG
    EXPECT_FALSE(capture.Contains("kept only in development builds"));
#else
    EXPECT_TRUE(capture.Contains("kept only in development builds", platform::LogLevel::Error));
#endif
    EXPECT_TRUE(capture.Contains("<color=#6b854a>[S]</color> ► to the platform log", platform::LogLevel::Warning));
}

TEST_F(ALoggerTest, LinesFromSeveralThreadsStayWhole)
{
    // Keep this at 10 or below: the check further down reads the worker number as a single digit.
    constexpr int kThreads = 4;
    constexpr int kLines = 500;
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t)
    {
        workers.emplace_back([t] {
            const std::string sender = "[W" + std::to_string(t) + "]";
            for (int i = 0; i < kLines; ++i)
            {
                A::Log(i, sender);
            }
        });
    }
    for (auto& worker : workers)
    {
        // Joining comes before reading, because Entries is read below without the lock.
        worker.join();
    }
    ASSERT_EQ(console.Entries.size(), static_cast<std::size_t>(kThreads * kLines));
    std::vector<int> next(kThreads, 0);
    for (const auto& entry : console.Entries)
    {
        // Each line is exactly what one call composes, and each thread's lines keep their order.
        const int thread = entry.Line[17] - '0';
        // Character 17 is the worker's digit: the opening colour tag takes 15 characters, the
        // bracket and the W two more. The range is checked before the number is used as an index
        // into next.
        ASSERT_GE(thread, 0);
        ASSERT_LT(thread, kThreads);
        // next holds the number expected from each worker, so a lost, doubled or reordered line
        // fails here.
        EXPECT_EQ(entry.Line, "<color=#6b854a>[W" + std::to_string(thread) + "]</color> ► " +
                                  std::to_string(next[thread]++));
    }
}

} // namespace
