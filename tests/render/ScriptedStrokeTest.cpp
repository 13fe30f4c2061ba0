#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace platform;

namespace
{

// What a drawing controller sees each frame.
struct PointerFrame
{
    std::int64_t frame; // the script's frame: the engine's frame count less one
    bool down;
    bool held;
    bool up;
    Vector3 world;
};

class StrokeReader : public Behaviour
{
public:
    std::vector<PointerFrame> frames;
    void Update() override
    {
        const Vector3 p = Input::mousePosition();
        const Vector3 world = Camera::main()->ScreenToWorldPoint({p.x, p.y, -Camera::main()->transform().position().z});
        frames.push_back({Time::frameCount() - 1, Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0), world});
    }
};

} // namespace

TEST(ScriptedStroke, ReadBackAsPointerStatesFrameByFrame)
{
    const auto path = std::filesystem::temp_directory_path() / "scripted_stroke_test.json";
    {
        // A touch stroke: down, three moves, up; and a tap in the same frame at the end.
        std::ofstream out(path);
        out << R"({"events": [
            {"frame": 1, "type": "down", "id": 0, "x": 270, "y": 480},
            {"frame": 2, "type": "move", "id": 0, "x": 324, "y": 480},
            {"frame": 3, "type": "move", "id": 0, "x": 378, "y": 534},
            {"frame": 4, "type": "up", "id": 0, "x": 378, "y": 534},
            {"frame": 6, "type": "down", "x": 100, "y": 100},
            {"frame": 6, "type": "up", "x": 100, "y": 100}
        ]})";
    }
    Engine engine;
    Input::State().Reset();
    Input::Install(engine);
    auto script = ScriptedInput::LoadFile(path.string());
    ASSERT_TRUE(script);
    Input::PlayScript(script);

    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<Camera>();
    auto* reader = GameObject::Create("Reader")->AddComponent<StrokeReader>();

    engine.RunFrames(10, 0.02f);
    // Frame 0 of the script is the first engine frame; index the reader's samples by script frame.
    std::vector<PointerFrame> f(9, PointerFrame{-1, false, false, false, {}});
    for (const PointerFrame& p : reader->frames)
    {
        if (p.frame >= 0 && p.frame < 9)
        {
            f[static_cast<std::size_t>(p.frame)] = p;
        }
    }
    for (std::size_t i = 1; i < f.size(); ++i)
    {
        ASSERT_EQ(f[i].frame, static_cast<std::int64_t>(i)) << "no sample for frame " << i;
    }
    struct Expect
    {
        bool down, held, up;
    };
    const Expect expected[] = {
        {false, false, false}, {true, true, false},  {false, true, false}, {false, true, false}, {false, false, true},
        {false, false, false}, {true, true, false},  {false, false, true}, {false, false, false},
    };
    for (std::size_t i = 1; i < f.size(); ++i)
    {
        EXPECT_EQ(f[i].down, expected[i].down) << "frame " << i;
        EXPECT_EQ(f[i].held, expected[i].held) << "frame " << i;
        EXPECT_EQ(f[i].up, expected[i].up) << "frame " << i;
    }
    // The stroke on the z = 0 plane: the screen centre is the world origin, and 54 px is a fixed world step.
    EXPECT_NEAR(f[1].world.x, 0.0f, 1e-3f);
    EXPECT_NEAR(f[1].world.y, 0.0f, 1e-3f);
    EXPECT_NEAR(f[1].world.z, 0.0f, 1e-3f);
    const float step = f[2].world.x - f[1].world.x;
    EXPECT_GT(step, 0.1f);
    EXPECT_NEAR(f[3].world.x - f[2].world.x, step, 1e-3f);
    EXPECT_NEAR(f[3].world.y - f[2].world.y, step, 1e-3f);
    EXPECT_TRUE(script->Finished());
    Input::StopScript();
    std::filesystem::remove(path);
}
