/*
 * Turns drag input, inertia or a timed scroll into one offset, _scrollY, and keeps pooled rows
 * filled to cover the window at that offset. Trigger events only set flags; Update reads them once
 * a frame, settles the offset in the order press, release, move, animation, spring-back, and then
 * lets UpdateScroll fill, release and place rows. The data callbacks have to be set before
 * UpdateContent, which measures the list, and UpdateContent has to run before ToPlace.
 * FinishScroll ends the animation and hands the display back from currentRow to the list's own
 * rows.
 */
#include "shell/screens/leaderboard/LeadboardList.h"

#include "shell/screens/leaderboard/LeadboardRow.h"
#include "shell/ui/UIButtonTrigger.h"
#include "shell/ui/WidgetTweens.h"

#include <framework/ZilMath.h>
#include <platform/core/GameObject.h>
#include <platform/core/Time.h>
#include <platform/data/FieldVisitor.h>
#include <platform/data/Instantiate.h>
#include <platform/input/Input.h>

#include <charconv>
#include <cmath>

using platform::Ease;

namespace
{
float Lerp(float aFrom, float aTo, float aT)
{
    return ZilMath::Lerp(aFrom, aTo, aT);
}
} // namespace

// An offset of 300 against a sample of 240 taken 0.03 s earlier gives 60 / 0.03, about 2000 units
// a second.
float LeadboardList::ReleaseVelocity(float aScrollY, float aY2, double aNow, double aT2)
{
    const double dt = (aNow - aT2) * static_cast<double>(ACCEL_FACTOR);
    // A press and release with no time between them (one frame at time scale 0, a zero-length frame)
    // would divide by zero and fling the list to infinity.
    if (!(dt > 0.0))
        return 0.0f;
    return static_cast<float>((aScrollY - aY2) / dt);
}

void LeadboardList::Awake()
{
    UIElement::Awake();
    if (UIButtonTrigger* t = trigger.Get())
    {
        _down = t->EventDown.Subscribe(this, [this] {
            _isPressed = true;
            _isReleased = false;
        });
        _up = t->EventUp.Subscribe(this, [this] {
            _isPressed = false;
            _isReleased = true;
        });
    }
}

void LeadboardList::OnDestroy()
{
    if (UIButtonTrigger* t = trigger.Get())
    {
        t->EventDown.Unsubscribe(_down);
        t->EventUp.Unsubscribe(_up);
    }
}

int LeadboardList::UsedRows() const
{
    int n = 0;
    for (const LeadboardRow* row : _rows)
        n += row->IsUsed() ? 1 : 0;
    return n;
}

// Measures the list for the current quantity and cancels the indices of an earlier move. With
// rowHeight 140, a container 1400 high and 1000 rows, the top bound is -70 and the bottom bound is
// 1400 - 140 * 1001 = -138740, where the offset starts.
LeadboardList& LeadboardList::UpdateContent()
{
    _moveFromIndex = _moveToIndex = -1;
    const int n = Quantity();
    platform::UIWidget* box = container.Get();
    const float H = box ? static_cast<float>(box->height()) : 0.0f;
    _scrollTopBound = -rowHeight / 2.0f;
    _scrollY = _scrollBottomBound = H - rowHeight * static_cast<float>(n + 1);
    _visibleHeight = H;
    _listHeight = rowHeight * static_cast<float>(n);
    if (H >= _listHeight)
        _scrollY = -rowHeight / 2.0f + H / 2.0f - _listHeight / 2.0f;
    return *this;
}

LeadboardList& LeadboardList::SetPlace(int aIndex)
{
    _scrollY = -rowHeight * static_cast<float>(aIndex - 1);
    return *this;
}

// Jumps to the start place at once, then enlarges the player's row before scrolling: a 0.25 s
// delay and 0.25 s of scaling, so the scroll begins about half a second after the call.
LeadboardList& LeadboardList::ToPlace(int aFrom, int aTo)
{
    _moveFromIndex = aFrom;
    _moveToIndex = aTo;
    _scrollY = -rowHeight * static_cast<float>(aFrom - 1);
    LeadboardRow* row = currentRow.Get();
    if (row == nullptr || row->Widget() == nullptr)
    {
        // Without the player's row the scroll still runs, only nothing rides over it.
        _isScrollTo = true;
        _scrollTime = 0.0f;
        _startScrollY = _scrollY;
        _endScrollY = -rowHeight * static_cast<float>(aTo - 1);
        return *this;
    }
    row->SetIsUsed(true);
    row->HideIndicators();
    _tweenCurrentScale.Kill();
    platform::Ref<LeadboardList> self(*this);
    _tweenCurrentScale = UIWidgetExtension::DoScale(*row->Widget(), platform::Vector3(1.25f), 0.25f)
                             .SetDelay(0.25f)
                             .SetEase(Ease::OutBack)
                             .OnComplete([self, aFrom, aTo] {
                                 LeadboardList* list = self.Get();
                                 if (list == nullptr)
                                     return;
                                 if (LeadboardRow* current = list->currentRow.Get())
                                 {
                                     if (aFrom < aTo)
                                         current->ShowUpIndicator(true);
                                     else
                                         current->ShowDownIndicator(true);
                                 }
                                 list->_isScrollTo = true;
                                 list->_scrollTime = 0.0f;
                                 // The start is read again here because a drag or the spring-back
                                 // can have moved the list while the row was growing.
                                 list->_startScrollY = list->_scrollY;
                                 list->_endScrollY = -list->rowHeight * static_cast<float>(aTo - 1);
                             });
    return *this;
}

LeadboardList& LeadboardList::OnCompleteAnimation(std::function<void()> aCallback)
{
    _completeCallback = std::move(aCallback);
    return *this;
}

void LeadboardList::WritePlace(std::string& aText, int aPlace)
{
    // Sixteen characters hold '#' and the longest int, which takes 11 with its sign; assign copies
    // by range, so no terminator is needed.
    char buffer[16];
    buffer[0] = '#';
    const auto result = std::to_chars(buffer + 1, buffer + sizeof(buffer), aPlace);
    aText.assign(buffer, result.ptr);
}

void LeadboardList::Update()
{
    const double now = platform::Time::timeAsDouble();
    const float dt = platform::Time::deltaTime();
    const platform::Vector2 pointer =
        PointerPosition ? PointerPosition() : platform::Vector2(platform::Input::mousePosition());

    // Press.
    if (_isPressed && !_isDrag)
    {
        // Both samples start at the press, so a quick release is measured from there. The drag
        // offset keeps the grabbed point under the pointer: a scroll of -500 with the pointer at
        // 300 stores 800, and a pointer at 320 then gives -480.
        _y1 = _y2 = _scrollY;
        _t1 = _t2 = now;
        _isDrag = true;
        _isDown = true;
        _dragOffset = pointer.y - _scrollY;
        _touchPosition = pointer;
    }
    // Release.
    if (_isReleased && _isDrag)
    {
        _isDrag = false;
        _velocity = ReleaseVelocity(_scrollY, _y2, now, _t2);
    }
    // Move.
    float y = _scrollY;
    if (_isDrag && _listHeight > _visibleHeight)
    {
        y = pointer.y - _dragOffset;
        // The samples shift along by one, so a release is measured against the sample before the
        // latest one, which spans more time than a single short frame.
        if (now - _t2 > 0.01)
        {
            _y2 = _y1;
            _y1 = _scrollY;
            _t2 = _t1;
            _t1 = now;
        }
    }
    else if (std::fabs(_velocity) > 0.00001f)
    {
        // The speed shrinks by a tenth each frame and is cut to zero below 0.1, so 2000 takes
        // about 94 frames to stop.
        y += _velocity * dt;
        _velocity *= DECAY_FACTOR;
        if (std::fabs(_velocity) < 0.1f)
            _velocity = 0.0f;
    }
    _scrollY = y;

    // Animated scroll.
    if (_isScrollTo)
    {
        // Replaces whatever the drag or inertia gave this frame. For a move from 845 to 850 out of
        // 1000 rows, a curve value of 0.4 gives index 847 and the label "#153"; a zero
        // scrollDuration goes straight to the curve's value at 1.
        _scrollTime += dt;
        const float t = curve.Evaluate(scrollDuration > 0.0f ? _scrollTime / scrollDuration : 1.0f);
        _scrollY = Lerp(_startScrollY, _endScrollY, t);
        if (LeadboardRow* row = currentRow.Get())
            if (platform::UILabel* place = row->lblPlace.Get())
            {
                const float at = Lerp(static_cast<float>(_moveFromIndex), static_cast<float>(_moveToIndex), t);
                WritePlace(place->text, Quantity() - RoundToEven(at));
            }
        if (_scrollTime >= scrollDuration)
            FinishScroll();
    }

    // Spring-back.
    platform::UIWidget* box = container.Get();
    const float H = box ? static_cast<float>(box->height()) : 0.0f;
    // The spring waits for the animation because ToPlace may aim outside the bounds: index 999 at
    // rowHeight 140 needs -139720, below the -138740 of a container 1400 high. Each frame covers
    // dt * 4 of the gap, a tenth of it at 0.025 s.
    if (!_isScrollTo && _isReleased && !_isDrag && _listHeight > H)
    {
        if (_scrollY > _scrollTopBound)
            _scrollY = Lerp(_scrollY, _scrollTopBound, dt * 4.0f);
        else if (_scrollY < _scrollBottomBound)
            _scrollY = Lerp(_scrollY, _scrollBottomBound, dt * 4.0f);
    }
    if (_isReleased && _isDown)
        _isDown = false;
    UpdateScroll();
}

void LeadboardList::FinishScroll()
{
    LeadboardRow* current = currentRow.Get();
    if (current != nullptr)
        current->HideIndicators();
    _isScrollTo = false;
    if (current != nullptr && current->Widget() != nullptr)
    {
        _tweenCurrentScale.Kill();
        platform::Ref<LeadboardRow> row(*current);
        _tweenCurrentScale = UIWidgetExtension::DoScale(*current->Widget(), platform::Vector3(1.0f), 0.25f)
                                 .SetEase(Ease::OutBack)
                                 .OnComplete([row] {
                                     if (LeadboardRow* r = row.Get())
                                         r->SetIsUsed(false);
                                 });
    }
    for (LeadboardRow* row : _rows)
    {
        if (!row->IsUsed())
            continue;
        // The list row at the new place copies what the moving row shows, so the text and flag
        // stay the same when that row is hidden.
        if (row->Index == _moveToIndex && current != nullptr)
        {
            if (row->sprFlag && current->sprFlag)
                row->sprFlag->spriteName = current->sprFlag->spriteName;
            if (row->lblName && current->lblName)
                row->lblName->text = current->lblName->text;
            if (row->lblPlace && current->lblPlace)
                row->lblPlace->text = current->lblPlace->text;
        }
        // The rows hidden under the moving row (its old and new place) show again.
        row->SetAlpha(1.0f);
    }
    if (_completeCallback)
    {
        std::function<void()> callback = std::move(_completeCallback);
        _completeCallback = nullptr;
        callback();
    }
    _moveFromIndex = _moveToIndex = -1;
}

// Rows in the window get this frame's time, rows without it are released, and the rest are placed;
// an empty list stamps nothing.
void LeadboardList::UpdateScroll()
{
    const double now = platform::Time::timeAsDouble();
    const int n = Quantity();
    if (n > 0)
    {
        // At offset -118160, with rowHeight 140, padding 130 and a height of 1400, a is 118090 and
        // the window runs from 117960 to 119620. Slots sit at (i + 1) * 140, so indices 842 to 853
        // pass.
        const float a = std::fabs(_scrollY) + _scrollTopBound;
        // Only the indices whose slot can fall in the window are visited.
        const int first = std::max(0, static_cast<int>(std::floor((a - padding) / rowHeight)) - 1);
        const int last = std::min(n - 1, static_cast<int>(std::ceil((a + _visibleHeight + padding) / rowHeight)));
        for (int i = first; i <= last; ++i)
        {
            const float s = static_cast<float>(i + 1) * rowHeight;
            if (a - padding < s && s < a + _visibleHeight + padding)
                AddVisibleRow(i, now);
        }
    }
    ReleaseInvisibleRows(now);
    for (LeadboardRow* row : _rows)
        if (row->IsUsed())
            row->SetScroll(_scrollY);
}

// A row that is already shown is only stamped, so its data is asked for once per appearance.
void LeadboardList::AddVisibleRow(int aIndex, double aNow)
{
    for (LeadboardRow* row : _rows)
        if (row->IsUsed() && row->Index == aIndex)
        {
            row->Time = aNow;
            return;
        }
    LeadboardRow* row = GetRow();
    if (row == nullptr)
        return;
    row->SetIsUsed(true);
    row->Index = aIndex;
    row->Time = aNow;
    row->Position = rowHeight * static_cast<float>(aIndex - 1);
    if (OnRequestData)
    {
        const Row& data = OnRequestData(aIndex);
        if (platform::UILabel* name = row->lblName.Get())
            name->text.assign(data.name);
        if (platform::UILabel* place = row->lblPlace.Get())
            WritePlace(place->text, Quantity() - data.place);
        if (platform::UISprite* flag = row->sprFlag.Get())
            flag->spriteName.assign(data.flag);
    }
    // Outside a move both indices are -1 and match no row; a row filled during one stays
    // transparent at either end, so the player's row is not shown twice.
    row->SetAlpha(aIndex == _moveFromIndex || aIndex == _moveToIndex ? 0.0f : 1.0f);
    ++_rowsBuilt;
}

// Reuses a free row before cloning the template. Rows leaving the window are released after new
// ones are added, so they come free for the next frame and the pool can exceed what the window
// shows. On null the caller leaves that index empty.
LeadboardRow* LeadboardList::GetRow()
{
    for (LeadboardRow* row : _rows)
        if (!row->IsUsed())
            return row;
    platform::GameObject* prototype = rowTemplate.Get();
    platform::UIWidget* box = container.Get();
    if (prototype == nullptr || box == nullptr)
        return nullptr;
    platform::GameObject* copy = platform::Instantiate(*prototype, &box->transform(), false);
    LeadboardRow* row = copy ? copy->GetComponent<LeadboardRow>() : nullptr;
    if (row == nullptr)
        return nullptr;
    row->SetIsUsed(false);
    _rows.push_back(row);
    return row;
}

void LeadboardList::ReleaseInvisibleRows(double aNow)
{
    for (std::size_t i = 0; i < _rows.size(); ++i)
    {
        LeadboardRow* row = _rows[i];
        if (row->IsUsed() && std::fabs(row->Time - aNow) > 0.00001)
        {
            row->SetIsUsed(false);
            if (OnReleaseData)
                OnReleaseData(static_cast<int>(i));
        }
    }
}

void LeadboardList::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("container", container);
    aVisitor.Field("trigger", trigger);
    aVisitor.Field("rowTemplate", rowTemplate);
    aVisitor.Field("rowHeight", rowHeight);
    aVisitor.Field("padding", padding);
    aVisitor.Field("currentRow", currentRow);
    aVisitor.Field("curve", curve);
    aVisitor.Field("scrollDuration", scrollDuration);
}
