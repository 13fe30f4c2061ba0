// The preference store beside raw SQLite doing the same work on the same schema and settings.
// Goals: Save() of 40 changed keys within 1.2x of one raw transaction of 40 upserts; opening a store of
// 500 keys within 1.2x of a raw open plus select of the whole table.

#include <bench/FastestRuns.h>
#include <benchmark/benchmark.h>
#include <platform/prefs/PreferenceStore.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <variant>
#include <vector>

using platform::PreferenceStore;

namespace
{

// Times saving and opening a preference store against plain SQLite calls, then prints the ratio
// for each pair. Every benchmark makes its own temporary folder, has Seed write 500 keys through
// PreferenceStore, and deletes the folder after its loop. The raw benchmarks open a file the store
// has written, so they depend on its prefs table and columns. The program aborts if the folder
// cannot be created, as nothing could be measured without it.
std::filesystem::path FreshFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "game-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
    {
        std::abort();
    }
    return pattern;
}

std::string Key(int aIndex) { return "lvl_" + std::to_string(aIndex); }

// The round changes only the Stars digit, which cycles through 0 to 3, so the length stays the
// same and a key's value differs from the round before. Seeding uses round 0 and the first timed
// save round 1, so that one finds 40 real changes too.
std::string Value(int aIndex, int aRound)
{
    return "{\"LevelIndex\":" + std::to_string(aIndex) + ",\"SceneName\":\"Level" + std::to_string(aIndex) +
           "\",\"Stars\":" + std::to_string(aRound % 4) + ",\"LevelMode\":\"Passed\"}";
}

// The store is local, so it is destroyed before the caller opens the same file.
void Seed(const std::filesystem::path& aPath, int aKeys)
{
    PreferenceStore store(aPath);
    for (int i = 0; i < aKeys; ++i)
    {
        store.SetString(Key(i), Value(i, 0));
    }
    store.Save();
}

void BM_StoreSave40Changed(benchmark::State& aState)
{
    const auto folder = FreshFolder();
    const auto path = folder / "prefs.db";
    Seed(path, 500);
    // Opened once before the loop, so the timing covers setting and saving but not loading.
    PreferenceStore store(path);
    int round = 0;
    for (auto _ : aState)
    {
        ++round;
        for (int i = 0; i < 40; ++i)
        {
            store.SetString(Key(i), Value(i, round));
        }
        // Marks the run as failed, so that a save that wrote nothing does not pass for a fast one.
        if (!store.Save())
        {
            aState.SkipWithError("save failed");
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_StoreSave40Changed)->Unit(benchmark::kMicrosecond);

void BM_RawSqliteSave40(benchmark::State& aState)
{
    const auto folder = FreshFolder();
    const auto path = folder / "prefs.db";
    Seed(path, 500);
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    // WAL mode is recorded in the file, but synchronous belongs to the connection and has to be
    // set after each open. With FULL, each commit waits for the log to reach the disk.
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    // Prepared once outside the loop, so parsing the SQL is not part of the timing.
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, 2, ?2)", -1, &upsert, nullptr);
    int round = 0;
    for (auto _ : aState)
    {
        ++round;
        // The same strings are built as the store's caller builds them.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (int i = 0; i < 40; ++i)
        {
            const std::string key = Key(i);
            const std::string value = Value(i, round);
            // SQLITE_TRANSIENT makes SQLite copy the bytes; the binding outlasts these strings,
            // which end with the loop body.
            sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(upsert, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
            sqlite3_step(upsert);
            // A statement that has been stepped must be reset before new values can be bound to
            // it.
            sqlite3_reset(upsert);
        }
        // One transaction holds all 40 rows, so the disk is synced for the group and not for each
        // row.
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    // Must come before the close, which refuses while a statement is still open.
    sqlite3_finalize(upsert);
    sqlite3_close(db);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_RawSqliteSave40)->Unit(benchmark::kMicrosecond);

void BM_StoreOpen500(benchmark::State& aState)
{
    const auto folder = FreshFolder();
    const auto path = folder / "prefs.db";
    Seed(path, 500);
    for (auto _ : aState)
    {
        // Created and destroyed within the iteration, so closing is timed too, as it is on the raw
        // side.
        PreferenceStore store(path);
        benchmark::DoNotOptimize(store.Count());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_StoreOpen500)->Unit(benchmark::kMicrosecond);

void BM_RawSqliteOpenSelect500(benchmark::State& aState)
{
    const auto folder = FreshFolder();
    const auto path = folder / "prefs.db";
    Seed(path, 500);
    for (auto _ : aState)
    {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &select, nullptr);
        // Copying the rows into a map leaves the raw side with all values in memory, instead of
        // merely stepping over them.
        std::map<std::string, std::variant<int, float, std::string>, std::less<>> values;
        while (sqlite3_step(select) == SQLITE_ROW)
        {
            // SQLite's text pointer is valid only until the next step, so the bytes are copied out
            // here.
            std::string key(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)),
                            static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
            values.emplace(std::move(key),
                           std::string(reinterpret_cast<const char*>(sqlite3_column_text(select, 2)),
                                       static_cast<std::size_t>(sqlite3_column_bytes(select, 2))));
        }
        sqlite3_finalize(select);
        sqlite3_close(db);
        benchmark::DoNotOptimize(values.size());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_RawSqliteOpenSelect500)->Unit(benchmark::kMicrosecond);

} // namespace

// Written out instead of BENCHMARK_MAIN because the ratios need the reporter after the runs have
// finished.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
    {
        return 1;
    }
    bench::FastestRuns reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The last names repeat the benchmark functions as plain strings, so renaming a function means
    // changing them here as well.
    reporter.PrintRatio("store / raw SQLite save of 40 changed keys", "BM_StoreSave40Changed", "BM_RawSqliteSave40",
                        "at most 1.2");
    reporter.PrintRatio("store / raw SQLite open of 500 keys", "BM_StoreOpen500", "BM_RawSqliteOpenSelect500",
                        "at most 1.2");
    benchmark::Shutdown();
    return 0;
}
