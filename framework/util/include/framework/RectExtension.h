// New rectangles derived from one (x, y of the lower-left corner, width, height); y up.
#pragma once

#include "platform/core/Math.h"

#include <algorithm>

class RectExtension
{
public:
    RectExtension() = delete;

    using Rect = platform::Rect;

    static Rect Shift(const Rect& aRect, float aDx, float aDy, float aDw, float aDh)
    {
        return {aRect.x + aDx, aRect.y + aDy, aRect.width + aDw, aRect.height + aDh};
    }
    static Rect Expand(const Rect& aRect, float aAmount) { return Shift(aRect, -aAmount, -aAmount, 2 * aAmount, 2 * aAmount); }
    static Rect Expand(const Rect& aRect, float aX, float aY) { return Shift(aRect, -aX, -aY, 2 * aX, 2 * aY); }
    static Rect Contract(const Rect& aRect, float aAmount)
    {
        return Shift(aRect, aAmount, aAmount, -2 * aAmount, -2 * aAmount);
    }
    static Rect Contract(const Rect& aRect, float aX, float aY) { return Shift(aRect, aX, aY, -2 * aX, -2 * aY); }
    static Rect ShiftX(const Rect& aRect, float aD) { return {aRect.x + aD, aRect.y, aRect.width, aRect.height}; }
    static Rect ShiftY(const Rect& aRect, float aD) { return {aRect.x, aRect.y + aD, aRect.width, aRect.height}; }
    static Rect ShiftXAndResize(const Rect& aRect, float aD)
    {
        return {aRect.x + aD, aRect.y, aRect.width - aD, aRect.height};
    }
    static Rect ShiftYAndResize(const Rect& aRect, float aD)
    {
        return {aRect.x, aRect.y + aD, aRect.width, aRect.height - aD};
    }
    static Rect SetX(const Rect& aRect, float aX) { return {aX, aRect.y, aRect.width, aRect.height}; }
    static Rect SetY(const Rect& aRect, float aY) { return {aRect.x, aY, aRect.width, aRect.height}; }
    static Rect SetWidth(const Rect& aRect, float aWidth) { return {aRect.x, aRect.y, aWidth, aRect.height}; }
    static Rect SetHeight(const Rect& aRect, float aHeight) { return {aRect.x, aRect.y, aRect.width, aHeight}; }
    static Rect ResetXY(const Rect& aRect) { return {0.0f, 0.0f, aRect.width, aRect.height}; }
    static Rect SetCenter(const Rect& aRect, float aCenterX, float aCenterY)
    {
        return {aCenterX - aRect.width / 2, aCenterY - aRect.height / 2, aRect.width, aRect.height};
    }
    static Rect SetCenterX(const Rect& aRect, float aCenterX)
    {
        return {aCenterX - aRect.width / 2, aRect.y, aRect.width, aRect.height};
    }
    static Rect SetCenterY(const Rect& aRect, float aCenterY)
    {
        return {aRect.x, aCenterY - aRect.height / 2, aRect.width, aRect.height};
    }

    // The smallest rectangle holding both.
    static Rect Add(const Rect& aA, const Rect& aB)
    {
        const float xMin = std::min(aA.xMin(), aB.xMin());
        const float yMin = std::min(aA.yMin(), aB.yMin());
        const float xMax = std::max(aA.xMax(), aB.xMax());
        const float yMax = std::max(aA.yMax(), aB.yMax());
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }
    // Scales the size by min(w / width, h / height), position kept; unchanged when aShrinkOnly and it fits.
    static Rect Fit(const Rect& aRect, float aWidth, float aHeight, bool aShrinkOnly)
    {
        if (aShrinkOnly && aRect.width <= aWidth && aRect.height <= aHeight)
        {
            return aRect;
        }
        const float scale = std::min(aWidth / aRect.width, aHeight / aRect.height);
        return {aRect.x, aRect.y, aRect.width * scale, aRect.height * scale};
    }
    // aFull: aB lies inside aA (the right edge test is strict, so a rectangle does not fully include
    // itself); otherwise: the two overlap with positive area.
    static bool Includes(const Rect& aA, const Rect& aB, bool aFull)
    {
        if (aFull)
        {
            return aA.xMin() <= aB.xMin() && aA.xMax() > aB.xMax() && aA.yMin() <= aB.yMin() && aA.yMax() >= aB.yMax();
        }
        return aB.xMax() > aA.xMin() && aB.xMin() < aA.xMax() && aB.yMax() > aA.yMin() && aB.yMin() < aA.yMax();
    }
    // True with the overlap in aIntersection when the two overlap by at least 0.001 on both axes; else
    // false with (0, 0, 0, 0) (rectangles that only touch do not intersect).
    static bool Intersects(const Rect& aA, const Rect& aB, Rect& aIntersection)
    {
        aIntersection = Rect(0, 0, 0, 0);
        if (!Includes(aA, aB, false))
        {
            return false;
        }
        const float left = std::max(aA.x, aB.x);
        const float right = std::min(aA.xMax(), aB.xMax());
        const float bottom = std::max(aA.y, aB.y);
        const float top = std::min(aA.yMax(), aB.yMax());
        aIntersection = Rect(left, bottom, right - left, top - bottom);
        if (aIntersection.width < 0.001f || aIntersection.height < 0.001f)
        {
            aIntersection = Rect(0, 0, 0, 0);
            return false;
        }
        return true;
    }
};
