// ZilJSON against nlohmann-json on the same text: a list of 200 level records as the level loader
// stores them (goal: ZilJSON parsing at most as slow as nlohmann's), and the preference mapping of a
// 38-field save record into an in-memory store. After the runs the program prints the parse and write
// ratios ZilJSON / nlohmann of the fastest repetitions (--benchmark_repetitions on a busy machine).
#include <framework/ZilJSON.h>
#include <framework/ZilPlayerPrefs.h>

#include <bench/FastestRuns.h>
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <string>
#include <vector>

namespace
{

enum class BenchMode
{
    Close = 1,
    Open = 2,
    Skiped = 3,
    Passed = 4,
};
enum class BenchTab
{
    HardLevel = 0,
    EpicLevel = 1,
};

} // namespace

// The unnamed namespace is closed before this point because a specialisation of a global template
// has to stand in a namespace that encloses that template; inside the unnamed one it would not
// compile.
template <> struct ZilEnumNames<BenchMode>
{
    // Pairs each enumerator with its text. Nothing here ties the table to the enum, so an
    // enumerator added to BenchMode needs a row added by hand.
    static constexpr ZilEnumName<BenchMode> Table[] = {
        {BenchMode::Close, "Close"}, {BenchMode::Open, "Open"}, {BenchMode::Skiped, "Skiped"}, {BenchMode::Passed, "Passed"}};
};
template <> struct ZilEnumNames<BenchTab>
{
    static constexpr ZilEnumName<BenchTab> Table[] = {{BenchTab::HardLevel, "HardLevel"}, {BenchTab::EpicLevel, "EpicLevel"}};
};

namespace
{

struct BenchLevel
{
    std::int32_t LevelIndex = 0;
    std::string SceneName;
    std::int32_t Scores = 0;
    std::int32_t Stars = 0;
    // The enum has no enumerator for 0, so plain value-initialisation would leave a mode without a
    // row in the name table.
    BenchMode LevelMode = BenchMode::Close;
    std::int32_t countLaunch = 0;

    // TSelf is deduced with its constness, so one member list can serve a visitor that reads a
    // const record and one that fills a mutable record.
    template <class TSelf, class TVisitor> static void VisitMembers(TSelf& aSelf, TVisitor& aVisitor)
    {
        aVisitor.Field(JsonFieldAttribute{"LevelIndex"}, aSelf.LevelIndex);
        aVisitor.Field(JsonFieldAttribute{"SceneName"}, aSelf.SceneName);
        aVisitor.Field(JsonFieldAttribute{"Scores"}, aSelf.Scores);
        aVisitor.Field(JsonFieldAttribute{"Stars"}, aSelf.Stars);
        aVisitor.Field(JsonFieldAttribute{"LevelMode"}, aSelf.LevelMode);
        aVisitor.Field(JsonFieldAttribute{"countLaunch"}, aSelf.countLaunch);
    }
};

// 38 fields of the save record's kinds: 24 integers, 5 bools, 3 floats, 3 enumerations, 2 texts
// and the date-time that is skipped.
struct BenchSaveBox
{
    bool b1 = true, b2 = true, b3 = true, b4 = false, b5 = false;
    // The length is repeated in kIntKeys and in the loop of VisitMembers; all three have to change
    // together.
    std::int32_t i[24] = {};
    float f1 = 0, f2 = 100, f3 = 0;
    BenchTab e1 = BenchTab::HardLevel, e2 = BenchTab::EpicLevel, e3 = BenchTab::HardLevel;
    std::string s1, s2;
    // Reads the clock whenever a record is constructed; both preference benchmarks construct
    // theirs ahead of the timed loop.
    std::chrono::system_clock::time_point firstLaunchDate = std::chrono::system_clock::now();

    template <class TSelf, class TVisitor> static void VisitMembers(TSelf& aSelf, TVisitor& aVisitor)
    {
        // Static, so the table is not rebuilt on each visit inside a timed loop. An extra key
        // fails to compile, but a missing one would leave a null pointer at the end.
        static constexpr const char* kIntKeys[24] = {
            "levelIndex", "levelHardIndex", "levelEpicIndex", "indLastLoadedLevel", "coins", "hintButtonUsed",
            "countTutorButtonHintShowed", "hearts", "heartsPull", "freeHintCount", "freeRefillCount",
            "indLocation", "selectorOpened", "idShopTab", "hasRateUs", "sessionsCount", "hasSelectorOnStart",
            "hasOutInkDialog", "leadboardPlace", "hasGoChallengeTab", "hasGoSpecialTab", "hasGoShopTab",
            "hasChallengeIconTutor", "hasClickOnHardButton"};
        aVisitor.Field(PlayerPrefsAttribute{"enableSounds"}, aSelf.b1);
        aVisitor.Field(PlayerPrefsAttribute{"enableVibro"}, aSelf.b2);
        aVisitor.Field(PlayerPrefsAttribute{"readyForOpen"}, aSelf.b3);
        aVisitor.Field(PlayerPrefsAttribute{"debugMode"}, aSelf.b4);
        aVisitor.Field(PlayerPrefsAttribute{"selectorOpenFromButton"}, aSelf.b5);
        // Key and value are matched by position alone: i[4] goes under "coins". Reordering
        // kIntKeys moves every affected value to another key.
        for (int k = 0; k < 24; ++k)
        {
            aVisitor.Field(PlayerPrefsAttribute{kIntKeys[k]}, aSelf.i[k]);
        }
        aVisitor.Field(PlayerPrefsAttribute{"currentInkLenght"}, aSelf.f1);
        aVisitor.Field(PlayerPrefsAttribute{"allInkLenght"}, aSelf.f2);
        aVisitor.Field(PlayerPrefsAttribute{"RefillTimeLeft"}, aSelf.f3);
        aVisitor.Field(PlayerPrefsAttribute{"levelTab"}, aSelf.e1);
        aVisitor.Field(PlayerPrefsAttribute{"shopTab"}, aSelf.e2);
        aVisitor.Field(PlayerPrefsAttribute{"mainMenuTab"}, aSelf.e3);
        aVisitor.Field(PlayerPrefsAttribute{"lastOutInkDate"}, aSelf.s1);
        aVisitor.Field(PlayerPrefsAttribute{"lastHeartLaunchDate"}, aSelf.s2);
        aVisitor.Field(PlayerPrefsAttribute{"firstLaunchDate"}, aSelf.firstLaunchDate);
    }
};

// Builds the text on the first call and returns the same string afterwards. The benchmarks call it
// before their loops, so building it is not timed, and both parsers get identical bytes.
const std::string& LevelListText()
{
    static const std::string text = []
    {
        auto list = std::make_shared<ZilJSONArray>();
        for (int index = 0; index < 200; ++index)
        {
            BenchLevel level;
            level.LevelIndex = index;
            // Names count from 1 while indices count from 0: index 0 is "Level_1" and index 199 is
            // "Level_200".
            level.SceneName = "Level_" + std::to_string(index + 1);
            // Cycles through 0 to 3, so index 7 gets 3 stars and index 8 gets 0.
            level.Stars = index % 4;
            // Indices 0 to 149 are Passed and the remaining 50 are Close, so the text holds both
            // mode values.
            level.LevelMode = index < 150 ? BenchMode::Passed : BenchMode::Close;
            level.countLaunch = index * 3;
            list->Add(ZilJSON::Serialize(level));
        }
        return list->ToString();
    }();
    return text;
}

void BM_ZilJSON_ParseLevels(benchmark::State& aState)
{
    const std::string& text = LevelListText();
    for (auto _ : aState)
    {
        // DoNotOptimize keeps the compiler from dropping the unused result. The returned temporary
        // ends with this statement, so its destruction is timed too, as in the nlohmann loop.
        benchmark::DoNotOptimize(ZilJSON::Parse(text));
    }
    // Total bytes parsed over all iterations, from which the library reports bytes per second.
    aState.SetBytesProcessed(static_cast<std::int64_t>(aState.iterations() * text.size()));
}
BENCHMARK(BM_ZilJSON_ParseLevels);

void BM_Nlohmann_ParseLevels(benchmark::State& aState)
{
    const std::string& text = LevelListText();
    for (auto _ : aState)
    {
        benchmark::DoNotOptimize(nlohmann::json::parse(text));
    }
    aState.SetBytesProcessed(static_cast<std::int64_t>(aState.iterations() * text.size()));
}
BENCHMARK(BM_Nlohmann_ParseLevels);

void BM_ZilJSON_WriteLevels(benchmark::State& aState)
{
    // Parsed once ahead of the loop, so the iterations time the writing alone.
    const auto tree = ZilJSON::Parse(LevelListText());
    for (auto _ : aState)
    {
        benchmark::DoNotOptimize(tree->ToString());
    }
}
BENCHMARK(BM_ZilJSON_WriteLevels);

void BM_Nlohmann_WriteLevels(benchmark::State& aState)
{
    const auto tree = nlohmann::json::parse(LevelListText());
    for (auto _ : aState)
    {
        // Without an indent argument dump writes compact text. This json type keeps object keys
        // sorted, so members may come out in another order than in the source text.
        benchmark::DoNotOptimize(tree.dump());
    }
}
BENCHMARK(BM_Nlohmann_WriteLevels);

// The level loader's whole road for one record: fields to object to text, and back.
void BM_ZilJSON_LevelRecordRoundTrip(benchmark::State& aState)
{
    BenchLevel level;
    level.LevelIndex = 42;
    level.SceneName = "Level_43";
    level.LevelMode = BenchMode::Passed;
    for (auto _ : aState)
    {
        const std::string text = ZilJSON::Serialize(level)->ToString();
        // Constructed inside the loop, so each pass fills a fresh record rather than one already
        // holding the values; its construction counts in the time.
        BenchLevel back;
        ZilJSON::Deserialize(ZilJSON::Parse(text), back);
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_ZilJSON_LevelRecordRoundTrip);

void BM_ZilPlayerPrefs_SerializeSaveBox(benchmark::State& aState)
{
    auto store = platform::PreferenceStore::CreateInMemory();
    // The store is passed as a raw pointer and stays owned by this function; it has to be current
    // before the record is serialised.
    platform::PlayerPrefs::SetCurrent(store.get());
    BenchSaveBox record;
    for (auto _ : aState)
    {
        // The first pass meets an empty store; later passes write the same keys again.
        ZilPlayerPrefs::Serialize(record);
    }
    // Cleared before the store is destroyed at the end of the function, so no dangling pointer
    // stays behind for the next benchmark.
    platform::PlayerPrefs::SetCurrent(nullptr);
}
BENCHMARK(BM_ZilPlayerPrefs_SerializeSaveBox);

void BM_ZilPlayerPrefs_DeserializeSaveBox(benchmark::State& aState)
{
    auto store = platform::PreferenceStore::CreateInMemory();
    platform::PlayerPrefs::SetCurrent(store.get());
    BenchSaveBox record;
    // Fills the store once, outside the timing, so the loop reads keys that have been written
    // rather than an empty store.
    ZilPlayerPrefs::Serialize(record);
    for (auto _ : aState)
    {
        ZilPlayerPrefs::Deserialize(record);
    }
    platform::PlayerPrefs::SetCurrent(nullptr);
}
BENCHMARK(BM_ZilPlayerPrefs_DeserializeSaveBox);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Initialize removes the flags it knows from argv; whatever is left is reported and ends the
    // program before a benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
    {
        return 1;
    }
    // Passed to the run in place of the default reporter, and asked for the ratios afterwards, so
    // it has to outlive the run.
    bench::FastestRuns reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The two names have to match the registered function names; renaming a benchmark means
    // changing its string here as well.
    reporter.PrintRatio("ZilJSON / nlohmann parse", "BM_ZilJSON_ParseLevels", "BM_Nlohmann_ParseLevels", "at most 1.0");
    reporter.PrintRatio("ZilJSON / nlohmann write", "BM_ZilJSON_WriteLevels", "BM_Nlohmann_WriteLevels");
    benchmark::Shutdown();
    return 0;
}
