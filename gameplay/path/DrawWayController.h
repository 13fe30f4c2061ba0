// The path drawing mode of pendulum levels: the player drags a path from the pendulum's axis over the
// drawing board, and on release the pendulum's axis travels along it (MoveController).
//
// DrawWayController records the path as pen points: an invisible start point at the axis, then short boxes
// from point to point, each turned towards the next sample. A box over a no-draw collider is hidden but
// stays in the path. Each press begins a new path; the old one's objects stay until Clear or the level
// ends. CursorController is the pointer marker shown while dragging (and three capture keys: H shows the
// hand, M freezes the marker, T stops time). TrackLine is a two-point guide line. Main thread only.
#pragma once

#include "actors/base/ActiveObject.h"
#include "actors/movers/MoveController.h"
#include "gameplay/path/IDrawWayEvents.h"

#include <platform/core/Event.h>
#include <platform/core/Ref.h>
#include <platform/data/TemplateRef.h>

#include <cstdint>
#include <vector>

namespace platform
{
class Animator;
class Camera;
class Collider;
class GameObject;
class LineRenderer;
class Transform;
} // namespace platform

class DrawPoint;

class DrawWayController : public ActiveObject, public IDrawWayEvents, public IDrawnPath
{
public:
    platform::Event<> EventStartDrawEvent;
    std::uint32_t layerMaskDrawArea = 0;
    std::uint32_t layerMaskNonDraw = 0;
    platform::Ref<platform::Transform> DrawingBoard;
    platform::TemplateRef DrawPointBoxPrefab;
    platform::TemplateRef DrawPointCirclePrefab;
    float KoeffDist = 0.5f;
    platform::Ref<platform::Transform> DrawParent;
    bool ShowCursor = true;

    static constexpr float kRayLength = 100.0f;
    // The depth at which the no-draw test looks for colliders under a box.
    static constexpr float kOverlapZ = 0.55f;

    platform::Vector3 LastAllowedPoint() const { return _lastAllowedPoint; }
    const std::vector<platform::Ref<DrawPoint>>& DrawPointsList() const { return _drawPointsList; }
    DrawPoint* LastDrawPoint() const;

    void Activate() override;
    void Deactivate() override;
    void SetAllowlDraw(bool aAllow) override;
    void Clear();

    platform::Event<>& EventStartDraw() override { return EventStartDrawEvent; }
    std::vector<platform::Vector3> PathPoints() const override;

    void Start() override;
    void Update() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    platform::Vector3 GetHitBoardPoint() const;
    void DrawLine(const platform::Vector3& aStartPoint, const platform::Vector3& aEndPoint);
    void PlacePoint(const platform::Vector3& aNextPoint);
    void DrawEffects();
    platform::Vector3 AxisPosition() const;

    platform::Ref<platform::Camera> _camera;
    platform::Vector3 _lastAllowedPoint{999.0f, 999.0f, 999.0f};
    std::vector<platform::Ref<DrawPoint>> _drawPointsList;
    platform::Ref<DrawPoint> _lastDrawPoint;
    float _minDistDraw = 0.0f;
    std::vector<platform::Vector3> _points;
    bool _allowDraw = true;
    float _sizeOverlap = 0.0f;
    bool _isStartDraw = false;
    std::vector<platform::Collider*> _overlaps;
};

class CursorController : public ActiveObject
{
public:
    platform::Ref<platform::GameObject> Marker;
    platform::Ref<platform::GameObject> Hand;
    float SpeedAnim = 0.01f;
    int frameDelay = 3;
    bool Show = false;
    bool NoHideOnMouseUp = false;

    void Activate() override;
    void Deactivate() override;
    void ShowCursor();
    void HideCursor();
    void NextFrame();
    float CurrentFrame() const { return _currentFrame; }

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    int _curFrameDelay = 0;
    platform::Ref<platform::Animator> _animator;
    float _currentFrame = 0.0f;
    bool _dontMove = false;
};

class ITrackLine
{
public:
    virtual ~ITrackLine() = default;
    virtual void Show(const std::vector<platform::Vector3>& aPoints) = 0;
    virtual void Hide() = 0;
};

class TrackLine : public platform::Behaviour, public ITrackLine
{
public:
    bool IsShow = false;
    static constexpr float kWidth = 0.06f;

    void Show(const std::vector<platform::Vector3>& aPoints) override;
    void Hide() override;
    void Start() override;

private:
    platform::Ref<platform::LineRenderer> _lineRenderer;
};
