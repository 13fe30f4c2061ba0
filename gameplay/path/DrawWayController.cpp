/*
 * Turns a mouse drag into a chain of pen points and starts the mover on release. On each frame of
 * a press, Update casts a ray to the board, DrawLine cuts the way from the last accepted sample
 * into equal steps, and PlacePoint makes one object per sample: first a hidden start point, then
 * boxes. The step comes from the templates measured in Activate, so Activate has to run before
 * anything can be drawn. The cursor marker is driven from here too: shown with the start point,
 * stepped as boxes are placed, hidden on release. The guide line at the end works on its own.
 */
#include "gameplay/path/DrawWayController.h"

#include "actors/ragdolls/Pendulums.h"
#include "gameplay/draw/DrawPlane.h"
#include "gameplay/draw/DrawPoint.h"
#include "shell/registry/ManagerControllers.h"

#include <framework/A.h>
#include <platform/anim/Animator.h>
#include <platform/core/GameObject.h>
#include <platform/core/Log.h>
#include <platform/core/Time.h>
#include <platform/core/Transform.h>
#include <platform/data/FieldVisitor.h>
#include <platform/data/Instantiate.h>
#include <platform/input/Input.h>
#include <platform/physics/Collider.h>
#include <platform/physics/Physics.h>
#include <platform/render/Camera.h>
#include <platform/render/LineRenderer.h>
#include <platform/sdk/Haptics.h>
#include <platform/sdk/Sdk.h>

#include <glm/geometric.hpp>

#include <cmath>

using namespace platform;

namespace
{
// Samples at 0, step, 2 step, ... from aStart towards aEnd, short of aEnd.
void PointsOnSegment(std::vector<Vector3>& aOut, const Vector3& aStart, const Vector3& aEnd, float aStep)
{
    // For a length of 1 and a step of 0.25 this gives 0, 0.25, 0.5 and 0.75; the end itself is
    // left out.
    aOut.clear();
    const float length = glm::distance(aStart, aEnd);
    // The negated comparisons also catch a NaN step or length. A step of zero would otherwise keep
    // the loop below running forever.
    if (!(aStep > 0.0f) || !(length > 0.0f))
        return;
    const Vector3 dir = (aEnd - aStart) / length;
    for (int i = 0;; ++i)
    {
        const float at = aStep * static_cast<float>(i);
        if (at >= length)
            break;
        aOut.push_back(aStart + dir * at);
    }
}

// The rotation looking from aFrom to aTo with its roll removed (pitch and yaw kept).
Quaternion LookWithoutRoll(const Vector3& aFrom, const Vector3& aTo)
{
    const Vector3 d = aTo - aFrom;
    if (!(glm::length(d) > 1e-6f))
        return Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
    Vector3 euler = EulerAngles(LookRotation(glm::normalize(d)));
    euler.z = 0.0f;
    return Euler(euler);
}
} // namespace

// ---------------------------------------------------------------- DrawWayController

void DrawWayController::Start()
{
    Activate();
}

void DrawWayController::Activate()
{
    ActiveObject::Activate();
    if (CursorController* cursor = ManagerControllers::GetController<CursorController>())
        cursor->Activate();
    if (const GameObject* box = DrawPointBoxPrefab.Root())
        if (const DrawPoint* point = box->GetComponent<DrawPoint>(); point && point->Body.Get())
            _minDistDraw = point->Body.Get()->localScale().z;
    // Half the z scale of the start point's Face is the radius of the no-draw test in PlacePoint:
    // a scale of 0.2 gives 0.1.
    if (const GameObject* circle = DrawPointCirclePrefab.Root())
        if (const DrawPoint* point = circle->GetComponent<DrawPoint>(); point && point->Face.Get())
            _sizeOverlap = point->Face.Get()->localScale().z * 0.5f;
    if (!(_minDistDraw > 0.0f))
        LogError(Path(), "DrawWayController: the box template has no DrawPoint with a Body; no path can be drawn");
    _camera = Camera::main();
    SetAllowlDraw(true);
}

void DrawWayController::Deactivate()
{
    ActiveObject::Deactivate();
    SetAllowlDraw(false);
    Clear();
}

void DrawWayController::SetAllowlDraw(bool aAllow)
{
    _allowDraw = aAllow;
    if (Transform* board = DrawingBoard.Get())
        board->gameObject().SetActive(aAllow);
}

void DrawWayController::Clear()
{
    Transform* parent = DrawParent.Get();
    if (!parent)
        return;
    // Destroys every child of DrawParent, so nothing that should outlive a path may hang there.
    for (Transform* child : parent->children())
        Object::Destroy(&child->gameObject());
}

DrawPoint* DrawWayController::LastDrawPoint() const
{
    return _lastDrawPoint.Get();
}

std::vector<Vector3> DrawWayController::PathPoints() const
{
    std::vector<Vector3> out;
    out.reserve(_drawPointsList.size());
    for (const Ref<DrawPoint>& ref : _drawPointsList)
        if (DrawPoint* point = ref.Get())
            out.push_back(point->Face.Get() ? point->Face.Get()->position() : point->transform().position());
    return out;
}

Vector3 DrawWayController::AxisPosition() const
{
    if (PendulumRagroll* pendulum = ManagerControllers::GetController<PendulumRagroll>())
        if (Transform* axis = pendulum->Axis())
            return axis->position();
    return _lastAllowedPoint;
}

void DrawWayController::Update()
{
    if (!IsActive() || !_allowDraw)
        return;
    if (Input::GetMouseButtonDown(0))
    {
        // A new press drops only the records. Emptying _lastDrawPoint is what makes PlacePoint
        // create a start point next instead of a box.
        _drawPointsList.clear();
        _lastDrawPoint.Reset();
        _lastAllowedPoint = AxisPosition();
        _points.clear();
    }
    if (Input::GetMouseButton(0) || Input::GetMouseButtonDown(0))
        DrawLine(_lastAllowedPoint, GetHitBoardPoint());
    if (Input::GetMouseButtonUp(0))
    {
        // _isStartDraw is set by the first box, so a press without enough movement leaves the
        // mover alone.
        if (_isStartDraw)
            if (MoveController* mover = ManagerControllers::GetController<MoveController>())
                mover->Activate();
        _isStartDraw = false;
        if (ShowCursor)
            if (CursorController* cursor = ManagerControllers::GetController<CursorController>())
                cursor->HideCursor();
    }
}

Vector3 DrawWayController::GetHitBoardPoint() const
{
    Camera* camera = _camera.Get();
    if (!camera)
        return Vector3(0.0f);
    const Ray ray = camera->ScreenPointToRay(Input::mousePosition());
    for (const RaycastHit& hit : Physics::RaycastAll(ray, kRayLength, layerMaskDrawArea))
        if (hit.collider && hit.collider->GetComponent<DrawPlane>())
            return hit.point;
    return Vector3(0.0f);
}

void DrawWayController::DrawLine(const Vector3& aStartPoint, const Vector3& aEndPoint)
{
    // Nothing is placed until the pointer is more than one step away. With a box length of 0.2 and
    // KoeffDist 0.5 the step is 0.1, so a first move of 0.35 gives samples at 0, 0.1, 0.2 and 0.3,
    // and the last 0.05 is left for a later frame.
    const float step = _minDistDraw * KoeffDist;
    if (!(step > 0.0f) || !(glm::distance(aStartPoint, aEndPoint) > step))
        return;
    PointsOnSegment(_points, aStartPoint, aEndPoint, step);
    // Once a box exists, the first sample equals _lastAllowedPoint, which was already handled. On
    // the first segment it has to stay, because it becomes the start point at the axis.
    if (_isStartDraw && !_points.empty())
        _points.erase(_points.begin());
    // Placing may not touch _points (a copy keeps the loop safe whatever a point's hooks do).
    const std::vector<Vector3> samples = _points;
    for (const Vector3& sample : samples)
    {
        PlacePoint(sample);
        _lastAllowedPoint = sample;
    }
}

void DrawWayController::PlacePoint(const Vector3& aNextPoint)
{
    DrawPoint* last = _lastDrawPoint.Get();
    DrawPoint* placed = nullptr;
    if (!last)
    {
        GameObject* copy = DrawPointCirclePrefab ? Instantiate(DrawPointCirclePrefab, DrawParent.Get()) : nullptr;
        placed = copy ? copy->GetComponent<DrawPoint>() : nullptr;
        if (!placed)
        {
            LogError(Path(), "DrawWayController: the start template carries no DrawPoint");
            if (copy)
                Object::Destroy(copy);
            return;
        }
        copy->transform().SetPosition(aNextPoint);
        copy->SetActive(false);
        if (ShowCursor)
            if (CursorController* cursor = ManagerControllers::GetController<CursorController>())
                cursor->ShowCursor();
        // Raised before the start point enters the list, so a listener that reads DrawPointsList
        // or LastDrawPoint does not find it yet.
        EventStartDrawEvent.Raise();
    }
    else
    {
        GameObject* copy = DrawPointBoxPrefab ? Instantiate(DrawPointBoxPrefab, DrawParent.Get()) : nullptr;
        placed = copy ? copy->GetComponent<DrawPoint>() : nullptr;
        if (!placed)
        {
            LogError(Path(), "DrawWayController: the box template carries no DrawPoint");
            if (copy)
                Object::Destroy(copy);
            return;
        }
        // Has to run while _lastDrawPoint is still the previous point, because it calls
        // RemoveLineRender on that one and counts the list without the new box.
        DrawEffects();
        const Vector3 from = last->Face.Get() ? last->Face.Get()->position() : last->transform().position();
        // The box is set at the previous point's Face, not at the sample, and only turned towards
        // the sample. The next box begins at this box's Face, so the boxes follow on from each
        // other.
        copy->transform().SetPosition(from);
        copy->transform().SetRotation(LookWithoutRoll(from, aNextPoint));
        // Read after the move and the turn, so the no-draw test is made where the box's Face ends
        // up, with only the depth replaced.
        Vector3 probe = placed->Face.Get() ? placed->Face.Get()->position() : copy->transform().position();
        probe.z = kOverlapZ;
        if (Physics::OverlapSphere(probe, _sizeOverlap, _overlaps, layerMaskNonDraw) > 0)
            copy->SetActive(false);
        _isStartDraw = true;
        if (ShowCursor)
            if (CursorController* cursor = ManagerControllers::GetController<CursorController>())
                cursor->NextFrame();
    }
    _drawPointsList.emplace_back(placed);
    _lastDrawPoint.Reset(placed);
}

void DrawWayController::DrawEffects()
{
    // For the first box n is 1, as only the start point is listed. The fourth box is therefore the
    // first to be felt on Android, and the second box on iOS.
    const int n = static_cast<int>(_drawPointsList.size());
    if (DrawPoint* last = _lastDrawPoint.Get())
        last->RemoveLineRender();
#if defined(__ANDROID__)
    if (n % 4 == 0)
        Sdk::Haptics().PlayPreset(HapticPreset::LightImpact);
#elif defined(__APPLE__) && defined(TARGET_OS_IOS) && TARGET_OS_IOS
    if (n % 2 == 0)
        Sdk::Haptics().PlayPreset(HapticPreset::SoftImpact);
#else
    (void)n;
#endif
}

void DrawWayController::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Mask("layerMaskDrawArea", layerMaskDrawArea);
    aVisitor.Mask("layerMaskNonDraw", layerMaskNonDraw);
    aVisitor.Field("DrawingBoard", DrawingBoard);
    aVisitor.Field("DrawPointBoxPrefab", DrawPointBoxPrefab);
    aVisitor.Field("DrawPointCirclePrefab", DrawPointCirclePrefab);
    aVisitor.Field("KoeffDist", KoeffDist);
    aVisitor.Field("DrawParent", DrawParent);
    aVisitor.Field("ShowCursor", ShowCursor);
}

// ---------------------------------------------------------------- CursorController

void CursorController::Start()
{
    if (Show)
        Activate();
    else
        Deactivate();
}

void CursorController::Activate()
{
    ActiveObject::Activate();
    A::Log("CursorController Activate");
    _animator.Reset(GetComponent<Animator>());
    HideCursor();
}

void CursorController::HideCursor()
{
    if (!IsActive() || !(Time::timeScale() > 0.0f) || NoHideOnMouseUp)
        return;
    if (GameObject* marker = Marker.Get())
        marker->SetActive(false);
}

void CursorController::Deactivate()
{
    // Hidden first, because HideCursor does nothing once the object is inactive.
    HideCursor();
    ActiveObject::Deactivate();
}

void CursorController::ShowCursor()
{
    if (!IsActive())
    {
        A::Log("CursorController Not Active!");
        return;
    }
    if (GameObject* marker = Marker.Get())
        marker->SetActive(true);
}

void CursorController::NextFrame()
{
    // _curFrameDelay is counted in FixedUpdate, so with the default frameDelay of 3 the animation
    // moves on after four fixed steps at the earliest, however many boxes are placed meanwhile.
    if (!IsActive() || _curFrameDelay <= frameDelay)
        return;
    _curFrameDelay = 0;
    _currentFrame += SpeedAnim;
    if (_currentFrame >= 1.0f)
        _currentFrame = 0.0f;
    if (Animator* animator = _animator.Get())
    {
        animator->Play("Move", _currentFrame);
        // Speed 0 holds the pose that was just set, so the animation advances through this method
        // and not with time.
        animator->SetSpeed(0.0f);
    }
}

void CursorController::FixedUpdate()
{
    if (IsActive())
        ++_curFrameDelay;
}

void CursorController::Update()
{
    if (Input::GetMouseButtonDown(0))
        if (GameObject* hand = Hand.Get())
            if (Animator* animator = hand->GetComponent<Animator>())
                animator->Play("creoTap", 0.0f);
    // The H and M keys are read before the check below, so they also work while the marker is
    // inactive or time is stopped.
    if (GameObject* hand = Hand.Get())
    {
        if (Input::GetKeyDown(KeyCode::H))
            hand->SetActive(true);
        if (Input::GetKeyUp(KeyCode::H))
            hand->SetActive(false);
    }
    if (Input::GetKeyUp(KeyCode::M))
        _dontMove = !_dontMove;
    if (!IsActive() || !(Time::timeScale() > 0.0f) || _dontMove)
        return;
    if (Camera* camera = Camera::main())
    {
        const Vector3 screen = Input::mousePosition();
        // The distance along z from the camera to the marker, which ScreenToWorldPoint needs to
        // put the pointer at that depth. This suits a camera that looks along z; the marker's own
        // z is kept.
        const float depth = transform().position().z - camera->transform().position().z;
        const Vector3 world = camera->ScreenToWorldPoint(Vector3(screen.x, screen.y, depth));
        transform().SetPosition(Vector3(world.x, world.y, transform().position().z));
    }
    if (Input::GetKeyDown(KeyCode::T))
        Time::SetTimeScale(0.0f);
}

void CursorController::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("Marker", Marker);
    aVisitor.Field("Hand", Hand);
    aVisitor.Field("SpeedAnim", SpeedAnim);
    aVisitor.Field("frameDelay", frameDelay);
    aVisitor.Field("Show", Show);
    aVisitor.Field("NoHideOnMouseUp", NoHideOnMouseUp);
}

// ---------------------------------------------------------------- TrackLine

void TrackLine::Start()
{
    _lineRenderer.Reset(GetComponent<LineRenderer>());
    if (LineRenderer* line = _lineRenderer.Get())
        line->SetWidth(kWidth);
}

void TrackLine::Show(const std::vector<Vector3>& aPoints)
{
    IsShow = true;
    LineRenderer* line = _lineRenderer.Get();
    if (!line || aPoints.size() < 2)
        return;
    if (line->positionCount() < 2)
        line->SetPositionCount(2);
    line->SetPosition(0, aPoints[0]);
    line->SetPosition(1, aPoints[1]);
}

void TrackLine::Hide()
{
    // The renderer component itself is destroyed, not just switched off, so a later Show finds
    // none and draws nothing.
    if (LineRenderer* line = _lineRenderer.Get())
        Object::Destroy(line);
    _lineRenderer.Reset();
}
