// Tween and UI costs.
// - 10,000 running tweens (every ease in turn, endless yoyo loops, one float each) beside a bare loop
//   computing the same eases into the same floats. Reported: time per update, the ratio to the bare loop
//   (goal: at most 1.5) and heap allocations per steady-state update (goal: 0).
// - Pointer dispatch plus layout of a 2,000-element tree (a scroll list of rows with an image, a label and
//   a button each, under groups), one frame per iteration with the pointer moving; allocations per
//   steady-state frame (goal: 0).
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/VerticalLayoutGroup.h"

#include <platform/core/Engine.h>
#include <platform/core/GameObject.h>
#include <platform/input/Screen.h>

#include <bench/Allocations.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace
{

using namespace platform;
using Clock = std::chrono::steady_clock;

constexpr int kTweens = 10000;
constexpr float kDelta = 1.0f / 60.0f;
constexpr int kEaseCount = static_cast<int>(Ease::InOutFlash);

Ease EaseOf(int aIndex)
{
    return static_cast<Ease>(1 + aIndex % kEaseCount);
}

// The same work without the tween machinery: advance, fold the yoyo, ease, lerp, store.
struct Bare
{
    std::vector<float> elapsed, duration, from, to, value;
    std::vector<Ease> ease;

    explicit Bare(int aCount)
        : elapsed(aCount, 0.0f), duration(aCount), from(aCount, 0.0f), to(aCount), value(aCount, 0.0f), ease(aCount)
    {
        for (int i = 0; i < aCount; ++i)
        {
            duration[i] = 0.5f + 0.001f * static_cast<float>(i % 500);
            to[i] = static_cast<float>(i);
            ease[i] = EaseOf(i);
        }
    }

    void Step(float aDelta)
    {
        const std::size_t n = value.size();
        for (std::size_t i = 0; i < n; ++i)
        {
            elapsed[i] += aDelta;
            const float loops = std::floor(elapsed[i] / duration[i]);
            float local = elapsed[i] - loops * duration[i];
            if (static_cast<int>(loops) % 2 == 1)
                local = duration[i] - local;
            const float w = EvaluateEase(ease[i], local / duration[i]);
            value[i] = from[i] + (to[i] - from[i]) * w;
        }
    }
};

void BM_Tweens(benchmark::State& aState)
{
    TweenManager manager;
    manager.Reserve(kTweens);
    TweenManager::SetCurrent(&manager);
    std::vector<float> values(kTweens, 0.0f);
    Bare bare(kTweens);
    for (int i = 0; i < kTweens; ++i)
    {
        float* v = &values[static_cast<std::size_t>(i)];
        Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, static_cast<float>(i), bare.duration[i])
            .SetEase(EaseOf(i))
            .SetLoops(-1, LoopType::Yoyo);
    }
    manager.Update(kDelta, kDelta); // start-up reads happen once
    bare.Step(kDelta);

    double tweenSeconds = 0.0, bareSeconds = 0.0;
    long allocations = 0, updates = 0;
    for (auto _ : aState)
    {
        const long long before = bench::Allocations();
        const auto t0 = Clock::now();
        manager.Update(kDelta, kDelta);
        const auto t1 = Clock::now();
        allocations += bench::Allocations() - before;
        bare.Step(kDelta);
        const auto t2 = Clock::now();
        tweenSeconds += std::chrono::duration<double>(t1 - t0).count();
        bareSeconds += std::chrono::duration<double>(t2 - t1).count();
        ++updates;
        benchmark::DoNotOptimize(values.data());
        benchmark::DoNotOptimize(bare.value.data());
    }
    aState.counters["tween_us"] = tweenSeconds / static_cast<double>(updates) * 1e6;
    aState.counters["bare_us"] = bareSeconds / static_cast<double>(updates) * 1e6;
    aState.counters["ratio"] = bareSeconds > 0.0 ? tweenSeconds / bareSeconds : 0.0;
    aState.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(updates);
    TweenManager::SetCurrent(nullptr);
}
BENCHMARK(BM_Tweens)->Unit(benchmark::kMicrosecond);

GameObject* Element(const char* aName, Transform* aParent, Vector2 aSize)
{
    GameObject* go = GameObject::Create(aName, aParent);
    go->AddComponent<RectTransform>()->sizeDelta = aSize;
    return go;
}

void BM_UiDispatchAndLayout(benchmark::State& aState)
{
    Screen::SetSize(1080, 1920);
    Engine engine;
    UiSystem& ui = AddUiSystem(engine);
    ui.SetReadInput(false);
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* view = Element("View", &canvas->transform(), {800, 1600});
    view->AddComponent<Image>();
    view->AddComponent<RectMask>();
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = Element("Content", &view->transform(), {0, 0});
    auto* crt = content->GetComponent<RectTransform>();
    crt->anchorMin = Vector2(0, 1);
    crt->anchorMax = Vector2(1, 1);
    crt->pivot = Vector2(0.5f, 1);
    auto* layout = content->AddComponent<VerticalLayoutGroup>();
    layout->fitHeightToContent = true;
    layout->spacing = 4;
    scroll->content = Ref<RectTransform>(crt);
    // 3 + 4 x 499 + 1 = 2,000 elements.
    int elements = 3;
    for (int i = 0; elements + 4 <= 2000; ++i)
    {
        GameObject* row = Element("Row", &content->transform(), {0, 80});
        row->AddComponent<CanvasGroup>();
        row->AddComponent<Image>();
        Element("Icon", &row->transform(), {60, 60})->AddComponent<Image>();
        Element("Label", &row->transform(), {300, 60})->AddComponent<Text>()->text = "Level " + std::to_string(i);
        GameObject* buy = Element("Buy", &row->transform(), {120, 60});
        buy->AddComponent<Image>();
        buy->AddComponent<Button>();
        elements += 4;
    }
    Element("Badge", &canvas->transform(), {100, 100})->AddComponent<Image>();
    ++elements;
    engine.RunFrames(3, kDelta);
    // One press, drag and release first, so the hit list and scratch lists have grown to the tree.
    ui.PointerDown(0, {540, 900});
    engine.RunFrame(kDelta);
    ui.PointerMove(0, {540, 950});
    engine.RunFrame(kDelta);
    ui.PointerUp(0, {540, 950});
    engine.RunFrames(3, kDelta);

    long allocations = 0, frames = 0;
    float y = 900.0f;
    bool down = false;
    for (auto _ : aState)
    {
        const long long before = bench::Allocations();
        // A press, a drag of the list and a release, over and over.
        if (!down)
            ui.PointerDown(0, {540, y});
        else
            ui.PointerMove(0, {540, y += 3.0f});
        if (down && y > 1100.0f)
        {
            ui.PointerUp(0, {540, y});
            y = 900.0f;
            down = false;
        }
        else
        {
            down = true;
        }
        engine.RunFrame(kDelta);
        allocations += bench::Allocations() - before;
        ++frames;
    }
    aState.counters["elements"] = elements;
    aState.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_UiDispatchAndLayout)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
