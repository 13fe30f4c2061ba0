// Tracking one level completion through the analytics bus and all four sinks (console on a debug device,
// the analytics SDK, the publisher client, and the attribution SDK through a CPA milestone reached by each
// new highest level), against the SDK stand-ins, beside building the same analytics-SDK parameter list
// alone. Goal: the whole track within 3x of the list alone. Heap allocations per event are reported.
//
// The stand-ins run as the desktop build ships them: scripted by its SDK settings, so their call store is
// bounded and recycles its oldest records. Every 250 events (outside the timing) the attribution calls of
// the stretch are counted from its stand-in's view.

#include <bench/Allocations.h>
#include <bench/FastestRuns.h>
#include <benchmark/benchmark.h>

#include <publisher_kit/DataService.h>
#include <publisher_kit/Flintbox.h>
#include <publisher_kit/KitState.h>
#include <publisher_kit/SdkStandInSettings.h>
#include <publisher_kit/Tolvaren.h>
#include <publisher_kit/analytics/AnalyticsService.h>
#include <publisher_kit/analytics/FirebaseEventBuilder.h>
#include <publisher_kit/analytics/LevelEvents.h>

#include <platform/core/Engine.h>
#include <platform/core/Log.h>
#include <platform/io/DataFolder.h>
#include <platform/io/DeviceInfo.h>
#include <platform/prefs/PlayerPrefs.h>
#include <platform/sdk/Sdk.h>
#include <platform/sdk/SdkStandIn.h>

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace
{
constexpr int kIterations = 2000;
// The fastest of many short runs: on a busy machine a few runs may all be disturbed. The runs of the
// four benchmarks are shuffled together (main), so that the two sides of each ratio are timed across the
// same stretch of the machine's ups and downs rather than one after the other.
constexpr int kRepetitions = 40;

// One event each, kept out of line so that an instruction count can be taken per event:
//   valgrind --tool=callgrind --toggle-collect='*TrackOneLevelComplete*' kit_analytics_bench --benchmark_filter=FourSinks
[[gnu::noinline]] void TrackOneLevelComplete(AnalyticsService& aService, int aLevel)
{
    aService.TrackEvent(LevelCompleteEvent(aLevel));
}

[[gnu::noinline]] void BuildOneLevelComplete(const AnalyticsGameContext& aContext, int aLevel)
{
    auto builder = FirebaseEventBuilder::Handle("level_complete", nullptr);
    builder.WithContext(aContext).WithMainLevel(aContext).OnLevel(aLevel).WithProgress(std::nullopt);
    benchmark::DoNotOptimize(builder.Parameters().data());
}

struct Kit
{
    Kit()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kit-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
        {
            std::abort();
        }
        folder = pattern;
        platform::DataFolder::Set(folder);
        platform::SdkCallLog::SetFileEnabled(false);
        std::ifstream settings(std::filesystem::path(GAME_SOURCE_DIR) / "content/resources/Flintbox/DesktopSdk.json");
        if (!ApplySdkStandInSettings(std::string(std::istreambuf_iterator<char>(settings), {}), "Flintbox/DesktopSdk"))
        {
            std::abort();
        }
        // The run counts the attribution calls every 250 events, so the store must hold that many events'
        // calls between counts. Its size changes no caller's cost: a full store reuses its oldest record
        // whatever its size, and a larger one is, if anything, colder.
        platform::SdkCallLog::SetCapacity(std::max<std::size_t>(platform::SdkCallLog::Capacity(), 2048));
        platform::PlayerPrefs::SetCurrent(store.get());
        platform::DeviceInfo::SetCurrent(&device);
        // The console sink formats its line; where the line goes is not what is measured.
        platform::SetLogSink([](platform::LogLevel, std::string_view, std::string_view) {});
        Flintbox::SettingsSource = [] { return std::string("{}"); };
        Flintbox::CrashReporterLog = [](std::string_view) {};
        Flintbox::SetUAService(std::make_shared<UAService>([] { return std::nullopt; }));
        ::Kit().client.currentState = Tolvaren::State::Initialized;
        ::Kit().remote.debug = true;
        ::Kit().client.tolvarenSavePath = (folder / "TolvarenSettings.json").string();
        FirebaseEventBuilder::MarkFirebaseReady();

        service = std::make_shared<AnalyticsService>(std::vector<CpaEvent>{{"level_completed", 0, "tok-level"}},
                                                     "cur-7", "init-3");
        engine.RunFrames(2, 0.05f); // the attribution stand-in answers its start
        Flintbox::MarkInitialized({nullptr, nullptr, service, nullptr});
    }

    ~Kit()
    {
        ::Kit().facade = KitState::Facade{};
        service.reset();
        platform::PlayerPrefs::SetCurrent(nullptr);
        platform::DeviceInfo::SetCurrent(nullptr);
        platform::DataFolder::Set({});
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    std::filesystem::path folder;
    std::unique_ptr<platform::PreferenceStore> store = platform::PreferenceStore::CreateInMemory();
    platform::FixedDeviceInfo device;
    platform::Engine engine;
    std::shared_ptr<AnalyticsService> service;
};

void TrackThroughStandIns(benchmark::State& aState, bool aCallLogFile)
{
    Kit kit;
    platform::SdkCallLog::SetFileEnabled(aCallLogFile);
    int level = 0;
    std::size_t tracked = 0;
    const long long before = bench::Allocations();
    for (auto _ : aState)
    {
        // A new highest level each time, so the milestone reaches the attribution sink every time.
        TrackOneLevelComplete(*kit.service, ++level);
        if (level % 250 == 0)
        {
            aState.PauseTiming();
            auto& attribution = platform::Sdk::StandIns().attribution;
            tracked += attribution.CountCalls("TrackEvent");
            attribution.ClearCalls();
            aState.ResumeTiming();
        }
    }
    const long long allocations = bench::Allocations() - before;
    aState.counters["allocs_per_event"] = static_cast<double>(allocations) / static_cast<double>(aState.iterations());
    tracked += platform::Sdk::StandIns().attribution.CountCalls("TrackEvent");
    if (tracked != static_cast<std::size_t>(level))
    {
        aState.SkipWithError("the milestone did not reach the attribution SDK every time");
    }
    platform::SdkCallLog::SetFileEnabled(false);
    platform::Sdk::ResetStandIns();
    platform::SdkCallLog::Clear();
}

void BM_TrackLevelCompleteFourSinks(benchmark::State& aState) { TrackThroughStandIns(aState, false); }
BENCHMARK(BM_TrackLevelCompleteFourSinks)->Iterations(kIterations)->Repetitions(kRepetitions)->Unit(benchmark::kMicrosecond);

// The same with the stand-ins' call-log file written, as the desktop build does (here into the bench's
// temporary data folder).
void BM_TrackLevelCompleteFourSinksAndCallLogFile(benchmark::State& aState) { TrackThroughStandIns(aState, true); }
BENCHMARK(BM_TrackLevelCompleteFourSinksAndCallLogFile)
    ->Iterations(kIterations)
    ->Repetitions(kRepetitions)
    ->Unit(benchmark::kMicrosecond);

// SDKs that take every call and keep nothing: what the kit itself costs, without the stand-ins' call logs.
struct SilentSdks : platform::IAnalyticsSdk, platform::IAttributionSdk, platform::IPublisherPlugin
{
    void CheckAndFixDependencies(DependencyCallback) override {}
    void CreateDefaultApp() override {}
    void SetLogLevel(platform::AnalyticsLogLevel) override {}
    void LogEvent(const std::string&, std::vector<platform::AnalyticsParameter> aParameters) override
    {
        benchmark::DoNotOptimize(aParameters.data());
    }
    void AddSessionCallbackParameter(const std::string&, const std::string&) override {}
    void Start(platform::AttributionConfig) override {}
    bool IsEnabled() const override { return true; }
    std::string GetAdid() const override { return "0123456789abcdef0123456789abcdef"; }
    std::optional<platform::AttributionRecord> GetAttribution() const override { return std::nullopt; }
    void TrackEvent(platform::AttributionEvent aEvent) override
    {
        benchmark::DoNotOptimize(aEvent.eventToken.data());
        ++attributionEvents;
    }
    void DetermineAdvertisingInfo() override {}
    bool CheckIdfa() const override { return false; }
    std::string Idfa() const override { return {}; }
    void Init(const std::string&, const std::string&) override {}
    void SendEvent(platform::PublisherEvent aEvent) override { benchmark::DoNotOptimize(aEvent.eventName.data()); }
    int attributionEvents = 0;
};

void BM_TrackLevelCompleteSilentSdks(benchmark::State& aState)
{
    SilentSdks sdks;
    platform::Sdk::Set(static_cast<platform::IAnalyticsSdk*>(&sdks));
    platform::Sdk::Set(static_cast<platform::IAttributionSdk*>(&sdks));
    platform::Sdk::Set(static_cast<platform::IPublisherPlugin*>(&sdks));
    {
        Kit kit;
        int level = 0;
        const long long before = bench::Allocations();
        for (auto _ : aState)
        {
            TrackOneLevelComplete(*kit.service, ++level);
        }
        const long long allocations = bench::Allocations() - before;
        aState.counters["allocs_per_event"] =
            static_cast<double>(allocations) / static_cast<double>(aState.iterations());
        if (sdks.attributionEvents != level)
        {
            aState.SkipWithError("the milestone did not reach the attribution SDK every time");
        }
    }
    platform::Sdk::Set(static_cast<platform::IAnalyticsSdk*>(nullptr));
    platform::Sdk::Set(static_cast<platform::IAttributionSdk*>(nullptr));
    platform::Sdk::Set(static_cast<platform::IPublisherPlugin*>(nullptr));
}
BENCHMARK(BM_TrackLevelCompleteSilentSdks)->Iterations(kIterations)->Repetitions(kRepetitions)->Unit(benchmark::kMicrosecond);

void BM_BuildLevelCompleteParameters(benchmark::State& aState)
{
    Kit kit;
    const AnalyticsGameContext context = kit.service->Context();
    int level = 0;
    const long long before = bench::Allocations();
    for (auto _ : aState)
    {
        BuildOneLevelComplete(context, ++level);
    }
    const long long allocations = bench::Allocations() - before;
    aState.counters["allocs_per_event"] = static_cast<double>(allocations) / static_cast<double>(aState.iterations());
    platform::Sdk::ResetStandIns();
    platform::SdkCallLog::Clear();
}
BENCHMARK(BM_BuildLevelCompleteParameters)->Iterations(kIterations)->Repetitions(kRepetitions)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Interleaved unless the command line says otherwise (a later flag wins).
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + std::min(argc, 1), interleave);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
    {
        return 1;
    }
    bench::FastestRuns reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("level complete through four sinks / its parameter list alone",
                        "BM_TrackLevelCompleteFourSinks", "BM_BuildLevelCompleteParameters", "at most 3");
    reporter.PrintRatio("the same with the call-log file written / its parameter list alone",
                        "BM_TrackLevelCompleteFourSinksAndCallLogFile", "BM_BuildLevelCompleteParameters");
    reporter.PrintRatio("the same with SDKs that keep nothing / its parameter list alone",
                        "BM_TrackLevelCompleteSilentSdks", "BM_BuildLevelCompleteParameters");
    benchmark::Shutdown();
    return 0;
}
