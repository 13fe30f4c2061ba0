// Canvas roots, their scaler, groups with alpha, and clipping panels.
//
// A Canvas on a root UI object (one with no Canvas above it) makes a screen-space overlay: its rectangle
// covers the screen in canvas units and everything below it is placed, drawn and hit-tested in screen
// pixels. Canvases draw in ascending sortingOrder (equal orders: the order they were enabled); a Canvas
// below another Canvas is just part of that tree. The scale factor (screen pixels per canvas unit) comes
// from a CanvasScaler on the same object, else it is `scaleFactor`.
//
// CanvasGroup: its alpha multiplies down the tree (nested groups multiply, ignoreParentGroups starts the
// product afresh); blocksRaycasts false makes the subtree invisible to hit tests; interactable false
// turns the subtree's selectables off. RectMask: a clipping panel; its subtree draws only inside its
// rectangle and a point outside it hits nothing below it.
#pragma once

#include "platform/core/AnimatedAlpha.h"

#include <platform/core/Behaviour.h>
#include <platform/core/Math.h>

namespace platform
{

class Canvas : public Behaviour
{
public:
    int sortingOrder = 0;
    // Screen pixels per canvas unit when no CanvasScaler is present.
    float scaleFactor = 1.0f;

    // The factor used by the last layout pass.
    float appliedScaleFactor() const { return _applied; }
    // Whether this canvas is a root (no Canvas above it), as of the last layout pass.
    bool isRootCanvas() const;

    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(FieldVisitor& aVisitor) override;

    // Layout internals.
    void SetAppliedScaleFactor(float aFactor) { _applied = aFactor; }
    std::uint64_t enableOrder() const { return _enableOrder; }

protected:
    // Screen pixels per canvas unit for a screen of this size; UIRoot overrides it.
    friend class UiSystem;
    virtual float ComputeScaleFactor(Vector2 aScreenSize) const;

private:
    float _applied = 1.0f;
    std::uint64_t _enableOrder = 0;
};

class CanvasScaler : public Behaviour
{
public:
    enum class ScaleMode
    {
        ConstantPixelSize,
        ScaleWithScreenSize,
    };
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;
    Vector2 referenceResolution{800.0f, 600.0f};
    // 0 matches the width, 1 the height, between blends them (logarithmically).
    float matchWidthOrHeight = 0.0f;

    float ScaleFor(Vector2 aScreenSize) const;
    void VisitFields(FieldVisitor& aVisitor) override;
};

class CanvasGroup : public Behaviour, public IAnimatedAlpha
{
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    float AnimatedAlpha() const override { return alpha; }
    void SetAnimatedAlpha(float aAlpha) override { alpha = aAlpha; }
    void VisitFields(FieldVisitor& aVisitor) override;
};

class RectMask : public Behaviour
{
public:
    void VisitFields(FieldVisitor& /*aVisitor*/) override {}
};

} // namespace platform
