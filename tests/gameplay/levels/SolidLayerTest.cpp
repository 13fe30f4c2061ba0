// Strokes meet the levels' solid things: the ground, the props and the eggs are on layers the drawing
// refuses, so a stroke drawn into the ground places nothing and one drawn down through a roof stops on
// top of it (L_3: a stone overhang over the egg, its top at y -3.65).
#include "../support/BootPartners.h"

#include "gameplay/draw/DrawController.h"
#include "gameplay/draw/DrawPoint.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace gameplay_test
{
namespace
{

// A held stroke through the world points, four moves a unit, on the 540 x 960 screen of 60 pixels a unit.
std::shared_ptr<platform::ScriptedInput> Stroke(const std::vector<std::pair<float, float>>& aPoints)
{
    nlohmann::json events = nlohmann::json::array();
    int frame = 60;
    auto add = [&](const char* aType, float aX, float aY) {
        events.push_back({{"frame", frame++}, {"type", aType}, {"x", 270 + aX * 60}, {"y", 480 + aY * 60}});
    };
    add("down", aPoints.front().first, aPoints.front().second);
    for (std::size_t i = 1; i < aPoints.size(); ++i)
        for (int step = 1; step <= 16; ++step)
        {
            const float t = step / 16.0f;
            add("move", aPoints[i - 1].first + (aPoints[i].first - aPoints[i - 1].first) * t,
                aPoints[i - 1].second + (aPoints[i].second - aPoints[i - 1].second) * t);
        }
    add("up", aPoints.back().first, aPoints.back().second);
    nlohmann::json script = {{"screen", {{"width", 540}, {"height", 960}}}, {"events", events}};
    return platform::ScriptedInput::Parse(script.dump(), "stroke");
}

TEST(SolidLayer, StrokesStopAtTheGroundPropsAndEggs)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<float, float>> stroke;
        bool launches; // a line is made (two points or more)
        float lowestY; // no placed point lies below this
    };
    const Case cases[] = {
        {"into the grass under the egg", {{-3.0f, -6.5f}, {3.0f, -6.6f}}, false, 0.0f},
        {"down through the overhang into the shelter", {{-1.4f, -2.0f}, {-1.4f, -5.2f}}, true, -3.65f},
        {"across the egg, in under the overhang", {{1.8f, -5.5f}, {-2.8f, -5.5f}}, true, -6.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        BootPartners boot;
        ASSERT_TRUE(boot.StartLevel("L_3", 2, ""));
        boot.Frames(2);
        auto script = Stroke(c.stroke);
        ASSERT_TRUE(script);
        platform::Input::PlayScript(script);
        // Up to the last move, the finger still down: the points stand where they were placed.
        boot.Frames(60 + 16);
        float lowest = 1e9f;
        float nearestToEgg = 1e9f;
        const auto points = boot.engine().FindObjectsOfType<DrawPoint>();
        for (const DrawPoint* point : points)
        {
            const platform::Vector3 p = point->transform().position();
            lowest = std::min(lowest, p.y);
            nearestToEgg = std::min(nearestToEgg, std::hypot(p.x + 1.6f, p.y + 5.5f));
        }
        if (c.launches)
            EXPECT_GT(lowest, c.lowestY) << "the stroke stops where the solid thing begins";
        else
            EXPECT_TRUE(points.empty()) << "a stroke in the ground places nothing";
        EXPECT_GT(nearestToEgg, 0.4f) << "no point is drawn inside the egg";
        boot.Frames(20);
        const DrawController* draw = boot.engine().FindObjectOfType<DrawController>();
        ASSERT_NE(draw, nullptr);
        EXPECT_EQ(draw->DrawCount, c.launches ? 0 : 1);
    }
}

} // namespace
} // namespace gameplay_test
