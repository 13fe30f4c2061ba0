// A rectangle with its edges cached: left = x, right = x + width, bottom = y, top = y + height (y up).
#pragma once

#include "platform/core/Math.h"

// Holds a position and size together with the four edges derived from them, so that edge reads and
// IsInside need no arithmetic. The constructor and the setters store their values and then call
// Refresh, which keeps both sets in step. Moving x or y keeps the size, so the opposite edge moves
// too.
class ZilRect
{
public:
    ZilRect() = default;
    ZilRect(float aX, float aY, float aWidth, float aHeight) : _x(aX), _y(aY), _width(aWidth), _height(aHeight)
    {
        Refresh();
    }

    float x() const { return _x; }
    float y() const { return _y; }
    float width() const { return _width; }
    float height() const { return _height; }
    float left() const { return _left; }
    float top() const { return _top; }
    float right() const { return _right; }
    float bottom() const { return _bottom; }

    void SetX(float aValue)
    {
        _x = aValue;
        Refresh();
    }
    void SetY(float aValue)
    {
        _y = aValue;
        Refresh();
    }
    void SetWidth(float aValue)
    {
        _width = aValue;
        Refresh();
    }
    void SetHeight(float aValue)
    {
        _height = aValue;
        Refresh();
    }

    // Edges included.
    bool IsInside(float aX, float aY) const { return _left <= aX && aX <= _right && _bottom <= aY && aY <= _top; }
    bool IsInside(platform::Vector2 aPoint) const { return IsInside(aPoint.x, aPoint.y); }

private:
    // Must follow every write to the position or size, or IsInside tests old edges. A negative
    // width puts right below left, and then no point is inside.
    void Refresh()
    {
        _left = _x;
        _top = _y + _height;
        _right = _x + _width;
        _bottom = _y;
    }

    float _x = 0.0f, _y = 0.0f, _width = 0.0f, _height = 0.0f;
    float _left = 0.0f, _top = 0.0f, _right = 0.0f, _bottom = 0.0f;
};
