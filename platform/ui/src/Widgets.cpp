/*
 * Implements the widgets that sit on top of RectTransform: root scaling, edge anchoring, sprites,
 * labels, panels and static pointer queries. A widget keeps its geometry in the RectTransform of
 * its own object, added when absent, so sizes, depth and pivot are read and written there.
 * SetAnchor records a target for each edge, and ResolveAnchors turns those into size and position.
 * The UICamera queries hold no state and ask the current UiSystem. The VisitFields overrides visit
 * their base class first and then their own fields.
 */
#include "platform/ui/Widgets.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "UiInternal.h"

#include <platform/core/GameObject.h>
#include <platform/input/Screen.h>

#include <cmath>

namespace platform
{
namespace
{

const EnumEntry<UIRoot::Scaling> kScalingNames[] = {
    {"FixedSize", UIRoot::Scaling::FixedSize},
    {"Flexible", UIRoot::Scaling::Flexible},
};

const EnumEntry<UISprite::Type> kSpriteTypeNames[] = {
    {"Simple", UISprite::Type::Simple},
    {"Sliced", UISprite::Type::Sliced},
    {"Filled", UISprite::Type::Filled},
};

const EnumEntry<UISprite::FillDirection> kFillDirectionNames[] = {
    {"Horizontal", UISprite::FillDirection::Horizontal},
    {"Vertical", UISprite::FillDirection::Vertical},
    {"Radial360", UISprite::FillDirection::Radial360},
};

RectTransform& EnsureRect(GameObject& aObject)
{
    if (RectTransform* rt = RectTransform::Of(aObject))
        return *rt;
    return *aObject.AddComponent<RectTransform>();
}

} // namespace

// ---- UIRoot ----

int UIRoot::activeHeight() const
{
    // A fixed height below 1 counts as 1, matching the divisor in ComputeScaleFactor.
    if (scalingStyle == Scaling::FixedSize)
        return manualHeight > 0 ? manualHeight : 1;
    const int h = Screen::height();
    return h < minimumHeight ? minimumHeight : (h > maximumHeight ? maximumHeight : h);
}

// Gives screen pixels per UI unit, judged by height alone. FixedSize with manualHeight 720 on a
// 1080 pixel screen gives 1.5. Flexible stays at 1 between the limits and scales outside them:
// with a minimum of 600, a 300 pixel screen gives 0.5; with a maximum of 1000, a 2000 pixel screen
// gives 2.
float UIRoot::ComputeScaleFactor(Vector2 aScreenSize) const
{
    if (scalingStyle == Scaling::FixedSize)
        return aScreenSize.y / static_cast<float>(manualHeight > 0 ? manualHeight : 1);
    const float minimum = static_cast<float>(minimumHeight > 0 ? minimumHeight : 1);
    const float maximum = static_cast<float>(maximumHeight > minimumHeight ? maximumHeight : minimumHeight);
    if (aScreenSize.y < minimum)
        return aScreenSize.y / minimum;
    if (aScreenSize.y > maximum)
        return aScreenSize.y / maximum;
    return 1.0f;
}

void UIRoot::VisitFields(FieldVisitor& aVisitor)
{
    Canvas::VisitFields(aVisitor);
    aVisitor.Field("scalingStyle", scalingStyle, kScalingNames);
    aVisitor.Field("manualHeight", manualHeight);
    aVisitor.Field("minimumHeight", minimumHeight);
    aVisitor.Field("maximumHeight", maximumHeight);
}

// ---- UIWidget ----

void WidgetAnchor::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("target", target);
    aVisitor.Field("relative", relative);
    aVisitor.Field("absolute", absolute);
}

void UIWidget::Awake()
{
    _rect = &EnsureRect(gameObject());
}

// Looks the rect up on first use, so size and depth calls made before Awake also work.
RectTransform& UIWidget::rectTransform()
{
    if (!_rect)
        _rect = &EnsureRect(gameObject());
    return *_rect;
}

int UIWidget::width()
{
    RectTransform& rt = rectTransform();
    // With both anchors at one point sizeDelta is the width itself and can be read without the
    // resolved rect. With stretched anchors it is only a difference from the anchor span, so the
    // resolved rect has to be used.
    if (rt.anchorMin.x == rt.anchorMax.x)
        return Mathf::RoundToInt(rt.sizeDelta.x);
    return Mathf::RoundToInt(rt.rect().width);
}

int UIWidget::height()
{
    RectTransform& rt = rectTransform();
    if (rt.anchorMin.y == rt.anchorMax.y)
        return Mathf::RoundToInt(rt.sizeDelta.y);
    return Mathf::RoundToInt(rt.rect().height);
}

void UIWidget::SetWidth(int aWidth)
{
    rectTransform().SetSizeWithCurrentAnchors(0, static_cast<float>(aWidth));
}

void UIWidget::SetHeight(int aHeight)
{
    rectTransform().SetSizeWithCurrentAnchors(1, static_cast<float>(aHeight));
}

void UIWidget::SetDimensions(int aWidth, int aHeight)
{
    SetWidth(aWidth);
    SetHeight(aHeight);
}

int UIWidget::depth()
{
    return rectTransform().depth;
}

void UIWidget::SetDepth(int aDepth)
{
    rectTransform().depth = aDepth;
}

Vector2 UIWidget::pivotOffset()
{
    return rectTransform().pivot;
}

void UIWidget::SetPivot(const Vector2& aPivot)
{
    rectTransform().pivot = aPivot;
}

// Ties each side to the same side of the target, so the offsets act as margins: left 10 and right
// -10 leave the widget 10 units inside on both sides.
void UIWidget::SetAnchor(Transform* aTarget, int aLeft, int aBottom, int aRight, int aTop)
{
    SetAnchor(aTarget, 0.0f, aLeft, 0.0f, aBottom, 1.0f, aRight, 1.0f, aTop);
}

void UIWidget::SetAnchor(Transform* aTarget, float aLeftRelative, int aLeft, float aBottomRelative, int aBottom,
                         float aRightRelative, int aRight, float aTopRelative, int aTop)
{
    leftAnchor = {Ref<Transform>(aTarget), aLeftRelative, aLeft};
    bottomAnchor = {Ref<Transform>(aTarget), aBottomRelative, aBottom};
    rightAnchor = {Ref<Transform>(aTarget), aRightRelative, aRight};
    topAnchor = {Ref<Transform>(aTarget), aTopRelative, aTop};
    // Layout is forced first because ResolveAnchors reads rects and transforms of this widget, its
    // parent and the target. A null target leaves the widget unanchored, and ResolveAnchors then
    // returns without moving it.
    if (UiSystem* ui = gameObject().engine().GetModule<UiSystem>())
        ui->ForceLayout();
    ResolveAnchors();
}

bool UIWidget::isAnchored() const
{
    return leftAnchor.target || rightAnchor.target || bottomAnchor.target || topAnchor.target;
}

// Only the links are cleared; size and position stay as they were last resolved.
void UIWidget::ResetAnchors()
{
    leftAnchor = bottomAnchor = rightAnchor = topAnchor = WidgetAnchor{};
}

// Works in the parent's space: starts from the present four edges, replaces those that have a
// target, then derives size and pivot position from the result. Without a parent that has a
// RectTransform it changes nothing.
void UIWidget::ResolveAnchors()
{
    if (!isAnchored())
        return;
    RectTransform& rt = rectTransform();
    Transform* parent = transform().parent();
    const RectTransform* parentRect = parent ? RectTransform::Of(parent->gameObject()) : nullptr;
    if (parentRect == nullptr)
        return;
    // Current edges in the parent's pivot space; unanchored sides keep theirs.
    const Vector3 local = transform().localPosition();
    const Rect own = rt.rect();
    float edges[4] = {local.x + own.xMin(), local.y + own.yMin(), local.x + own.xMax(), local.y + own.yMax()};
    // The order matches edges: left, bottom, right, top. Even indices are therefore horizontal
    // sides, and opposite sides lie two apart.
    const WidgetAnchor* anchors[4] = {&leftAnchor, &bottomAnchor, &rightAnchor, &topAnchor};
    for (int side = 0; side < 4; ++side)
    {
        const WidgetAnchor& a = *anchors[side];
        Transform* target = a.target.Get();
        if (target == nullptr)
            continue;
        const RectTransform* targetRect = RectTransform::Of(target->gameObject());
        const Rect tr = targetRect ? targetRect->rect() : Rect();
        const bool horizontalSide = side == 0 || side == 2;
        // The relative point on the target, from its own space into the parent's.
        const float lo = horizontalSide ? tr.xMin() : tr.yMin();
        const float hi = horizontalSide ? tr.xMax() : tr.yMax();
        // A target spanning -50 to 50 with relative 0.25 gives -50 + 100 * 0.25 = -25.
        const float along = lo + (hi - lo) * a.relative;
        // The other axis uses the target's centre, which matters once the target is rotated
        // against the parent.
        const Vector3 probe = horizontalSide ? Vector3(along, tr.center().y, 0.0f) : Vector3(tr.center().x, along, 0.0f);
        const Vector3 inParent = parent->InverseTransformPoint(target->TransformPoint(probe));
        // The offset is added after the conversion, so it counts in the parent's units and the
        // target's scale does not change it.
        edges[side] = (horizontalSide ? inParent.x : inParent.y) + static_cast<float>(a.absolute);
    }
    const Vector2 size(edges[2] - edges[0], edges[3] - edges[1]);
    // The pivot divides the new size: edges -50 and 150 with pivot 0.25 put it at -50 + 200 * 0.25
    // = 0.
    const Vector2 pivotPoint(edges[0] + size.x * rt.pivot.x, edges[1] + size.y * rt.pivot.y);
    // Point anchors at the parent's pivot, so anchoredPosition is the pivot's place in the parent.
    rt.anchorMin = parentRect->pivot;
    rt.anchorMax = parentRect->pivot;
    rt.sizeDelta = size;
    rt.anchoredPosition = pivotPoint;
    // Resolve comes last because it needs the anchors, size and position set above.
    rt.Resolve(parentRect->size(), parentRect->pivot);
}

void UIWidget::VisitFields(FieldVisitor& aVisitor)
{
    Graphic::VisitFields(aVisitor);
    aVisitor.Field("leftAnchor", leftAnchor);
    aVisitor.Field("bottomAnchor", bottomAnchor);
    aVisitor.Field("rightAnchor", rightAnchor);
    aVisitor.Field("topAnchor", topAnchor);
}

void UISprite::SetFillAmount(float aAmount)
{
    _fillAmount = ClampFill(aAmount);
}

void UISprite::VisitFields(FieldVisitor& aVisitor)
{
    UIWidget::VisitFields(aVisitor);
    aVisitor.Field("spriteName", spriteName);
    aVisitor.Field("type", type, kSpriteTypeNames);
    aVisitor.Field("fillDirection", fillDirection, kFillDirectionNames);
    aVisitor.Field("invert", invert);
    aVisitor.Field("fillAmount", _fillAmount);
    // A visitor that writes the field bypasses SetFillAmount, so the value is clamped again here.
    _fillAmount = ClampFill(_fillAmount);
}

void UILabel::VisitFields(FieldVisitor& aVisitor)
{
    UIWidget::VisitFields(aVisitor);
    aVisitor.Field("text", text);
    aVisitor.Field("fontSize", fontSize);
    aVisitor.Field("alignment", alignment, kTextAnchorNames);
}

// Copies the panel's depth to the rect once. A later change to this field alone does not reach the
// rect through this method.
void UIPanel::Awake()
{
    EnsureRect(gameObject()).depth = depth;
}

void UIPanel::VisitFields(FieldVisitor& aVisitor)
{
    CanvasGroup::VisitFields(aVisitor);
    aVisitor.Field("depth", depth);
    aVisitor.Field("clipping", clipping);
}

// ---- UICamera ----

GameObject* UICamera::hoveredObject()
{
    const UiSystem* ui = UiSystem::Current();
    return ui ? ui->lastHovered() : nullptr;
}

bool UICamera::isOverUI()
{
    const UiSystem* ui = UiSystem::Current();
    return ui != nullptr && ui->lastOverUi();
}

// Returns -1 when there is no current UiSystem.
int UICamera::currentTouchID()
{
    const UiSystem* ui = UiSystem::Current();
    return ui ? ui->currentPointerId() : -1;
}

// The threshold belongs to the shared UiSystem, so the camera enabled last sets it for the whole
// UI.
void UICamera::OnEnable()
{
    if (UiSystem* ui = gameObject().engine().GetModule<UiSystem>())
        ui->dragThreshold = dragThreshold;
}

void UICamera::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("dragThreshold", dragThreshold);
    aVisitor.Field("allowMultiTouch", allowMultiTouch);
}

} // namespace platform
