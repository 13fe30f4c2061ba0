/*
 * Breaks debug shapes into straight segments and hands each one to a single shared sink. Circles
 * are drawn as pies, pies and rectangles as paths, and paths, crosses and curves as lines, so
 * every segment ends up in DrawLine, the one place that checks for a sink.
 */
#include "framework/ZilDrawer.h"

#include <cmath>
#include <utility>

namespace
{

// The sink is created on first use, so it exists however early SetSink or a draw call comes.
ZilDrawer::Sink& TheSink()
{
    static ZilDrawer::Sink sink;
    return sink;
}

constexpr float kDegToRad = 0.017453292f;

} // namespace

void ZilDrawer::SetSink(Sink aSink)
{
    // Passing an empty function turns drawing off again.
    TheSink() = std::move(aSink);
}

void ZilDrawer::DrawLine(platform::Vector3 aFrom, platform::Vector3 aTo, platform::Color aColor, float aDuration)
{
    if (TheSink())
        TheSink()(aFrom, aTo, aColor, aDuration);
}

void ZilDrawer::DrawCross(platform::Vector3 aCenter, float aSize, platform::Color aColor, float aDuration)
{
    DrawLine(aCenter + platform::Vector3(-aSize, -aSize, 0), aCenter + platform::Vector3(aSize, aSize, 0), aColor,
             aDuration);
    DrawLine(aCenter + platform::Vector3(-aSize, aSize, 0), aCenter + platform::Vector3(aSize, -aSize, 0), aColor,
             aDuration);
}

void ZilDrawer::DrawRect(const platform::Rect& aRect, float aZ, platform::Color aColor, float aDuration)
{
    // The corners go round the rectangle in order; swapping two of them would draw diagonals
    // instead of edges.
    const platform::Vector3 a(aRect.xMin(), aRect.yMin(), aZ);
    const platform::Vector3 b(aRect.xMax(), aRect.yMin(), aZ);
    const platform::Vector3 c(aRect.xMax(), aRect.yMax(), aZ);
    const platform::Vector3 d(aRect.xMin(), aRect.yMax(), aZ);
    DrawPath({a, b, c, d}, aColor, true, aDuration);
}

void ZilDrawer::DrawCircle(platform::Vector3 aCenter, float aRadius, platform::Color aColor, int aSegments,
                           float aDuration)
{
    DrawPie(aCenter, aRadius, 0.0f, 360.0f, aColor, aSegments, aDuration);
}

void ZilDrawer::DrawPie(platform::Vector3 aCenter, float aRadius, float aStartDeg, float aSweepDeg,
                        platform::Color aColor, int aSegments, float aDuration)
{
    // Keeps the division by the segment count below from dividing by zero.
    if (aSegments < 1)
        aSegments = 1;
    std::vector<platform::Vector3> points;
    // One point more than there are segments: a 90 degree sweep from 0 in 2 segments gives points
    // at 0, 45 and 90 degrees.
    for (int i = 0; i <= aSegments; ++i)
    {
        const float angle = (aStartDeg + aSweepDeg * static_cast<float>(i) / static_cast<float>(aSegments)) * kDegToRad;
        points.push_back(aCenter + platform::Vector3(std::cos(angle) * aRadius, std::sin(angle) * aRadius, 0));
    }
    DrawPath(points, aColor, false, aDuration);
    // A full turn already ends where it began, so circles get no radii. The absolute value lets
    // negative sweeps follow the same rule.
    if (std::fabs(aSweepDeg) < 360.0f)
    {
        DrawLine(aCenter, points.front(), aColor, aDuration);
        DrawLine(aCenter, points.back(), aColor, aDuration);
    }
}

void ZilDrawer::DrawPath(const std::vector<platform::Vector3>& aPoints, platform::Color aColor, bool aClosed,
                         float aDuration)
{
    for (std::size_t i = 1; i < aPoints.size(); ++i)
        DrawLine(aPoints[i - 1], aPoints[i], aColor, aDuration);
    // With two points the closing line would only repeat the single segment. An empty or one-point
    // path draws nothing.
    if (aClosed && aPoints.size() > 2)
        DrawLine(aPoints.back(), aPoints.front(), aColor, aDuration);
}

void ZilDrawer::DrawBezierConnection(platform::Vector3 aFrom, platform::Vector3 aTo, platform::Color aColor,
                                     int aSegments, float aDuration)
{
    // The absolute value makes the curve leave to the right and arrive from the left even when the
    // target lies to the left: from x 100 to x 0 the control points sit at 150 and -50.
    const float reach = std::fabs(aTo.x - aFrom.x) * 0.5f;
    const platform::Vector3 c1 = aFrom + platform::Vector3(reach, 0, 0);
    const platform::Vector3 c2 = aTo - platform::Vector3(reach, 0, 0);
    if (aSegments < 1)
        aSegments = 1;
    platform::Vector3 previous = aFrom;
    for (int i = 1; i <= aSegments; ++i)
    {
        const float t = static_cast<float>(i) / static_cast<float>(aSegments);
        const float u = 1.0f - t;
        const platform::Vector3 point =
            aFrom * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + aTo * (t * t * t);
        DrawLine(previous, point, aColor, aDuration);
        previous = point;
    }
}
