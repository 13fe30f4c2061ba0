/*
 * Implements the canvas, graphic and control components and names their fields for a FieldVisitor.
 * An enabled canvas registers with the UiSystem module, which orders canvases by sorting order and
 * enable order and asks them for a scale factor during layout. Buttons and toggles receive pointer
 * events, check whether they may react by walking up through the canvas groups, then run their
 * listeners. Since a listener may destroy the control, a Ref is tested before the control's
 * members are used again.
 */
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"
#include "UiInternal.h"

#include <platform/core/GameObject.h>
#include <platform/data/FieldVisitor.h>

#include <cmath>

namespace platform
{
namespace
{

// Grows with each canvas enable, so a canvas switched off and on again goes above others of equal
// sortingOrder.
std::uint64_t gCanvasEnableCounter = 0;

const EnumEntry<CanvasScaler::ScaleMode> kScaleModeNames[] = {
    {"ConstantPixelSize", CanvasScaler::ScaleMode::ConstantPixelSize},
    {"ScaleWithScreenSize", CanvasScaler::ScaleMode::ScaleWithScreenSize},
};

const EnumEntry<Image::Type> kImageTypeNames[] = {
    {"Simple", Image::Type::Simple},
    {"Sliced", Image::Type::Sliced},
    {"Filled", Image::Type::Filled},
};

const EnumEntry<Image::FillMethod> kFillMethodNames[] = {
    {"Horizontal", Image::FillMethod::Horizontal},
    {"Vertical", Image::FillMethod::Vertical},
    {"Radial360", Image::FillMethod::Radial360},
};

} // namespace

const EnumEntry<TextAnchor> kTextAnchorNames[9] = {
    {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
    {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
    {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
    {"LowerRight", TextAnchor::LowerRight},
};

float ClampFill(float aAmount)
{
    // NaN fails both comparisons below and would come out unchanged, so it has to be caught first.
    if (std::isnan(aAmount))
        return 0.0f;
    return aAmount < 0.0f ? 0.0f : (aAmount > 1.0f ? 1.0f : aAmount);
}

// ---- Canvas ----

bool Canvas::isRootCanvas() const
{
    // Starts at the parent, so the canvas does not count itself. A nested canvas is left out of
    // the canvas order and is collected as part of its root's tree.
    for (Transform* t = transform().parent(); t != nullptr; t = t->parent())
    {
        if (t->gameObject().GetComponent<Canvas>() != nullptr)
            return false;
    }
    return true;
}

float Canvas::ComputeScaleFactor(Vector2 aScreenSize) const
{
    if (const auto* scaler = gameObject().GetComponent<CanvasScaler>(); scaler != nullptr && scaler->enabled())
        return scaler->ScaleFor(aScreenSize);
    // Layout divides the screen size by this result, so zero and negative factors become 1.
    return scaleFactor > 0.0f ? scaleFactor : 1.0f;
}

void Canvas::OnEnable()
{
    // Layout and element collection both skip an object without a RectTransform, so the canvas
    // must have one before it registers.
    if (gameObject().GetComponent<RectTransform>() == nullptr)
        gameObject().AddComponent<RectTransform>();
    _enableOrder = ++gCanvasEnableCounter;
    if (auto* ui = gameObject().engine().GetModule<UiSystem>())
        ui->AddCanvas(*this);
}

void Canvas::OnDisable()
{
    if (auto* ui = gameObject().engine().GetModule<UiSystem>())
        ui->RemoveCanvas(*this);
}

void Canvas::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("sortingOrder", sortingOrder);
    aVisitor.Field("scaleFactor", scaleFactor);
}

float CanvasScaler::ScaleFor(Vector2 aScreenSize) const
{
    // A reference side of zero or less cannot be divided by, so it falls back to the constant
    // factor too.
    if (uiScaleMode == ScaleMode::ConstantPixelSize || referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f)
        return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    // Blend in log space, so that doubling one side and halving the other cancel out.
    const float logWidth = std::log2(aScreenSize.x / referenceResolution.x);
    const float logHeight = std::log2(aScreenSize.y / referenceResolution.y);
    const float match = matchWidthOrHeight < 0.0f ? 0.0f : (matchWidthOrHeight > 1.0f ? 1.0f : matchWidthOrHeight);
    // With reference 800x600, screen 1600x600 and match 0.5 the logs are 1 and 0, giving 2^0.5,
    // about 1.41. Match 0 follows the width alone (2), match 1 the height alone (1).
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

void CanvasScaler::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("uiScaleMode", uiScaleMode, kScaleModeNames);
    aVisitor.Field("scaleFactor", scaleFactor);
    aVisitor.Field("referenceResolution", referenceResolution);
    aVisitor.Field("matchWidthOrHeight", matchWidthOrHeight);
}

void CanvasGroup::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("alpha", alpha);
    aVisitor.Field("interactable", interactable);
    aVisitor.Field("blocksRaycasts", blocksRaycasts);
    aVisitor.Field("ignoreParentGroups", ignoreParentGroups);
}

// ---- Graphics ----

void Graphic::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("color", color);
    aVisitor.Field("raycastTarget", raycastTarget);
}

void Image::SetFillAmount(float aAmount)
{
    _fillAmount = ClampFill(aAmount);
}

void Image::VisitFields(FieldVisitor& aVisitor)
{
    Graphic::VisitFields(aVisitor);
    aVisitor.Field("sprite", sprite);
    aVisitor.Field("type", type, kImageTypeNames);
    aVisitor.Field("fillMethod", fillMethod, kFillMethodNames);
    aVisitor.Field("fillOrigin", fillOrigin);
    aVisitor.Field("fillClockwise", fillClockwise);
    aVisitor.Field("fillAmount", _fillAmount);
    aVisitor.Field("preserveAspect", preserveAspect);
    // The visitor is handed the field itself and so goes round SetFillAmount; the range has to be
    // restored here.
    _fillAmount = ClampFill(_fillAmount);
}

void Text::VisitFields(FieldVisitor& aVisitor)
{
    Graphic::VisitFields(aVisitor);
    aVisitor.Field("text", text);
    aVisitor.Field("fontSize", fontSize);
    aVisitor.Field("alignment", alignment, kTextAnchorNames);
    aVisitor.Field("bold", bold);
}

// ---- Selectables ----

bool Selectable::IsInteractable() const
{
    if (!interactable || !isActiveAndEnabled())
        return false;
    // Starts at the control's own object, so a group beside it counts as well. Disabled groups are
    // passed over.
    for (const Transform* t = &transform(); t != nullptr; t = t->parent())
    {
        const CanvasGroup* group = t->gameObject().GetComponent<CanvasGroup>();
        if (group != nullptr && group->enabled())
        {
            if (!group->interactable)
                return false;
            // Tested after the group's own flag: the group still has its say, and only those above
            // it are ignored.
            if (group->ignoreParentGroups)
                break;
        }
    }
    return true;
}

void Selectable::OnPointerDown(PointerEventData& /*aEvent*/)
{
    if (IsInteractable())
        _pressed = true;
}

void Selectable::OnPointerUp(PointerEventData& /*aEvent*/)
{
    // Clears without asking IsInteractable, so a control disabled during a press does not stay
    // pressed.
    _pressed = false;
}

void Selectable::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("interactable", interactable);
}

void Button::Press()
{
    if (!IsInteractable())
        return;
    // The onClick listeners may destroy this button; clicked is a member and must not be touched
    // after that.
    const Ref<Button> self(this);
    onClick.Invoke();
    if (self)
        clicked.Raise();
}

void Button::OnPointerClick(PointerEventData& /*aEvent*/)
{
    Press();
}

void Button::VisitFields(FieldVisitor& aVisitor)
{
    Selectable::VisitFields(aVisitor);
    aVisitor.Field("onClick", onClick);
}

void Toggle::ShowGraphic()
{
    if (Graphic* g = graphic.Get())
        g->SetEnabled(_isOn);
}

void Toggle::SetIsOnWithoutNotify(bool aOn)
{
    _isOn = aOn;
    ShowGraphic();
}

void Toggle::SetIsOn(bool aOn)
{
    if (_isOn == aOn)
        return;
    // Value and graphic change before the listeners run, so they read the new state.
    SetIsOnWithoutNotify(aOn);
    const Ref<Toggle> self(this);
    onValueChangedCalls.Invoke();
    if (self)
        onValueChanged.Raise(aOn);
}

void Toggle::OnPointerClick(PointerEventData& /*aEvent*/)
{
    if (IsInteractable())
        SetIsOn(!_isOn);
}

void Toggle::Start()
{
    // VisitFields can set _isOn without touching the graphic, so the two are brought into line
    // here.
    ShowGraphic();
}

void Toggle::VisitFields(FieldVisitor& aVisitor)
{
    Selectable::VisitFields(aVisitor);
    aVisitor.Field("isOn", _isOn);
    aVisitor.Field("graphic", graphic);
    // The name onValueChanged stands for the call list here, not for the member of that name.
    aVisitor.Field("onValueChanged", onValueChangedCalls);
}

} // namespace platform
