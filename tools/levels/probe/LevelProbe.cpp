// level_probe: how hard is a level for a player who draws without thinking?
//
//     level_probe [--tries N] [--seed S] [--content DIR] [--levels DIR] NAME...
//
// Each NAME is a level scene or a list of tests/levels/levels.json ("main", "hard", "epic"). One process
// boots the game once, headless, on an empty data folder (the first level opened alone goes through the
// boot scene, as in the level table test), then plays every try by loading the level again: first the
// level's scripted solution (tests/levels/NAME.input.json), then N random tries. A random try draws up to
// the level's line count of strokes (straight, bent or curved, 1 to 9 units long, started where the level
// lets the player draw, at random moments) and, in a level with tap-to-wake items, taps some of them at
// random moments. A try is won when the level's win edge starts before its fail edge and before 12 s of
// quiet after the last input. The save record is put back before every try, so tries do not depend on
// one another; every try has its own seed, so one level's figures do not depend on the other levels named.
//
// One line a level: tries, wins, win rate against the goal (the first two main levels are tutorials; every
// other level is won by at most 10% of random tries), the shortest winning input found and the solution's
// result. Exit status 1 when a solution does not win or a level does not run (and, with --fail-above R,
// when a non-tutorial level's win rate is above R); 2 for bad options.
#include "HeadlessGame.h"

#include "gameplay/draw/AreaDrawControllers.h"
#include "gameplay/draw/DrawController.h"
#include "gameplay/level/LevelFailController.h"
#include "gameplay/challenge/HardLevelEdges.h"
#include "gameplay/level/LevelStartController.h"
#include "gameplay/level/LevelWinController.h"
#include "actors/balls/BallsGenerator.h"
#include "actors/eggs/Egg.h"
#include "gameplay/shooting/BallLevelEdges.h"
#include "gameplay/shooting/LocationsController.h"
#include "gameplay/shooting/ShootController.h"
#include "gameplay/level/WakeupItem.h"
#include "shell/levels/LevelLoader.h"
#include "shell/levels/LevelManager.h"
#include "shell/save/SaveBox.h"

#include <platform/core/Engine.h>
#include <platform/core/GameObject.h>
#include <platform/core/Log.h>
#include <platform/core/Random.h>
#include <platform/core/Scene.h>
#include <platform/core/Transform.h>
#include <platform/data/ComponentRegistry.h>
#include <platform/data/ContentLibrary.h>
#include <platform/data/SceneManager.h>
#include <platform/input/Input.h>
#include <platform/input/ScriptedInput.h>
#include <platform/render/Camera.h>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{

using platform::Vector2;
using platform::Vector3;

constexpr float kDelta = 1.0f / 60.0f;
// A level that has not started this many frames after its load does not run.
constexpr int kStartFrames = 900;
// Quiet frames after the last input before a try counts as lost (the settle test decides within 8 s).
constexpr int kQuietFrames = 720;
constexpr float kPi = 3.14159265f;

float Distance(Vector2 a, Vector2 b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

struct Stroke
{
    std::vector<Vector2> points;
    int frame = 0;
    int stepsPerUnit = 4;
};

struct Tap
{
    Vector2 point;
    int frame = 0;
};

struct Try
{
    std::vector<Stroke> strokes;
    std::vector<Tap> taps;

    float Length() const
    {
        float total = 0.0f;
        for (const Stroke& s : strokes)
            for (std::size_t i = 1; i < s.points.size(); ++i)
                total += Distance(s.points[i], s.points[i - 1]);
        return total;
    }
};

enum class Outcome
{
    Won,
    Failed,
    Undecided,
    NotStarted
};

const char* OutcomeName(Outcome aOutcome)
{
    switch (aOutcome)
    {
    case Outcome::Won:
        return "won";
    case Outcome::Failed:
        return "lost";
    case Outcome::Undecided:
        return "lost (undecided)";
    case Outcome::NotStarted:
        return "did not start";
    }
    return "?";
}

struct LevelRow
{
    std::string name;
    bool tutorial = false;
    int tries = 0;
    int wins = 0;
    std::optional<Try> shortest;
    std::string solution = "none";
    bool ran = true;
};

class Probe
{
public:
    Probe(platform::Engine& aEngine, platform::SceneManager& aScenes) : _engine(aEngine), _scenes(aScenes), _watch(aEngine)
    {
    }

    // Opens the first level alone, as a player's first start does, and runs until it has started.
    bool Boot(const std::string& aLevel)
    {
        _bootFrames = _watch.Boot(_scenes, aLevel, kStartFrames * 2, [this] { Frame(); });
        if (_bootFrames == 0)
            return false;
        _saved = SaveBoxLoader::Load();
        return true;
    }

    // The frame (counted from the level's start) of the solution's first input; random tries begin
    // around it, so the egg's start-up grace is over as it is for the solution.
    int Lead() const { return _lead; }
    void SetLeadFromSolution(const nlohmann::json& aSolution)
    {
        _lead = 110;
        if (aSolution.contains("events") && !aSolution["events"].empty())
            _lead = std::max(30, aSolution["events"][0].value("frame", 0) - _bootFrames);
    }

    // Loads the level afresh and plays aScript (frames counted from the level's start).
    Outcome Play(const std::string& aLevel, const std::function<nlohmann::json(int& aLast)>& aScript)
    {
        platform::Input::StopScript();
        // The game's own way to play a level again: the level manager swaps the level scene beside the boot.
        if (!_watch.Reload(_saved, aLevel, kStartFrames, [this] { Frame(); }))
            return Outcome::NotStarted;
        int last = 0;
        auto script = platform::ScriptedInput::Parse(aScript(last).dump(), "probe");
        if (!script)
            return Outcome::NotStarted;
        platform::Input::PlayScript(script);
        for (int f = 0; f <= last + kQuietFrames || !LevelWatch::Settled(); ++f)
        {
            Frame();
            if (_watch.Won())
            {
                // A shooting level always ends on its win edge: it is won when no target egg is left.
                return !_watch.BallLevel() || LivingEggs(aLevel) == 0 ? Outcome::Won : Outcome::Failed;
            }
            if (_watch.Lost())
                return Outcome::Failed;
        }
        return Outcome::Undecided;
    }

    int BootFrames() const { return _bootFrames; }

private:
    void Frame()
    {
        _engine.RunFrame(kDelta);
        _watch.AfterFrame();
    }

    // Target eggs of the level scene still whole (the screens' egg previews do not count).
    int LivingEggs(const std::string& aLevel) const
    {
        int living = 0;
        for (const Egg* egg : _engine.FindObjectsOfType<Egg>(true))
            if (!egg->HasDied() && egg->IsAlive() && egg->gameObject().scene().name() == aLevel)
                ++living;
        return living;
    }

    platform::Engine& _engine;
    platform::SceneManager& _scenes;
    LevelWatch _watch;
    SaveBox _saved;
    int _bootFrames = 0;
    int _lead = 110;
};

// Where a random player draws and taps in the level just started.
class TryMaker
{
public:
    explicit TryMaker(std::mt19937_64& aRandom) : _random(aRandom)
    {
        _camera = platform::Camera::main();
        if (_camera)
        {
            _width = _camera->pixelWidth();
            _height = _camera->pixelHeight();
            _depth = -_camera->transform().position().z;
            // Off the screen's edges and the HUD's top band.
            const Vector3 low = _camera->ScreenToWorldPoint({0.0f, _height * 0.04f, _depth});
            const Vector3 high = _camera->ScreenToWorldPoint({float(_width), _height * 0.95f, _depth});
            _min = {low.x + 0.2f, low.y};
            _max = {high.x - 0.2f, high.y};
        }
        _areas = platform::FindObjectOfType<AreaDrawController>();
        _nonDraw = platform::FindObjectOfType<AreaNonDrawController>();
        if (const auto* draw = platform::FindObjectOfType<DrawController>())
            _lines = std::clamp(draw->DrawCount, 1, 3);
        for (WakeupItem* item : platform::FindObjectsOfType<WakeupItem>())
        {
            const Vector3 p = item->transform().position();
            _items.push_back({p.x, p.y});
        }
        // A shooting level: one tap a location fires its core, anywhere on the screen.
        if (platform::FindObjectOfType<ShootController>())
            if (const auto* locations = platform::FindObjectOfType<LocationsController>())
                _shots = std::max(1, locations->LocationCount());
        // A ball emitter waits for its tap as a tap-to-wake item does.
        for (BallsGenerator* emitter : platform::FindObjectsOfType<BallsGenerator>())
        {
            const Vector3 p = emitter->transform().position();
            _items.push_back({p.x, p.y});
        }
    }

    bool Ready() const { return _camera != nullptr; }

    Try Make(int aLead)
    {
        Try t;
        if (_shots > 0)
        {
            // Taps at random moments: the first within a swing or so of the solution's first, each later one
            // 40 to 300 frames after the one before; now and then one more than the locations.
            int frame = std::max(30, aLead - 120) + Uniform(0, 240);
            const int count = _shots + (Chance(0.25f) ? 1 : 0);
            for (int i = 0; i < count; ++i)
            {
                t.taps.push_back({RandomPoint(), frame});
                frame += Uniform(40, 300);
            }
            return t;
        }
        int strokes = _items.empty() ? Uniform(1, _lines) : Uniform(0, _lines);
        int frame = aLead + Uniform(0, 60);
        for (const Vector2& item : _items)
            if (Chance(0.75f))
                t.taps.push_back({{item.x + Real(-0.2f, 0.2f), item.y + Real(-0.2f, 0.2f)}, aLead + Uniform(0, 300)});
        for (int i = 0; i < strokes; ++i)
        {
            Stroke s = MakeStroke();
            s.frame = frame;
            int steps = 0;
            for (std::size_t k = 1; k < s.points.size(); ++k)
                steps += std::max(1, int(std::lround(Distance(s.points[k], s.points[k - 1]) * s.stepsPerUnit)));
            frame += steps + 2 + Uniform(10, 120);
            t.strokes.push_back(std::move(s));
        }
        return t;
    }

    // The try as a scripted input in this screen's pixels; aLast is its last frame.
    nlohmann::json Script(const Try& aTry, int& aLast) const
    {
        std::vector<std::pair<int, nlohmann::json>> events;
        auto add = [&](int aFrame, const char* aType, Vector2 aPoint) {
            const Vector3 p = _camera->WorldToScreenPoint({aPoint.x, aPoint.y, 0.0f});
            events.push_back({aFrame, {{"frame", aFrame}, {"type", aType}, {"x", std::lround(p.x)}, {"y", std::lround(p.y)}}});
        };
        for (const Stroke& s : aTry.strokes)
        {
            int frame = s.frame;
            add(frame++, "down", s.points.front());
            for (std::size_t k = 1; k < s.points.size(); ++k)
            {
                const Vector2 a = s.points[k - 1], b = s.points[k];
                const int steps = std::max(1, int(std::lround(Distance(b, a) * s.stepsPerUnit)));
                for (int i = 1; i <= steps; ++i)
                    add(frame++, "move", a + (b - a) * (float(i) / float(steps)));
            }
            add(frame, "up", s.points.back());
        }
        for (const Tap& tap : aTry.taps)
        {
            add(tap.frame, "down", tap.point);
            add(tap.frame + 2, "up", tap.point);
        }
        // A press is never held across a tap: taps that fall inside a stroke wait for its end.
        std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        nlohmann::json list = nlohmann::json::array();
        aLast = 0;
        for (auto& [frame, event] : events)
        {
            list.push_back(event);
            aLast = std::max(aLast, frame);
        }
        return {{"screen", {{"width", _width}, {"height", _height}}}, {"events", list}};
    }

private:
    int Uniform(int a, int b) { return std::uniform_int_distribution<int>(a, b)(_random); }
    float Real(float a, float b) { return std::uniform_real_distribution<float>(a, b)(_random); }
    bool Chance(float p) { return Real(0.0f, 1.0f) < p; }

    bool Allowed(Vector2 p) const
    {
        if (p.x < _min.x || p.x > _max.x || p.y < _min.y || p.y > _max.y)
            return false;
        // The HUD's buttons stand in the top corners: a stroke begun on one presses it.
        const Vector3 screen = _camera->WorldToScreenPoint({p.x, p.y, 0.0f});
        if (screen.y > _height * 0.78f && (screen.x < _width * 0.2f || screen.x > _width * 0.8f))
            return false;
        if (_areas && !_areas->GetInsideAreaDraw(p))
            return false;
        return !(_nonDraw && _nonDraw->GetInsideNonDrawArea(p));
    }

    Vector2 Clamp(Vector2 p) const { return {std::clamp(p.x, _min.x, _max.x), std::clamp(p.y, _min.y, _max.y)}; }

    Vector2 RandomPoint()
    {
        Vector2 p;
        for (int i = 0; i < 200; ++i)
        {
            p = {Real(_min.x, _max.x), Real(_min.y, _max.y)};
            if (Allowed(p))
                return p;
        }
        return p;
    }

    // A point aLength from aFrom along aAngle, shortened until it lies where drawing is allowed.
    Vector2 Towards(Vector2 aFrom, float aAngle, float aLength) const
    {
        Vector2 end = aFrom;
        for (int i = 0; i < 5; ++i, aLength *= 0.6f)
        {
            end = Clamp(aFrom + Vector2{std::cos(aAngle), std::sin(aAngle)} * aLength);
            if (Allowed(end))
                return end;
        }
        return end;
    }

    Stroke MakeStroke()
    {
        Stroke s;
        s.stepsPerUnit = Uniform(3, 6);
        const Vector2 start = RandomPoint();
        const float length = Real(1.0f, 9.0f);
        float angle = Real(-kPi, kPi);
        s.points.push_back(start);
        const float shape = Real(0.0f, 1.0f);
        if (shape < 0.45f)
            s.points.push_back(Towards(start, angle, length));
        else if (shape < 0.8f)
        {
            // Bent: two or three legs, each turning 45 to 150 degrees either way.
            const int legs = Uniform(2, 3);
            for (int i = 0; i < legs; ++i)
            {
                s.points.push_back(Towards(s.points.back(), angle, length / float(legs)));
                angle += Real(0.8f, 2.6f) * (Chance(0.5f) ? 1.0f : -1.0f);
            }
        }
        else
        {
            // Curved: an arc of radius 0.8 to 3 through the start point.
            const float radius = Real(0.8f, 3.0f);
            const float sweep = std::min(length / radius, 1.6f * kPi) * (Chance(0.5f) ? 1.0f : -1.0f);
            const Vector2 centre = start - Vector2{std::cos(angle), std::sin(angle)} * radius;
            const int pieces = std::max(3, int(std::fabs(sweep) * radius / 0.4f));
            for (int i = 1; i <= pieces; ++i)
            {
                const float a = angle + sweep * float(i) / float(pieces);
                s.points.push_back(Clamp(centre + Vector2{std::cos(a), std::sin(a)} * radius));
            }
        }
        return s;
    }

    std::mt19937_64& _random;
    platform::Camera* _camera = nullptr;
    int _width = 540, _height = 960;
    float _depth = 10.0f;
    Vector2 _min{-4.3f, -6.5f}, _max{4.3f, 5.5f};
    AreaDrawController* _areas = nullptr;
    AreaNonDrawController* _nonDraw = nullptr;
    int _lines = 1;
    int _shots = 0;
    std::vector<Vector2> _items;
};

std::string Describe(const Try& aTry)
{
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(1);
    if (aTry.strokes.empty())
        out << aTry.taps.size() << " tap" << (aTry.taps.size() == 1 ? "" : "s");
    else
    {
        out << aTry.Length() << " u";
        for (const Stroke& s : aTry.strokes)
        {
            out << " [";
            for (std::size_t i = 0; i < s.points.size(); i += std::max<std::size_t>(1, s.points.size() - 1))
                out << (i ? ">" : "") << "(" << s.points[i].x << "," << s.points[i].y << ")";
            out << "]";
        }
        if (!aTry.taps.empty())
            out << " +" << aTry.taps.size() << " tap" << (aTry.taps.size() == 1 ? "" : "s");
    }
    return out.str();
}

std::uint64_t NameHash(const std::string& aName)
{
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : aName)
        h = (h ^ c) * 1099511628211ull;
    return h;
}

} // namespace

int main(int argc, char** argv)
{
    CLI::App cli{"Plays levels with random strokes and taps and prints their win rates."};
    std::vector<std::string> names;
    int tries = 50;
    std::uint64_t seed = 1;
    std::string content = "content";
    std::string levelsDir = "tests/levels";
    std::string bestDir;
    std::string logLevel = "error";
    bool noHeader = false;
    double failAbove = -1.0;
    cli.add_option("names", names, "Level scenes or list names of levels.json")->required();
    cli.add_option("--tries", tries, "Random tries per level")->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", seed, "Seed of the random tries");
    cli.add_option("--content", content, "Content folder");
    cli.add_option("--levels", levelsDir, "Folder of levels.json and the solutions NAME.input.json");
    cli.add_option("--write-best", bestDir, "Write each level's shortest winning try there as NAME.best.json (plays with game --scene NAME --input)");
    cli.add_option("--log-level", logLevel, "Lowest level the game logs: verbose, info, warning, error");
    cli.add_option("--fail-above", failAbove, "Exit 1 when a non-tutorial level's win rate is above this (0..1)");
    cli.add_flag("--no-header", noHeader, "Print the rows only (for runs in parallel)");
    try
    {
        cli.parse(argc, argv);
    }
    catch (const CLI::ParseError& e)
    {
        return cli.exit(e);
    }
    platform::LogLevel level = platform::LogLevel::Error;
    if (!platform::ParseLogLevel(logLevel, level))
    {
        std::cerr << "level_probe: --log-level must be verbose, info, warning or error\n";
        return 2;
    }
    platform::SetMinimumLogLevel(level);

    // Names of lists become their levels; the first two of the main list are the tutorials.
    nlohmann::json lists = nlohmann::json::object();
    {
        std::ifstream file(std::filesystem::path(levelsDir) / "levels.json");
        lists = nlohmann::json::parse(file, nullptr, false);
        if (!lists.is_object())
        {
            std::cerr << "level_probe: " << levelsDir << "/levels.json is missing or not a JSON object\n";
            return 2;
        }
    }
    std::vector<std::string> tutorials;
    if (lists.contains("main") && lists["main"].is_array())
        for (std::size_t i = 0; i < std::min<std::size_t>(2, lists["main"].size()); ++i)
            tutorials.push_back(lists["main"][i].get<std::string>());
    std::vector<std::string> levels;
    for (const std::string& name : names)
    {
        if (lists.contains(name) && lists[name].is_array())
            for (const auto& l : lists[name])
                levels.push_back(l.get<std::string>());
        else
            levels.push_back(name);
    }
    if (levels.empty())
    {
        if (!noHeader)
            std::cout << "level_probe: no levels\n";
        return 0;
    }

    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("level_probe_" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);

    std::vector<LevelRow> rows;
    bool ok = true;
    {
        HeadlessGame headless(content, data);
        platform::Random::InitState(seed);

        Probe probe(headless.engine(), headless.scenes());
        const bool booted = probe.Boot(levels.front());
        if (!booted)
            std::cerr << "level_probe: " << levels.front() << " did not start through the boot\n";
        for (const std::string& name : levels)
        {
            LevelRow row;
            nlohmann::json bestScript;
            row.name = name;
            row.tutorial = std::find(tutorials.begin(), tutorials.end(), name) != tutorials.end();
            if (!booted)
            {
                row.ran = false;
                rows.push_back(row);
                continue;
            }
            // The solution, its frames moved from the game's start to the level's.
            nlohmann::json solution;
            {
                std::ifstream file(std::filesystem::path(levelsDir) / (name + ".input.json"));
                solution = nlohmann::json::parse(file, nullptr, false);
            }
            if (solution.is_object() && solution.contains("events"))
            {
                probe.SetLeadFromSolution(solution);
                platform::Random::InitState(seed);
                const Outcome outcome = probe.Play(name, [&](int& aLast) {
                    nlohmann::json shifted = solution;
                    aLast = 0;
                    for (auto& e : shifted["events"])
                        if (e.contains("frame"))
                        {
                            e["frame"] = std::max(0, e["frame"].get<int>() - probe.BootFrames());
                            aLast = std::max(aLast, e["frame"].get<int>());
                        }
                    return shifted;
                });
                row.solution = OutcomeName(outcome);
                if (outcome == Outcome::NotStarted)
                    row.ran = false;
            }
            for (int t = 0; t < tries && row.ran; ++t)
            {
                std::seed_seq sequence{std::uint64_t(seed), NameHash(name), std::uint64_t(t)};
                std::mt19937_64 random(sequence);
                platform::Random::InitState(seed * 1000003u + std::uint64_t(t));
                Try made;
                nlohmann::json script;
                const Outcome outcome = probe.Play(name, [&](int& aLast) {
                    TryMaker maker(random);
                    made = maker.Make(probe.Lead());
                    script = maker.Script(made, aLast);
                    return script;
                });
                if (outcome == Outcome::NotStarted)
                {
                    row.ran = false;
                    break;
                }
                ++row.tries;
                if (outcome == Outcome::Won)
                {
                    ++row.wins;
                    if (!row.shortest || made.Length() < row.shortest->Length())
                    {
                        row.shortest = made;
                        bestScript = script;
                    }
                }
            }
            if (row.shortest && !bestDir.empty())
            {
                // Playable from the game's start: the level of a fresh run starts after the boot's frames.
                std::filesystem::create_directories(bestDir);
                nlohmann::json shifted = bestScript;
                for (auto& e : shifted["events"])
                    e["frame"] = e["frame"].get<int>() + probe.BootFrames();
                std::ofstream(std::filesystem::path(bestDir) / (name + ".best.json")) << shifted.dump(1) << "\n";
            }
            rows.push_back(row);
        }
    }
    std::filesystem::remove_all(data);

    if (!noHeader)
        std::printf("%-10s %6s %5s %7s  %-14s %-16s %s\n", "level", "tries", "wins", "rate", "goal", "solution",
                    "shortest win");
    for (const LevelRow& row : rows)
    {
        const double rate = row.tries ? double(row.wins) / row.tries : 0.0;
        std::string goal = row.tutorial ? "tutorial" : (rate <= 0.10 ? "<=10% ok" : "<=10% OVER");
        if (!row.ran)
        {
            std::printf("%-10s %6s %5s %7s  %-14s %-16s %s\n", row.name.c_str(), "-", "-", "-", "-", "did not run", "");
            ok = false;
            continue;
        }
        std::printf("%-10s %6d %5d %6.1f%%  %-14s %-16s %s\n", row.name.c_str(), row.tries, row.wins, rate * 100.0,
                    goal.c_str(), row.solution.c_str(), row.shortest ? Describe(*row.shortest).c_str() : "-");
        if (row.solution != "won")
            ok = false;
        if (failAbove >= 0.0 && !row.tutorial && rate > failAbove)
            ok = false;
    }
    std::fflush(stdout);
    return ok ? 0 : 1;
}
