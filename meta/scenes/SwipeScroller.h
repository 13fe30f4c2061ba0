// SwipeScroller: drag, inertia and bounds of the level map's root, polled once a frame while active.
// The pointer (left button or first touch) is measured in screen heights: EventSwipe reports ScaleFactor
// times the frame's vertical delta and the distance dragged since the press, both in screen heights. The
// root moves by the same amount of screen, so on a canvas (world y in pixels) one screen height of drag
// moves it ScaleFactor screen heights of pixels.
// Dragging is unbounded; the release brings the root back into [ClampYPosition.x, ClampYPosition.y] over
// 0.2 s and drops the inertia; a release inside lets the last delta glide on, times SlowDownKoeffOnUp per
// frame, clamped. A factor of 1 or more would glide for ever and counts as 0.
// Frame order: the UI's pointer events (an icon's release) come before this poll, so a tap handler sees the
// drag distance of the touch before EventUp clears it.
//
// SwipeUIScroller: the same on its own rectangle's anchored position (canvas units), for scenes that wire
// it; nothing in the game uses it.
#pragma once

#include <platform/core/Behaviour.h>
#include <platform/core/Event.h>
#include <platform/core/Math.h>

class SwipeScroller : public platform::Behaviour
{
public:
    platform::Event<float, float> EventSwipe;
    platform::Event<> EventUp;
    platform::Event<> EventDown;

    float SlowDownKoeffOnUp = 0.0f;
    float ScaleFactor = 1.0f;
    // x: lowest y, y: highest y (world y of the root).
    platform::Vector2 ClampYPosition{0.0f, 0.0f};

    bool IsActive() const { return _isActive; }
    float DistSwipeMoved() const { return _distSwipeMoved; }

    virtual void Activate();
    virtual void Deactivate();
    void SetClampPosition(float aMinY, float aMaxY) { ClampYPosition = {aMinY, aMaxY}; }
    // Only y, only while active.
    void SetPosition(float aNewPosY);

    void Update() override;
    void OnDisable() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

protected:
    virtual float PositionY() const;
    virtual void MoveY(float aY);
    virtual void TweenY(float aY, float aSeconds);
    virtual void KillTweens();
    // Root units per screen height.
    virtual float UnitsPerScreen() const;

private:
    float GlideFactor();

    bool _isActive = false;
    float _distSwipeMoved = 0.0f;
    bool _needSlowdown = false;
    float _deltaY = 0.0f;
    float _lastY = 0.0f;
    bool _warned = false;
};

class SwipeUIScroller : public SwipeScroller
{
public:
    void Activate() override;

protected:
    float PositionY() const override;
    void MoveY(float aY) override;
    void TweenY(float aY, float aSeconds) override;
    void KillTweens() override;
    float UnitsPerScreen() const override;
};
