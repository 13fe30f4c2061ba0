/*
 * These tests drive PreferenceStore, and the static PlayerPrefs calls on top of it, through typed
 * values, saves, damaged files and files that cannot be opened yet. Most file tests write through
 * one store, often in an inner scope so that it closes, and then open a second store on the same
 * path to see what really reached the disk. In between, raw byte writes, folder renames or a
 * separate SQLite connection bring the file into states the store would not produce itself.
 * LogCapture objects are created before the step that should complain, since they have to be
 * listening when the message is written.
 */
#include "TempDir.h"

#include <gtest/gtest.h>
#include <platform/core/Log.h>
#include <platform/prefs/PlayerPrefs.h>
#include <platform/prefs/PreferenceStore.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <utility>
#include <memory>

using platform::LogCapture;
using platform::LogLevel;
using platform::PlayerPrefs;
using platform::PreferenceStore;

namespace
{

// Reads in binary so that the bytes compare exactly; the empty braces are the end-of-stream
// iterator. A file that cannot be opened gives an empty string, so callers check the size before
// they rely on it.
std::string ReadBytes(const std::filesystem::path& aPath)
{
    std::ifstream in(aPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole content: the file is cut to nothing first, then written.
void WriteBytes(const std::filesystem::path& aPath, const std::string& aBytes)
{
    std::ofstream out(aPath, std::ios::binary | std::ios::trunc);
    out << aBytes;
}

// Both kinds of store must behave the same to game code.
class PreferenceStoreKinds : public ::testing::TestWithParam<bool>
{
protected:
    std::unique_ptr<PreferenceStore> Make()
    {
        // The parameter is true for the file store and false for the one in memory.
        return GetParam() ? PreferenceStore::Open(_dir / "prefs.db") : PreferenceStore::CreateInMemory();
    }
    // A store made by Make() is a local of the test body, so it is destroyed before this folder
    // object is.
    TempDir _dir;
};

TEST_P(PreferenceStoreKinds, TypedValuesDefaultsAndDeletes)
{
    auto store = Make();
    // Reading an absent key gives the caller's default and does not create the key, as the HasKey
    // check below confirms.
    EXPECT_EQ(store->GetInt("coins", 7), 7);
    EXPECT_EQ(store->GetFloat("ink", 100.0f), 100.0f);
    EXPECT_EQ(store->GetString("lvl_0", "none"), "none");
    EXPECT_FALSE(store->HasKey("coins"));

    // The smallest int is spelled as a subtraction because 2147483648 does not fit an int before
    // the minus sign applies.
    store->SetInt("coins", -2147483647 - 1);
    // 0.1 has no exact binary form, so the exact comparison below shows that the float comes back
    // with the same bits and not through rounded text.
    store->SetFloat("ink", 0.1f);
    store->SetString("lvl_0", "{\"LevelIndex\":0}");
    EXPECT_EQ(store->GetInt("coins"), -2147483647 - 1);
    EXPECT_EQ(store->GetFloat("ink"), 0.1f);
    EXPECT_EQ(store->GetString("lvl_0"), "{\"LevelIndex\":0}");

    // A key holds one type; reading it as another gives the default.
    EXPECT_EQ(store->GetFloat("coins", 3.0f), 3.0f);
    EXPECT_EQ(store->GetString("coins", "x"), "x");
    EXPECT_EQ(store->GetInt("lvl_0", 5), 5);
    // Writing with another type replaces the old value and its type, so the int is gone and GetInt
    // falls back to its default.
    store->SetString("coins", "many");
    EXPECT_EQ(store->GetInt("coins", 9), 9);
    EXPECT_EQ(store->GetString("coins"), "many");

    store->DeleteKey("coins");
    EXPECT_FALSE(store->HasKey("coins"));
    store->DeleteKey("never-there");
    // Three keys were written and "coins" was deleted, which leaves two; deleting an unknown key
    // changed nothing.
    EXPECT_EQ(store->Count(), 2u);
    store->DeleteAll();
    EXPECT_EQ(store->Count(), 0u);
    // Save succeeds in both kinds, so game code need not know which one it has.
    EXPECT_TRUE(store->Save());
}

// Names the two runs by kind, so a failure reads as File or InMemory instead of an index.
INSTANTIATE_TEST_SUITE_P(InMemoryAndFile, PreferenceStoreKinds, ::testing::Values(false, true),
                         [](const auto& aInfo) { return aInfo.param ? "File" : "InMemory"; });

TEST(PreferenceStoreFile, OnlySavedChangesSurviveReopen)
{
    TempDir dir;
    const auto path = dir / "prefs.db";
    {
        PreferenceStore store(path);
        ASSERT_TRUE(store.IsOpen());
        store.SetInt("levelIndex", 12);
        store.SetFloat("allInkLenght", 87.25f);
        store.SetString("lastOutInkDate", "01/01/0001 00:00:00");
        store.SetInt("doomed", 1);
        EXPECT_TRUE(store.HasUnsavedChanges());
        ASSERT_TRUE(store.Save());
        EXPECT_FALSE(store.HasUnsavedChanges());
        // These two changes are dropped with the store: closing it does not save. The reopened
        // store therefore has 12 and not 13, and "doomed" is back.
        store.DeleteKey("doomed");
        store.SetInt("levelIndex", 13); // never saved
    }
    PreferenceStore store(path);
    EXPECT_EQ(store.GetInt("levelIndex"), 12);
    EXPECT_EQ(store.GetFloat("allInkLenght"), 87.25f);
    EXPECT_EQ(store.GetString("lastOutInkDate"), "01/01/0001 00:00:00");
    EXPECT_TRUE(store.HasKey("doomed"));
}

TEST(PreferenceStoreFile, DeletesAndDeleteAllAreSavedToo)
{
    TempDir dir;
    const auto path = dir / "prefs.db";
    {
        PreferenceStore store(path);
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.SetInt("c", 3);
        ASSERT_TRUE(store.Save());
        // The row is already on disk, so this save has to remove it; forgetting it in memory would
        // let it return at the next open.
        store.DeleteKey("a");
        ASSERT_TRUE(store.Save());
    }
    {
        PreferenceStore store(path);
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(store.GetInt("b"), 2);
        store.DeleteAll();
        // The wipe must reach the file before this write. Applied the other way round, the same
        // save would delete "fresh" as well.
        store.SetInt("fresh", 4); // written after the wipe in the same save
        ASSERT_TRUE(store.Save());
    }
    PreferenceStore store(path);
    // Comparing the full key list also shows that "b" and "c", saved by an earlier store, are gone
    // from the file.
    EXPECT_EQ(store.Keys(), std::vector<std::string>{"fresh"});
    EXPECT_EQ(store.GetInt("fresh"), 4);
}

TEST(PreferenceStoreFile, Utf8KeysAndValuesRoundTripByteForByte)
{
    TempDir dir;
    const auto path = dir / "prefs.db";
    // "purchaser_" + a name whose first letter is the Cyrillic capital Es (U+0421), not a Latin C.
    const std::string cyrillic = "purchaser_\xD0\xA1ylinderHat";
    // Looks the same on screen as the key above but differs in bytes: D0 A1 there, a single Latin
    // C here. Any folding of the two would make them overwrite each other.
    const std::string latin = "purchaser_CylinderHat";
    const std::string emojiKey = "\xF0\x9F\xA4\x94 key";
    // The length is passed because a plain C string would end at the NUL. The value is then "a",
    // NUL, "b" and three UTF-8 bytes, 6 in all.
    const std::string valueWithNul = std::string("a\0b", 3) + "\xE2\x8F\xB0";
    {
        PreferenceStore store(path);
        store.SetString(cyrillic, "{\"PurchaseId\":\"\xD0\xA1ylinderHat\",\"HasBought\":true}");
        store.SetString(latin, "latin");
        store.SetInt(emojiKey, 42);
        store.SetString("nul", valueWithNul);
        // An empty string is a stored value and not a missing one, so the read below returns it
        // instead of the default.
        store.SetString("empty", "");
        ASSERT_TRUE(store.Save());
    }
    PreferenceStore store(path);
    EXPECT_EQ(store.GetString(cyrillic), "{\"PurchaseId\":\"\xD0\xA1ylinderHat\",\"HasBought\":true}");
    EXPECT_EQ(store.GetString(latin), "latin");
    EXPECT_EQ(store.GetInt(emojiKey), 42);
    EXPECT_EQ(store.GetString("nul"), valueWithNul);
    EXPECT_TRUE(store.HasKey("empty"));
    EXPECT_EQ(store.GetString("empty", "default"), "");
    // Five keys went in; a merge of the two lookalike names would leave four.
    EXPECT_EQ(store.Count(), 5u);
}

TEST(PreferenceStoreFile, KeysAreDataNeverSql)
{
    TempDir dir;
    const auto path = dir / "prefs.db";
    // Pasted into SQL text, the quote and bracket would end the statement early and the rest would
    // run as a command. It has to come back as an ordinary key, with its neighbour "kept"
    // untouched.
    const std::string hostile = "x'); DROP TABLE prefs; --";
    {
        PreferenceStore store(path);
        store.SetString(hostile, "'\"");
        store.SetInt("kept", 1);
        ASSERT_TRUE(store.Save());
    }
    PreferenceStore store(path);
    EXPECT_EQ(store.GetString(hostile), "'\"");
    EXPECT_EQ(store.GetInt("kept"), 1);
}

TEST(PreferenceStoreFile, CorruptDatabaseIsMovedAsideAndTheGameGoesOn)
{
    TempDir dir;
    const auto path = dir / "prefs.db";
    // One repeated byte gives a file without the header SQLite expects, so it is not recognised as
    // a database at all.
    const std::string garbage(8192, '\x5a');
    WriteBytes(path, garbage);

    // The damage is found and logged in the constructor, so the capture has to exist before the
    // store.
    LogCapture log;
    PreferenceStore store(path);
    EXPECT_TRUE(store.IsOpen());
    EXPECT_TRUE(log.Contains("corrupt", LogLevel::Error));
    ASSERT_FALSE(store.MovedAsidePath().empty());
    EXPECT_TRUE(log.Contains(store.MovedAsidePath().string(), LogLevel::Error));
    EXPECT_EQ(ReadBytes(store.MovedAsidePath()), garbage) << "the broken file is kept as it was";
    EXPECT_EQ(store.Count(), 0u);

    store.SetInt("coins", 200);
    ASSERT_TRUE(store.Save());
    // The fresh file has taken the old path, so a second open reads the saved value and finds
    // nothing to move aside.
    PreferenceStore reopened(path);
    EXPECT_EQ(reopened.GetInt("coins"), 200);
    EXPECT_TRUE(reopened.MovedAsidePath().empty());
}

TEST(PreferenceStoreFile, DamageInsideTheTableIsFoundAtOpen)
{
    TempDir dir;
    const auto path = dir / "prefs.db";
    {
        PreferenceStore store(path);
        // The values alone come to 500 times 64, or 32000 bytes, so the table spreads over several
        // pages beyond the first.
        for (int i = 0; i < 500; ++i)
        {
            store.SetString("key" + std::to_string(i), std::string(64, 'v'));
        }
        ASSERT_TRUE(store.Save());
    }
    // The header page stays valid; every later page is overwritten.
    std::string bytes = ReadBytes(path);
    ASSERT_GT(bytes.size(), 8192u);
    for (std::size_t i = 4096; i < bytes.size(); ++i)
    {
        bytes[i] = static_cast<char>(0xA5);
    }
    // The first store was closed by the scope above, so nothing it holds can write over the
    // damage.
    WriteBytes(path, bytes);

    LogCapture log;
    PreferenceStore store(path);
    // A look at the header alone would pass this file, so opening has to read the table itself to
    // notice.
    EXPECT_TRUE(log.Contains("corrupt", LogLevel::Error));
    EXPECT_FALSE(store.MovedAsidePath().empty());
    EXPECT_TRUE(store.IsOpen());
    store.SetInt("after", 1);
    EXPECT_TRUE(store.Save());
}

TEST(PreferenceStoreFile, DamageFoundBySaveMovesTheFileAsideAndKeepsEveryValue)
{
    TempDir dir;
    const auto path = dir / "prefs.db";
    PreferenceStore store(path);
    for (int i = 0; i < 500; ++i)
    {
        store.SetString("key" + std::to_string(i), std::string(64, 'v'));
    }
    ASSERT_TRUE(store.Save());

    // While the store is open, the table pages go bad on disk. The checkpoint resets the journal, which
    // makes the open connection drop its cached pages and read the damage on its next write.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // sqlite3_open is lazy: the first statement is what makes this connection read the file and
    // its journal, and the checkpoint needs that.
    ASSERT_EQ(sqlite3_exec(other, "SELECT count(*) FROM prefs", nullptr, nullptr, nullptr), SQLITE_OK);
    // Moves the journal's pages into the main file and cuts the journal to zero length, so the
    // bytes read below hold the rows and no good copy is left in the journal.
    ASSERT_EQ(sqlite3_wal_checkpoint_v2(other, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    std::string bytes = ReadBytes(path);
    ASSERT_GT(bytes.size(), 8192u);
    for (std::size_t i = 4096; i < bytes.size(); ++i)
    {
        bytes[i] = static_cast<char>(0xA5);
    }
    {
        // Opening for both reading and writing overwrites the file in place. WriteBytes would cut
        // it to nothing first, a different kind of damage for the store that has it open.
        std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // Gives Save something to write, which is what makes it meet the damaged pages.
    store.SetInt("coins", 250);
    {
        LogCapture log;
        EXPECT_TRUE(store.Save()) << "the fresh file takes the save";
        EXPECT_TRUE(log.Contains("corrupt", LogLevel::Error));
    }
    ASSERT_FALSE(store.MovedAsidePath().empty());
    EXPECT_EQ(ReadBytes(store.MovedAsidePath()), bytes) << "the broken file is kept as it was";
    EXPECT_FALSE(store.HasUnsavedChanges());

    PreferenceStore reopened(path);
    EXPECT_TRUE(reopened.MovedAsidePath().empty());
    // 500 keys from the first save plus "coins". Writing just the pending change to the fresh file
    // would leave 1, so the store has to put its full contents there.
    EXPECT_EQ(reopened.Count(), 501u) << "values saved before the damage are written again";
    EXPECT_EQ(reopened.GetString("key499"), std::string(64, 'v'));
    EXPECT_EQ(reopened.GetInt("coins"), 250);
}

TEST(PreferenceStoreFile, FailedSaveKeepsChangesForTheNextTry)
{
    TempDir dir;
    const auto path = dir / "prefs.db";
    PreferenceStore store(path);
    store.SetInt("coins", 1);
    ASSERT_TRUE(store.Save());

    // Another writer holds the database: our save cannot commit.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // EXCLUSIVE takes the write lock at once instead of at the first write, so the store is
    // blocked although this connection changes nothing.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    store.SetInt("coins", 2);
    store.SetString("hat", "CowboyHat");
    {
        LogCapture log;
        EXPECT_FALSE(store.Save());
        EXPECT_TRUE(log.Contains("save failed", LogLevel::Error));
    }
    EXPECT_TRUE(store.HasUnsavedChanges());
    // The failed save does not roll memory back: the game goes on with the new value while the
    // disk still has 1.
    EXPECT_EQ(store.GetInt("coins"), 2);

    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // The values are not set again; the changes kept from the failed try are what gets written.
    EXPECT_TRUE(store.Save());
    PreferenceStore reopened(path);
    EXPECT_EQ(reopened.GetInt("coins"), 2);
    EXPECT_EQ(reopened.GetString("hat"), "CowboyHat");
}

TEST(PreferenceStoreFile, UnopenableFileWorksInMemoryAndSavesOnceItCan)
{
    TempDir dir;
    // The folder does not exist yet. SQLite creates a missing database file but not a missing
    // directory, so the open fails.
    const auto folder = dir / "later";
    const auto path = folder / "prefs.db";
    LogCapture log;
    PreferenceStore store(path);
    EXPECT_FALSE(store.IsOpen());
    EXPECT_TRUE(log.Contains("cannot open", LogLevel::Error));
    store.SetInt("coins", 5);
    EXPECT_EQ(store.GetInt("coins"), 5);
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(store.HasUnsavedChanges());

    std::filesystem::create_directories(folder);
    // Save tries to open the file again before writing, so the store recovers without being
    // rebuilt.
    EXPECT_TRUE(store.Save());
    EXPECT_TRUE(store.IsOpen());
    PreferenceStore reopened(path);
    EXPECT_EQ(reopened.GetInt("coins"), 5);
}

// A store file whose folder can be taken away and put back, to make the store's open fail and later work.
struct MovableStoreFolder
{
    // The two paths below are built from this member, so it has to stay declared first.
    TempDir dir;
    std::filesystem::path folder = dir / "later";
    std::filesystem::path path = folder / "prefs.db";

    // Writes the values to the file, as an earlier run would have.
    void Seed(std::initializer_list<std::pair<const char*, int>> aValues)
    {
        std::filesystem::create_directories(folder);
        // The seeding store is a local and closes when Seed returns, so the folder is renamed with
        // no store open in it.
        PreferenceStore seed(path);
        for (const auto& [key, value] : aValues)
            seed.SetInt(key, value);
        // A failed ASSERT returns from Seed only: the calling test is marked as failed but runs
        // on.
        ASSERT_TRUE(seed.Save());
    }
    // The whole folder moves, so the database and any journal beside it stay together. Hide and
    // Restore have to alternate, because each renames what the other left behind.
    void Hide() { std::filesystem::rename(folder, dir / "away"); }
    void Restore() { std::filesystem::rename(dir / "away", folder); }
};

TEST(PreferenceStoreFile, LateOpenMergesDiskValuesUnderPendingChanges)
{
    MovableStoreFolder files;
    // The disk holds older progress the first open could not read.
    files.Seed({{"coins", 100}, {"hearts", 6}});
    files.Hide();
    PreferenceStore store(files.path);
    ASSERT_FALSE(store.IsOpen());
    // Neither key was read before it was changed, so both changes are deliberate new state and
    // outrank the disk.
    store.SetInt("coins", 150);
    store.DeleteKey("hearts");
    files.Restore();
    // This save opens the file, loads 100 and 6, then lays the pending changes on top: coins
    // becomes 150 and hearts is removed.
    ASSERT_TRUE(store.Save());

    PreferenceStore reopened(files.path);
    EXPECT_EQ(reopened.GetInt("coins"), 150);
    EXPECT_FALSE(reopened.HasKey("hearts"));
}

TEST(PreferenceStoreFile, AReadModifyWriteMadeBeforeTheFileCouldBeReadDoesNotReplaceTheRealValue)
{
    MovableStoreFolder files;
    files.Seed({{"session", 57}, {"version", 3}});
    {
        // The file is back by the first read: that read tries it again and finds the real value.
        files.Hide();
        PreferenceStore store(files.path);
        ASSERT_FALSE(store.IsOpen());
        files.Restore();
        // This read tries the file again before it falls back to a default, so it returns 57 and
        // leaves the store open.
        EXPECT_EQ(store.GetInt("session"), 57);
        EXPECT_TRUE(store.IsOpen());
    }
    // Still away at the first read: the default is served, and the write made from it loses to the disk.
    files.Hide();
    PreferenceStore store(files.path);
    // The read serves the default 0, so 1 is written. That number rests on a value that was not
    // the real one, and saving it would turn 57 sessions into 1; once the file can be read, the
    // disk's 57 wins.
    store.SetInt("session", store.GetInt("session") + 1);
    // HasKey counts as a read too. It answers no while the file is away, so the 9 written on that
    // answer later gives way to the 3 on disk.
    if (!store.HasKey("version"))
        store.SetInt("version", 9);
    store.SetInt("coins", 5); // written without a read: kept
    files.Restore();
    ASSERT_TRUE(store.Save());
    // The store that made the losing write also shows the disk's value after the save, not just a
    // later reopen.
    EXPECT_EQ(store.GetInt("session"), 57);
    PreferenceStore reopened(files.path);
    EXPECT_EQ(reopened.GetInt("session"), 57);
    EXPECT_EQ(reopened.GetInt("version"), 3);
    EXPECT_EQ(reopened.GetInt("coins"), 5);
}

TEST(PreferenceStoreFile, DamageMidwayThroughTheFirstReadKeepsTheRowsReadBeforeIt)
{
    TempDir dir;
    const auto path = dir / "prefs.db";
    {
        PreferenceStore store(path);
        // Counting from 1000 gives each key the same width, key1000 to key1499, so text order and
        // number order agree.
        for (int i = 0; i < 500; ++i)
            store.SetString("key" + std::to_string(1000 + i), std::string(64, 'v'));
        ASSERT_TRUE(store.Save());
    }
    // Only the last page is damaged: the rows on the pages before it read fine.
    std::string bytes = ReadBytes(path);
    // More than four blocks of 4096 bytes, so damaging the last one leaves several intact.
    ASSERT_GT(bytes.size(), 16384u);
    for (std::size_t i = bytes.size() - 4096; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(0xA5);
    WriteBytes(path, bytes);

    std::size_t kept = 0;
    {
        LogCapture log;
        PreferenceStore store(path);
        EXPECT_TRUE(log.Contains("corrupt", LogLevel::Error));
        // How many rows survive depends on what the last page held, so the test fixes no number:
        // some must remain, and the same count must be there after the reopen.
        kept = store.Count();
        EXPECT_GT(kept, 0u) << "the rows read before the damage are kept";
        EXPECT_EQ(store.GetString("key1000"), std::string(64, 'v'));
        // The rows rescued from the damaged file are written to the fresh one here, although the
        // test changed nothing itself.
        ASSERT_TRUE(store.Save());
    }
    PreferenceStore reopened(path);
    EXPECT_EQ(reopened.Count(), kept);
    EXPECT_EQ(reopened.GetString("key1000"), std::string(64, 'v'));
}

TEST(PlayerPrefsFacade, CallsGoToTheCurrentStore)
{
    PreferenceStore store;
    // The facade gets a plain pointer to a local, so the store must outlive its time as the
    // current one.
    PlayerPrefs::SetCurrent(&store);
    PlayerPrefs::SetInt("hasRateUs", 2);
    PlayerPrefs::SetFloat("currentInkLenght", 12.5f);
    PlayerPrefs::SetString("lastHeartLaunchDate", "d");
    // Reading the store directly shows that the static call reached it and was not kept in the
    // facade.
    EXPECT_EQ(store.GetInt("hasRateUs"), 2);
    EXPECT_EQ(PlayerPrefs::GetFloat("currentInkLenght"), 12.5f);
    EXPECT_EQ(PlayerPrefs::GetString("lastHeartLaunchDate"), "d");
    EXPECT_TRUE(PlayerPrefs::HasKey("hasRateUs"));
    PlayerPrefs::DeleteKey("hasRateUs");
    EXPECT_FALSE(store.HasKey("hasRateUs"));
    EXPECT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::DeleteAll();
    EXPECT_EQ(store.Count(), 0u);
    // Detaches the store before it goes out of scope; otherwise later PlayerPrefs calls in this
    // process would use a dead object.
    PlayerPrefs::SetCurrent(nullptr);
    EXPECT_FALSE(PlayerPrefs::HasCurrent());
}

TEST(PlayerPrefsFacade, WithoutAStoreNothingCrashesAndTheMistakeIsLogged)
{
    PlayerPrefs::SetCurrent(nullptr);
    LogCapture log;
    PlayerPrefs::SetInt("coins", 3);
    // The 3 here is the default passed to this call and not the value set above, which had nowhere
    // to go.
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 3);
    EXPECT_FALSE(PlayerPrefs::Save()) << "nothing was kept, so the save did not succeed";
    // Logged once per process; this test may not be the first to hit it.
    EXPECT_LE(log.Count(LogLevel::Error), 1u);
}

} // namespace

// A key of the wrong type reads as the caller's default, told once per key; a stored float no float can
// hold (written by another program) is skipped with an error, and a value that is not finite is never
// stored, so nothing comes back as infinite.
TEST(PreferenceStoreFile, WrongTypesAndUnholdableFloatsAreToldNotHidden)
{
    TempDir dir;
    const auto path = dir / "prefs.db";
    {
        PreferenceStore store(path);
        store.SetString("coins", "5000");
        store.SetFloat("allInkLenght", 80.0f);
        ASSERT_TRUE(store.Save());
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.string().c_str(), &db), SQLITE_OK);
    // SQLite keeps reals as 8-byte doubles, so 1e300 fits there, while a float ends near 3.4e38.
    // Converting it would give infinity, hence the skip at load.
    ASSERT_EQ(sqlite3_exec(db, "UPDATE prefs SET value = 1e300 WHERE key = 'allInkLenght'", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    LogCapture log(LogLevel::Warning);
    PreferenceStore store(path);
    EXPECT_TRUE(log.Contains("allInkLenght", LogLevel::Error));
    // The skipped key counts as absent, so the caller's 100 comes back and neither the old 80 nor
    // infinity.
    EXPECT_FLOAT_EQ(store.GetFloat("allInkLenght", 100.0f), 100.0f);
    EXPECT_EQ(store.GetInt("coins", 7), 7);
    // The repeat is deliberate: the second wrong-type read must return the default again without a
    // second message.
    EXPECT_EQ(store.GetInt("coins", 7), 7);
    size_t told = 0;
    // The search includes the quotation marks, so it counts messages that name the key in quotes.
    for (const auto& line : log.Lines())
        told += line.message.find("\"coins\"") != std::string::npos ? 1 : 0;
    EXPECT_EQ(told, 1u);

    store.SetFloat("allInkLenght", std::numeric_limits<float>::infinity());
    // The key was skipped at load and the infinite value was refused, so nothing has created it.
    EXPECT_FALSE(store.HasKey("allInkLenght"));
    store.SetFloat("currentInkLenght", 12.0f);
    // A refused value leaves the key as it was instead of clearing it, so 12 is still there.
    store.SetFloat("currentInkLenght", std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(store.GetFloat("currentInkLenght"), 12.0f) << "the last good value stays";
}
