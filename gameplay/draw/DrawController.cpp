/*
 * Turns a held pointer into a line of pooled pen points that becomes one physics body. Activate
 * settles the settings and fills the pools; Update then begins a stroke on press, samples points
 * towards the pointer while it is held and launches the line on release. Between press and
 * EndStroke the state lives in fields: _lastDrawPosition is where sampling goes on from,
 * _firstDrawPoint is the object carrying the body, and _isStartDraw tells that a second point
 * exists. A stroke that touches an earlier line joins that line's body. The level HUD is told of
 * placed points, finished lines and the lines left.
 */
#include "gameplay/draw/DrawController.h"

#include "gameplay/draw/AreaDrawControllers.h"
#include "gameplay/draw/DrawPoint.h"
#include "gameplay/draw/LevelDrawPreset.h"
#include "gameplay/draw/LevelSettings.h"
#include "gameplay/partners/ILevelHud.h"
#include "gameplay/partners/LevelPartners.h"
#include "meta/widgets/BaseButton.h"
#include "shell/config/GameConfig.h"
#include "shell/registry/ManagerControllers.h"
#include "shell/save/SaveBox.h"
#include "shell/sound/SoundManager.h"

#include <platform/audio/AudioSource.h>
#include <platform/core/Engine.h>
#include <platform/core/GameObject.h>
#include <platform/core/Log.h>
#include <platform/data/FieldVisitor.h>
#include <platform/data/Instantiate.h>
#include <platform/input/Input.h>
#include <platform/physics/Collider.h>
#include <platform/physics/Physics.h>
#include <platform/physics/Rigidbody.h>
#include <platform/render/Camera.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <limits>
#include <platform/sdk/Haptics.h>
#include <platform/sdk/Sdk.h>

using namespace platform;

namespace
{

// Points at distances 0, step, 2 step, ... from aStart towards aEnd while below the segment's length.
void AppendPointsOnSegment(std::vector<Vector3>& aOut, const Vector3& aStart, const Vector3& aEnd, float aStep)
{
    // With a step of 0 the loop below would never reach the end of the segment.
    if (aStep <= 0.0f)
    {
        LogError("DrawController", "ERROR: GetArrPointsOnSegment step must be more than 0!");
        return;
    }
    const Vector3 d = aEnd - aStart;
    const float length = glm::length(d);
    // Two equal points have no direction, and the division below would be by zero.
    if (length <= 0.0f)
        return;
    const Vector3 dir = d / length;
    for (int i = 0;; ++i)
    {
        const float at = aStep * static_cast<float>(i);
        // The end itself is left out: length 1 with step 0.25 gives 0, 0.25, 0.5 and 0.75. Each
        // distance is worked out from the index, not summed, so rounding errors do not pile up
        // along a long segment.
        if (at >= length)
            break;
        aOut.push_back(aStart + dir * at);
    }
}

// The haptic of a line's n-th point, phones only: a light tap every third point on Android, a soft one
// every second on iOS.
void DrawHaptic(int aPointIndex)
{
#if defined(__ANDROID__)
    if (aPointIndex % 3 == 0)
        platform::Sdk::Haptics().PlayPreset(platform::HapticPreset::LightImpact);
#elif defined(__APPLE__) && defined(TARGET_OS_IOS) && TARGET_OS_IOS
    if (aPointIndex % 2 == 0)
        platform::Sdk::Haptics().PlayPreset(platform::HapticPreset::SoftImpact);
#else
    (void)aPointIndex;
#endif
}

} // namespace

void DrawController::Awake()
{
    // Both buffers are cleared and refilled again and again while drawing; the reserved room
    // spares allocations up to these sizes.
    _points.reserve(64);
    _overlaps.reserve(16);
    // Bound to this component: the subscriptions end when it is destroyed.
    BaseButton::EventDown.Subscribe(this, [this] { OnEventButtonDown(); });
    BaseButton::EventUp.Subscribe(this, [this] { OnEventButtonUp(); });
}

void DrawController::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Mask("layerMaskNonDraw", layerMaskNonDraw);
    aVisitor.Mask("layerMaskDrawLine", layerMaskDrawLine);
    aVisitor.Field("DrawParent", DrawParent);
    aVisitor.Field("CountDrawPoints", CountDrawPoints);
    aVisitor.Field("CountFirstDrawPoints", CountFirstDrawPoints);
    aVisitor.Field("IntervalFactor", IntervalFactor);
    aVisitor.Field("PinchFactor", PinchFactor);
    aVisitor.Field("DrawCount", DrawCount);
    aVisitor.Field("StaticLine", StaticLine);
    aVisitor.Field("RadiusOverlapFactor", RadiusOverlapFactor);
    aVisitor.Field("_drawPointStartPrefab", _drawPointStartPrefab);
    aVisitor.Field("_drawPointNextPrefab", _drawPointNextPrefab);
}

void DrawController::CheckRanges()
{
    // Level content is data: an impossible value is one clear error and the default, never a pool of
    // billions of points or a spacing so small that one stroke never ends.
    const auto check = [this](const char* aName, auto& aValue, auto aMin, auto aMax, auto aDefault) {
        // Both limits are allowed values. A value outside is replaced by the default, not moved to
        // the nearest limit: a CountDrawPoints of 0 becomes 200, not 1.
        if (aValue >= aMin && aValue <= aMax)
            return;
        LogError("DrawController", Path() + ": " + aName + " " + std::to_string(aValue) + " is outside " +
                                       std::to_string(aMin) + " .. " + std::to_string(aMax) + "; using " +
                                       std::to_string(aDefault));
        aValue = aDefault;
    };
    check("CountDrawPoints", CountDrawPoints, 1, kMaxDrawPoints, 200);
    check("CountFirstDrawPoints", CountFirstDrawPoints, 1, kMaxFirstDrawPoints, 5);
    // NaN fails both comparisons and is replaced too.
    check("IntervalFactor", IntervalFactor, kMinIntervalFactor, kMaxIntervalFactor, 1.0f);
}

void DrawController::Activate()
{
    ActiveObject::Activate();
    // Ranges and the selected pen come first, because the overlap radius, the spacing and the
    // pools below are all derived from the checked numbers and the final templates.
    CheckRanges();
    ApplySelectedPen();

    // A level's own factor replaces the component's when it is above 0, and has to be in place
    // before _radiusOverlap is computed.
    if (LevelSettings* settings = LevelSettings::Find(); settings && settings->RadiusDrawOverlapFactor > 0.0f)
        RadiusOverlapFactor = settings->RadiusDrawOverlapFactor;
    ApplyLineCount();
    StartRoutine(ShowLinesCountLater());
    // A start template with x scale 0.4 and a factor of 0.5 gives a test radius of 0.2.
    if (const GameObject* start = _drawPointStartPrefab.Root())
        _radiusOverlap = start->transform().localScale().x * RadiusOverlapFactor;

    _drawSound = SoundManager::Sound("Pop");
    _drawMoveSound = SoundManager::Sound("DrawingMove");

    _areaDrawController = ManagerControllers::GetController<AreaDrawController>();
    _areaNonDrawController = ManagerControllers::GetController<AreaNonDrawController>();

    if (const GameObject* next = _drawPointNextPrefab.Root())
        _minInterval = next->transform().localScale().x * IntervalFactor;
    // AppendPointsOnSegment rejects a step of 0 or less, so without this fallback no stroke would
    // get any points.
    if (_minInterval <= 0.0f)
    {
        LogError("DrawController", Path() + ": the next-point template has no width; spacing 0.1 is used");
        _minInterval = 0.1f;
    }

    _camera = Camera::main();
    _curDrawPointCount = 0;
    // Copied once so that DrawEffects need not load the save for each point.
    _needVibro = SaveBoxLoader::Load().enableVibro;

    if (!_drawPointStartPrefab || !_drawPointNextPrefab)
        LogError("DrawController", Path() + ": a pen-point template is missing; nothing can be drawn");
    _pullDrawPoints.clear();
    _pullFirstDrawPoints.clear();
    _pullDrawPoints.reserve(static_cast<size_t>(std::max(0, CountDrawPoints)));
    _pullFirstDrawPoints.reserve(static_cast<size_t>(std::max(0, CountFirstDrawPoints)));
    _curDrawPointsList.reserve(static_cast<size_t>(std::max(0, CountDrawPoints)) + 2);
    for (int i = 0; i < CountDrawPoints; ++i)
        if (DrawPoint* p = MakePoint(_drawPointNextPrefab))
            _pullDrawPoints.emplace_back(p);
    for (int i = 0; i < CountFirstDrawPoints; ++i)
        if (DrawPoint* p = MakePoint(_drawPointStartPrefab))
            _pullFirstDrawPoints.emplace_back(p);
    // NextPooledPoint advances the index before reading, so -1 makes its first call take slot 0.
    _curDrawPointInd = -1;
    _curFirstDrawPointInd = -1;
}

void DrawController::ApplyLineCount()
{
    if (LevelSettings* settings = LevelSettings::Find(); settings && settings->CountDrawLines > 0)
        DrawCount = settings->CountDrawLines;
    // Comes after the level's own count so that it wins: with paid ink on, the number of lines is
    // practically unlimited, and the ink lock is what can still stop the drawing.
    if (GameConfig::Current().ShowPaidInk != 0)
        DrawCount = std::numeric_limits<int>::max();
}

void DrawController::Deactivate()
{
    ActiveObject::Deactivate();
    _allowDraw = false;
}

void DrawController::ApplySelectedPen()
{
    const LevelDrawItem* pen = LevelDrawPreset::SelectedItem();
    if (!pen)
        return;
    // A pen may bring only one of the two templates; the other then stays as it was.
    if (pen->drawPointStart)
        _drawPointStartPrefab = pen->drawPointStart;
    if (pen->drawPointNext)
        _drawPointNextPrefab = pen->drawPointNext;
}

Routine DrawController::ShowLinesCountLater()
{
    // The count is read after the wait, so the HUD gets DrawCount as it stands half a second
    // later.
    co_await Wait::Seconds(0.5f);
    ShowDrawLinesCount();
}

void DrawController::ShowDrawLinesCount()
{
    if (ILevelHud* hud = LevelPartners::Hud())
        hud->TryShowLinesCount(DrawCount);
}

void DrawController::LockFromInkPaid(bool aIsLock, const char* /*aAutor*/)
{
    // Kept apart from _allowDraw, so releasing the ink lock does not permit drawing that was
    // switched off for another reason; Update asks for both.
    _isLockFromInkPaid = aIsLock;
}

DrawPoint* DrawController::MakePoint(const TemplateRef& aTemplate)
{
    if (!aTemplate)
        return nullptr; // logged once at activation
    GameObject* copy = Instantiate(aTemplate, DrawParent.Get());
    if (!copy)
        return nullptr;
    // Copies wait inactive until PlacePoint switches them on; Clear relies on this to tell waiting
    // points from placed ones.
    copy->SetActive(false);
    auto* point = copy->GetComponent<DrawPoint>();
    if (!point)
    {
        LogError("DrawController", "the pen-point template " + aTemplate.Path() + " has no DrawPoint");
        // The point is null here, so the caller gets null and adds nothing to its pool.
        Object::Destroy(copy);
    }
    return point;
}

DrawPoint* DrawController::GetNextDrawPoint()
{
    return NextPooledPoint(_pullDrawPoints, _curDrawPointInd, _drawPointNextPrefab);
}

DrawPoint* DrawController::GetFirsttDrawPoint()
{
    return NextPooledPoint(_pullFirstDrawPoints, _curFirstDrawPointInd, _drawPointStartPrefab);
}

DrawPoint* DrawController::NextPooledPoint(const std::vector<Ref<DrawPoint>>& aPool, int& aIndex,
                                           const TemplateRef& aTemplate)
{
    // The index only goes up, so a pooled point is handed out once and then stays in its line.
    // Past the end, or where the pooled point has been destroyed, a new copy is made: with 200
    // points in the pool, the 201st call instantiates one.
    ++aIndex;
    if (aIndex < static_cast<int>(aPool.size()))
        if (DrawPoint* p = aPool[static_cast<size_t>(aIndex)].Get())
            return p;
    return MakePoint(aTemplate);
}

void DrawController::HideAllDrawPoints()
{
    for (const Ref<DrawPoint>& p : _pullDrawPoints)
        if (DrawPoint* point = p.Get())
            point->gameObject().SetActive(false);
}

void DrawController::Clear()
{
    Transform* parent = DrawParent.Get();
    if (!parent)
        return;
    // Only what a stroke placed: a point still waiting in the pool is inactive and unused.
    auto pooled = [this](const GameObject& aObject) {
        // Placed points remain in the pool lists, so being listed does not tell them from waiting
        // ones; being active does.
        if (aObject.activeSelf())
            return false;
        for (const auto* list : {&_pullDrawPoints, &_pullFirstDrawPoints})
            for (const Ref<DrawPoint>& p : *list)
                if (p.Get() && &p->gameObject() == &aObject)
                    return true;
        return false;
    };
    // The children are copied before any is destroyed, so the loop does not walk a list that
    // changes under it. Later points of a line hang under its first point and need no visit of
    // their own.
    const std::vector<Transform*> children = parent->children();
    for (Transform* child : children)
        if (!pooled(child->gameObject()))
            Object::Destroy(&child->gameObject());
}

Vector3 DrawController::GetWordMousePosition() const
{
    Camera* camera = _camera.Get();
    const Vector3 screen = Input::mousePosition();
    if (!camera)
        return {screen.x, screen.y, 0.0f};
    // The depth passed is the distance from the camera to the plane z = 0: a camera at z = -10
    // passes 10.
    return camera->ScreenToWorldPoint({screen.x, screen.y, -camera->transform().position().z});
}

void DrawController::Update()
{
    // A release ends any held button: a button hidden while held never sends its own release.
    if (Input::GetMouseButtonUp(0))
        _onEventButtonDown = false;

    if (IsActive() && _allowDraw && !_isLockFromInkPaid && DrawCount >= 1 && !_onEventButtonDown)
    {
        // The frame of the press only opens the stroke; sampling begins with the following frames,
        // while the button is held.
        if (Input::GetMouseButtonDown(0))
            FirstMouseButtonDown(GetWordMousePosition());
        else if (Input::GetMouseButton(0))
            DrawTowards(GetWordMousePosition());
    }
    // Stands outside the conditions above: a stroke under way when the ink lock closes still
    // becomes a line on release. _mouseUpImitation ends a stroke just as a release does.
    if (Input::GetMouseButtonUp(0) || _mouseUpImitation)
        DrawLineLaunch();
}

void DrawController::FirstMouseButtonDown(const Vector3& aWorld)
{
    _curDrawPointsList.clear();
    _lastDrawPoint.Reset();
    // No point is placed on the press itself. Sampling starts from here once the pointer has moved
    // more than _minInterval, so a plain tap draws nothing.
    _lastDrawPosition = aWorld;
    _curDrawPointCount = 0;
    _points.clear();
    _hasMouseDown = true;
    _mouseUpImitation = false;
}

void DrawController::DrawTowards(const Vector3& aWorld)
{
    GetIterationPoints(aWorld);
    DrawLine();
}

void DrawController::GetIterationPoints(const Vector3& aPointer)
{
    _curMousePosition = aPointer;
    _points.clear();
    // A shorter move leaves _lastDrawPosition alone, so slow movement adds up over frames until it
    // passes the spacing.
    if (glm::distance(_lastDrawPosition, _curMousePosition) > _minInterval)
    {
        AppendPointsOnSegment(_points, _lastDrawPosition, _curMousePosition, _minInterval);
        // The first sample lies on _lastDrawPosition, where a point already stands, and would
        // double it. Before the stroke's first point it is kept and becomes that point. With
        // spacing 0.5 and a move of 1.2 the samples lie at 0, 0.5 and 1.0; later in the stroke
        // only the last two remain.
        if (_lastDrawPoint && !_points.empty())
            _points.erase(_points.begin());
    }
}

bool DrawController::IsAccepted(const Vector3& aPoint)
{
    // A point has to pass all three tests, so a refused area or an obstacle wins over an allowed
    // area that covers the same spot. A missing area controller sets no limit.
    const Vector2 p{aPoint.x, aPoint.y};
    if (AreaDrawController* areas = _areaDrawController.Get())
    {
        if (!areas->GetInsideAreaDraw(p))
            return false;
    }
    if (AreaNonDrawController* refused = _areaNonDrawController.Get())
    {
        if (refused->GetInsideNonDrawArea(p))
            return false;
    }
    _overlaps.clear();
    return Physics::OverlapSphere(aPoint, _radiusOverlap, _overlaps, layerMaskNonDraw) == 0;
}

void DrawController::DrawLine()
{
    if (!_hasMouseDown)
        return;
    // Before the first point a refused sample drags the start along, so the line begins at the
    // first allowed spot. Once a point stands, a refused sample ends the pass and leaves
    // _lastDrawPosition at the last accepted one. The next frame tries again from there, so the
    // samples beyond an obstacle are not placed across the gap.
    for (const Vector3& sample : _points)
    {
        if (IsAccepted(sample))
        {
            PlacePoint(sample);
            // Tested after placing, because the first point must have set _currentLineBody before
            // another line can be told from this one.
            TestCrossDrawLine(sample);
            _lastDrawPosition = sample;
        }
        else if (!_lastDrawPoint)
            _lastDrawPosition = sample;
        else
            break;
    }
}

void DrawController::PlacePoint(const Vector3& aPoint)
{
    // The stroke's first point comes from the start pool, every later one from the line pool.
    const bool isFirst = !_lastDrawPoint;
    DrawPoint* point = isFirst ? GetFirsttDrawPoint() : GetNextDrawPoint();
    if (!point)
        return;
    GameObject& go = point->gameObject();
    if (isFirst)
    {
        go.transform().SetParent(DrawParent.Get());
        go.transform().SetPosition(aPoint);
    }
    else
    {
        // Straight under the line's body: the launch then has nothing to move, and a long stroke never
        // piles thousands of points under one parent to be taken out of it one by one.
        go.transform().SetPosition(aPoint);
        // After a merge _firstDrawPoint is the earlier line's object, so the points that follow
        // hang under that line directly.
        if (GameObject* first = _firstDrawPoint.Get())
            go.transform().SetParent(&first->transform(), true);
    }
    go.SetActive(true);
    if (isFirst)
    {
        _firstDrawPoint = &go;
        _strokeStart = point;
        _hasStartDrawing = true;
        _currentLineBody = point->rigidbody();
    }
    else
    {
        // The second point is what makes the stroke a line: before it a release launches nothing.
        // The flag also keeps the bridge and EventLineStartDraw to once per stroke.
        if (!_isStartDraw)
        {
            // The bridge point joins the start point to the rest of the line in the same body.
            if (DrawPoint* bridge = GetNextDrawPoint())
            {
                GameObject& b = bridge->gameObject();
                if (GameObject* first = _firstDrawPoint.Get())
                {
                    b.transform().SetPosition(first->transform().position());
                    b.transform().SetParent(&first->transform());
                }
                b.SetActive(true);
                _curDrawPointsList.emplace_back(bridge);
                ++_curDrawPointCount;
            }
            _isStartDraw = true;
            EventLineStartDraw.Raise();
        }
        DrawEffects();
        _curDrawPointsList.emplace_back(point);
        ++_curDrawPointCount;
    }
    ReportDrawIteration();
    // From here on the next point comes from the line pool, and GetIterationPoints drops the
    // sample that coincides with this one.
    _lastDrawPoint = point;
    EventDrawPointCreated.Raise();
}

void DrawController::ReportDrawIteration()
{
    // Every placed point reports to the HUD: keep it rather than search UIManager's screens per point.
    ILevelHud* hud = _hud.Get();
    // Searched again when the kept HUD is gone or none was found before, so a HUD that appears
    // later is still picked up.
    if (!hud)
    {
        hud = LevelPartners::Hud();
        _hud.Reset(hud);
    }
    if (hud)
        hud->OnDrawIteration();
}

void DrawController::ReportLineCreated()
{
    if (ILevelHud* hud = LevelPartners::Hud())
        hud->OnDrawLineCreated();
}

void DrawController::DrawEffects()
{
    // The effects run before the new point is counted but after the bridge, so a stroke's first
    // sound normally has n = 1.
    const int n = _curDrawPointCount;
    if (AudioSource* pop = _drawSound.Get())
    {
        // The pitch rises as the line grows: with PinchFactor 0.5 the point with n = 20 plays at
        // 1.1.
        pop->SetPitch(1.0f + PinchFactor * static_cast<float>(n) / 100.0f);
        pop->Play();
    }
    if (_needVibro)
        DrawHaptic(n);
}

// Returns true only when the stroke has just joined another line. The start point moves under that
// line's body and loses its own, so both become one rigid body. The other line is held kinematic
// so that it does not move while drawing goes on; its former state is kept for EndStroke.
bool DrawController::TestCrossDrawLine(const Vector3& aPoint)
{
    _overlaps.clear();
    if (Physics::OverlapSphere(aPoint, _radiusOverlap, _overlaps, layerMaskDrawLine) == 0)
        return false;
    Rigidbody* other = _overlaps.front() ? _overlaps.front()->attachedRigidbody() : nullptr;
    Rigidbody* own = _currentLineBody.Get();
    // After a merge _currentLineBody is empty until the next stroke's first point, so a stroke
    // joins at most one earlier line.
    if (!other || !own || other == own)
        return false;
    GameObject& start = own->gameObject();
    start.transform().SetParent(&other->transform(), true);
    _mergedBody = other;
    _mergedBodyWasKinematic = other->isKinematic();
    other->SetIsKinematic(true);
    _firstDrawPoint = &other->gameObject();
    // Removed at once, so the start point has no second body under the other line; own must not be
    // used after this.
    Object::DestroyImmediate(own);
    _currentLineBody.Reset();
    return true;
}

void DrawController::DrawLineLaunch()
{
    GameObject* first = _firstDrawPoint.Get();
    // _firstDrawPoint may still be the previous stroke's object, so _isStartDraw is the test that
    // this stroke has a second point. A single point is not launched and uses up no line.
    if (_hasMouseDown && _isStartDraw && first)
    {
        first->SetActive(true);
        // The points already hang under the line's body (PlacePoint); only their colliders switch on.
        // Walking the points rather than the body's whole tree keeps a merged stroke from walking the
        // earlier line again.
        for (Collider* c : first->GetComponents<Collider>())
            c->SetEnabled(true);
        // After a merge the object above is the earlier line's, so this stroke's start point needs
        // its own call; it is not in _curDrawPointsList either.
        if (DrawPoint* start = _strokeStart.Get())
            start->EnableColliders();
        for (const Ref<DrawPoint>& p : _curDrawPointsList)
            if (DrawPoint* point = p.Get())
                point->EnableColliders();
        if (DrawPoint* last = _lastDrawPoint.Get())
            last->CrerateFaceCollider();
        if (auto* body = first->GetComponent<Rigidbody>())
        {
            // The mass follows the number of listed points, the bridge included, within 1 to 30:
            // 12 points weigh 12, and 80 weigh 30.
            body->SetMass(static_cast<float>(std::clamp(static_cast<int>(_curDrawPointsList.size()), 1, 30)));
            body->SetIsKinematic(StaticLine);
            body->SetCollisionDetectionMode(StaticLine ? CollisionDetectionMode::ContinuousSpeculative
                                                       : CollisionDetectionMode::ContinuousDynamic);
            if (AudioSource* move = _drawMoveSound.Get())
                move->Play();
        }
        // The launch has just set the body's kinematic state; forgetting the merged body keeps
        // EndStroke from putting the old state back.
        _mergedBody.Reset();
        --DrawCount;
        ShowDrawLinesCount();
        // Using the last line ends drawing. With paid ink the count starts at the largest int, so
        // in practice neither this nor EventAllLinesCreated comes about that way.
        _allowDraw = DrawCount > 0;
        EventLineCreated.Raise();
        ReportLineCreated();
        if (DrawCount == 0)
            EventAllLinesCreated.Raise();
    }
    // Runs without a launch too, so a tap or a single point leaves no stroke open.
    EndStroke();
}

void DrawController::EndStroke()
{
    // A stroke that merged and never got its second point gives the earlier line back as it was.
    if (Rigidbody* merged = _mergedBody.Get())
        merged->SetIsKinematic(_mergedBodyWasKinematic);
    _mergedBody.Reset();
    // _lastDrawPoint and _curDrawPointsList are left as they are; the next press clears them.
    _isStartDraw = false;
    _hasMouseDown = false;
    _mouseUpImitation = false;
    _currentLineBody.Reset();
    _strokeStart.Reset();
}
