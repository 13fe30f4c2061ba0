// LeadboardList: a virtualised, draggable list. It keeps row objects only for the rows on screen or within
// `padding` of it, reuses them, and asks its data source (OnQuantity, OnRequestData) for a row only when
// the row comes into view.
//
// Scroll state: _scrollY is the offset added to every row's Position (rowHeight * (index - 1)); index i
// shows at the top when _scrollY = -rowHeight * (i - 1). Input: the trigger's press and release start
// and end a drag that follows the pointer's y in screen pixels; a release hands its speed to an inertia
// that decays by DECAY_FACTOR a frame (a release with no time since the last sample gives speed 0); a
// list dragged past an end springs back. ToPlace animates the scroll from one index to another over
// scrollDuration along `curve`, counting the player's own row (`currentRow`, drawn over the list) along.
// A frame in steady state allocates nothing: the pool grows only when more rows fit the viewport, and row
// texts are written into the labels' existing buffers.
// Main thread only.
#pragma once

#include "shell/ui/UIElement.h"

#include <platform/anim/AnimationCurve.h>
#include <platform/core/Math.h>
#include <platform/tween/Tween.h>

#include <functional>
#include <string>
#include <vector>

class LeadboardRow;
class UIButtonTrigger;

class LeadboardList : public UIElement
{
public:
    struct Row
    {
        std::string name;
        // A sprite name.
        std::string flag;
        // 0..999; the place shown is quantity - place, so a higher index is a better place.
        int place = 0;
    };

    static constexpr float ACCEL_FACTOR = 1.0f;
    static constexpr float DECAY_FACTOR = 0.9f;

    std::function<int()> OnQuantity;
    // The row's data, owned by the data source for as long as the list shows it.
    std::function<const Row&(int)> OnRequestData;
    std::function<void(int)> OnReleaseData;
    // The pointer in screen pixels (y up); the platform's pointer unless replaced (tests, replays).
    std::function<platform::Vector2()> PointerPosition;

    // ---- editor fields ----
    platform::Ref<platform::UIWidget> container;
    platform::Ref<UIButtonTrigger> trigger;
    // The row prototype (usually an inactive child of the container).
    platform::Ref<platform::GameObject> rowTemplate;
    float rowHeight = 140.0f;
    float padding = 130.0f;
    platform::Ref<LeadboardRow> currentRow;
    platform::AnimationCurve curve;
    float scrollDuration = 3.0f;

    LeadboardList& UpdateContent();
    LeadboardList& SetPlace(int aIndex);
    LeadboardList& ToPlace(int aFrom, int aTo);
    LeadboardList& OnCompleteAnimation(std::function<void()> aCallback);

    // The release speed for a drag whose last sample stood at aY2, aT2 (0 when no time has passed).
    static float ReleaseVelocity(float aScrollY, float aY2, double aNow, double aT2);

    // State, for the look and for tests.
    float ScrollY() const { return _scrollY; }
    float Velocity() const { return _velocity; }
    bool IsScrolling() const { return _isScrollTo; }
    bool IsDragging() const { return _isDrag; }
    float TopBound() const { return _scrollTopBound; }
    float BottomBound() const { return _scrollBottomBound; }
    const std::vector<LeadboardRow*>& Rows() const { return _rows; }
    int UsedRows() const;
    // Rows filled from the data source since the counter was last reset.
    int RowsBuilt() const { return _rowsBuilt; }
    void ResetRowsBuilt() { _rowsBuilt = 0; }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    int Quantity() const { return OnQuantity ? OnQuantity() : 0; }
    void UpdateScroll();
    void AddVisibleRow(int aIndex, double aNow);
    LeadboardRow* GetRow();
    void ReleaseInvisibleRows(double aNow);
    void FinishScroll();
    static void WritePlace(std::string& aText, int aPlace);

    std::vector<LeadboardRow*> _rows;
    platform::Vector2 _touchPosition{0.0f};
    bool _isPressed = false;
    bool _isReleased = true;
    bool _isDrag = false;
    bool _isDown = false;
    float _scrollY = 0.0f;
    float _dragOffset = 0.0f;
    float _y1 = 0.0f, _y2 = 0.0f;
    double _t1 = 0.0, _t2 = 0.0;
    float _velocity = 0.0f;
    float _scrollTopBound = 0.0f;
    float _scrollBottomBound = 0.0f;
    float _visibleHeight = 0.0f;
    float _listHeight = 0.0f;
    bool _isScrollTo = false;
    float _startScrollY = 0.0f;
    float _endScrollY = 0.0f;
    float _scrollTime = 0.0f;
    int _moveFromIndex = -1;
    int _moveToIndex = -1;
    platform::Tween _tweenCurrentScale;
    std::function<void()> _completeCallback;
    int _rowsBuilt = 0;
    unsigned long long _down = 0;
    unsigned long long _up = 0;
};
