// DrawController: turns the held pointer into evenly spaced pen points on the z = 0 plane and, on
// release, the stroke into one rigid line.
//
// One per main level, registered with ManagerControllers and activated once by the level start edge.
// Every frame (Update): while drawing is possible a press starts a stroke and a held pointer samples the
// straight segment from LastDrawPosition towards the pointer every _minInterval; each sample is placed
// when it lies in an allowed area, outside every refused area and clear of layerMaskNonDraw colliders.
// Independently, a release (or SetMouseButtonUpImitation) launches a stroke that placed two points or
// more: every point joins the start point's body (or the earlier line's body it merged into), colliders
// switch on, mass = points clamped to 1..30.
//
// Points are made in advance at activation (CountDrawPoints next points, CountFirstDrawPoints start
// points) and handed out by index, never given back; only past the pool are points made one by one.
// The sample buffer is reused, so a steady stroke allocates nothing.
//
// Events are raised synchronously inside the frame step: listeners run before the next sample is placed.
#pragma once

#include "actors/base/ActiveObject.h"
#include "gameplay/partners/ILevelHud.h"

#include <platform/core/Event.h>
#include <platform/core/Math.h>
#include <platform/core/Ref.h>
#include <platform/core/Routine.h>
#include <platform/data/TemplateRef.h>

#include <cstdint>
#include <vector>

namespace platform
{
class AudioSource;
class Camera;
class Rigidbody;
} // namespace platform

class AreaDrawController;
class AreaNonDrawController;
class DrawPoint;
class LevelDrawPreset;

class DrawController : public ActiveObject
{
public:
    platform::Event<> EventLineStartDraw;
    platform::Event<> EventDrawPointCreated;
    platform::Event<> EventLineCreated;
    platform::Event<> EventAllLinesCreated;

    // The ranges Activate accepts for the level's values (outside: one error, the default).
    static constexpr int kMaxDrawPoints = 5000;
    static constexpr int kMaxFirstDrawPoints = 100;
    static constexpr float kMinIntervalFactor = 0.05f;
    static constexpr float kMaxIntervalFactor = 20.0f;

    // ---- editor ----
    std::uint32_t layerMaskNonDraw = 0;
    std::uint32_t layerMaskDrawLine = 0;
    platform::Ref<platform::Transform> DrawParent;
    int CountDrawPoints = 200;
    int CountFirstDrawPoints = 5;
    float IntervalFactor = 1.0f;
    float PinchFactor = 1.0f;
    int DrawCount = 1;
    bool StaticLine = false;
    float RadiusOverlapFactor = 0.35f;
    platform::TemplateRef _drawPointStartPrefab;
    platform::TemplateRef _drawPointNextPrefab;

    void Awake() override;
    void Update() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

    void Activate() override;
    void Deactivate() override;

    void SetAllowlDraw(bool aAllow) { _allowDraw = aAllow; }
    bool GetAllowlDraw() const { return _allowDraw; }
    virtual void LockFromInkPaid(bool aIsLock, const char* aAutor = "");
    void SetMouseButtonUpImitation() { _mouseUpImitation = true; }
    void HideAllDrawPoints();
    // Destroys the placed points under DrawParent; the points made in advance and not yet used stay.
    void Clear();
    void SetDrawParent(platform::Transform* aDrawParent) { DrawParent = aDrawParent; }
    virtual void ShowDrawLinesCount();

    // A UI button was pressed / released over the drawing (the widgets raise these).
    void OnEventButtonDown() { _onEventButtonDown = true; }
    void OnEventButtonUp() { _onEventButtonDown = false; }

    platform::Vector3 LastDrawPosition() const { return _lastDrawPosition; }
    const std::vector<platform::Ref<DrawPoint>>& CurDrawPointsList() const { return _curDrawPointsList; }
    DrawPoint* LastDrawPoint() const { return _lastDrawPoint.Get(); }
    bool HasStartDrawing() const { return _hasStartDrawing; }
    float MinInterval() const { return _minInterval; }
    float RadiusOverlap() const { return _radiusOverlap; }
    // The pooled points, in hand-out order (tests and benchmarks read them).
    const std::vector<platform::Ref<DrawPoint>>& PullDrawPoints() const { return _pullDrawPoints; }
    const std::vector<platform::Ref<DrawPoint>>& PullFirstDrawPoints() const { return _pullFirstDrawPoints; }

    // The steps of one frame, public so a benchmark or a test can drive a stroke without input.
    void FirstMouseButtonDown(const platform::Vector3& aWorld);
    void DrawTowards(const platform::Vector3& aWorld);
    void DrawLineLaunch();

protected:
    // The line count of this level kind at activation (level overrides, the paid-ink switch).
    virtual void ApplyLineCount();
    void CheckRanges();
    // The HUD's side of every placed point and every launched line.
    virtual void ReportDrawIteration();
    virtual void ReportLineCreated();

private:
    platform::Vector3 GetWordMousePosition() const;
    void GetIterationPoints(const platform::Vector3& aPointer);
    void DrawLine();
    bool IsAccepted(const platform::Vector3& aPoint);
    void PlacePoint(const platform::Vector3& aPoint);
    bool TestCrossDrawLine(const platform::Vector3& aPoint);
    void DrawEffects();
    DrawPoint* GetNextDrawPoint();
    DrawPoint* GetFirsttDrawPoint();
    DrawPoint* MakePoint(const platform::TemplateRef& aTemplate);
    // The pool's next point past aIndex (advanced), else a fresh one from aTemplate: the line points and
    // the first points each walk their own pool.
    DrawPoint* NextPooledPoint(const std::vector<platform::Ref<DrawPoint>>& aPool, int& aIndex,
                               const platform::TemplateRef& aTemplate);
    void ApplySelectedPen();
    void EndStroke();
    platform::Routine ShowLinesCountLater();

    platform::Ref<platform::Camera> _camera;
    platform::Vector3 _lastDrawPosition{999.0f, 999.0f, 999.0f};
    std::vector<platform::Ref<DrawPoint>> _curDrawPointsList;
    platform::Ref<DrawPoint> _lastDrawPoint;
    bool _hasStartDrawing = false;
    std::vector<platform::Ref<DrawPoint>> _pullDrawPoints;
    std::vector<platform::Ref<DrawPoint>> _pullFirstDrawPoints;
    platform::Ref<platform::GameObject> _firstDrawPoint;
    platform::Ref<DrawPoint> _strokeStart; // this stroke's own start point, also after a merge

    float _minInterval = 0.1f;
    std::vector<platform::Vector3> _points;
    std::vector<platform::Collider*> _overlaps;
    platform::Vector3 _curMousePosition{0.0f};
    bool _allowDraw = true;
    bool _isStartDraw = false;
    int _curDrawPointInd = -1;
    int _curFirstDrawPointInd = -1;
    int _curDrawPointCount = 0;
    platform::Ref<AreaDrawController> _areaDrawController;
    platform::Ref<AreaNonDrawController> _areaNonDrawController;
    platform::Ref<platform::AudioSource> _drawSound;
    platform::Ref<platform::AudioSource> _drawMoveSound;
    platform::Ref<ILevelHud> _hud;
    float _radiusOverlap = 0.02f;
    bool _hasMouseDown = false;
    platform::Ref<platform::Rigidbody> _currentLineBody;
    // The earlier line's body this stroke merged into, and whether it was kinematic before: a stroke that
    // ends without a launch gives it back as it was.
    platform::Ref<platform::Rigidbody> _mergedBody;
    bool _mergedBodyWasKinematic = false;
    bool _needVibro = false;
    bool _onEventButtonDown = false;
    bool _isLockFromInkPaid = false;
    bool _mouseUpImitation = false;
};
