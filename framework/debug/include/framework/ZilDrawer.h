// Debug drawing: lines, crosses, rectangles, circles, pies, paths and Bezier connections, broken into line
// segments for a debug-line sink. Editor tooling: nothing in the game draws through it, and with no sink
// set every call does nothing. Main thread only.
#pragma once

#include "platform/core/Math.h"

#include <functional>
#include <vector>

class ZilDrawer
{
public:
    ZilDrawer() = delete;

    // One segment from aFrom to aTo, kept on screen for aDuration seconds (0: this frame).
    using Sink = std::function<void(platform::Vector3 aFrom, platform::Vector3 aTo, platform::Color aColor,
                                    float aDuration)>;
    static void SetSink(Sink aSink);

    static void DrawLine(platform::Vector3 aFrom, platform::Vector3 aTo, platform::Color aColor, float aDuration = 0.0f);
    // Two diagonals of half-size aSize through aCenter, in the x-y plane.
    static void DrawCross(platform::Vector3 aCenter, float aSize, platform::Color aColor, float aDuration = 0.0f);
    static void DrawRect(const platform::Rect& aRect, float aZ, platform::Color aColor, float aDuration = 0.0f);
    // In the x-y plane, aSegments sides.
    static void DrawCircle(platform::Vector3 aCenter, float aRadius, platform::Color aColor, int aSegments = 32,
                           float aDuration = 0.0f);
    // A circle sector from aStartDeg through aSweepDeg (counter-clockwise), closed by two radii.
    static void DrawPie(platform::Vector3 aCenter, float aRadius, float aStartDeg, float aSweepDeg,
                        platform::Color aColor, int aSegments = 16, float aDuration = 0.0f);
    static void DrawPath(const std::vector<platform::Vector3>& aPoints, platform::Color aColor, bool aClosed = false,
                         float aDuration = 0.0f);
    // A cubic curve from aFrom to aTo leaving and entering horizontally, as node connections are drawn.
    static void DrawBezierConnection(platform::Vector3 aFrom, platform::Vector3 aTo, platform::Color aColor,
                                     int aSegments = 20, float aDuration = 0.0f);
};
