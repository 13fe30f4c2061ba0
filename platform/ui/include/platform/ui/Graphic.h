// Drawn UI elements: Graphic (colour, raycast target), Image (sprite or colour, fill) and Text.
//
// A Graphic's drawn alpha is color.a times the CanvasGroup alphas above it. A Graphic with raycastTarget
// takes part in hit tests (it blocks what lies under it even without an input component).
// Image fill: with type Filled only the fillAmount part of the image is drawn, horizontally from
// fillOrigin (0 left, 1 right), vertically (0 bottom, 1 top) or radially over 360 degrees from the top
// (fillOrigin 0 top, 1 right, 2 bottom, 3 left), clockwise unless fillClockwise is false. fillAmount is
// clamped to [0, 1] when set; NaN reads as 0.
// Text: one font family (the renderer's UI font) at fontSize canvas units, aligned inside the rectangle;
// richText is not interpreted (markup shows as written).
#pragma once

#include "platform/core/AnimatedAlpha.h"

#include <platform/core/Behaviour.h>
#include <platform/core/Math.h>

#include <memory>
#include <string>

namespace platform
{

class Sprite;

class Graphic : public Behaviour, public IAnimatedAlpha
{
public:
    Color color = Color::white();
    bool raycastTarget = true;

    float alpha() const { return color.a; }
    void SetAlpha(float aAlpha) { color.a = aAlpha; }
    float AnimatedAlpha() const override { return color.a; }
    void SetAnimatedAlpha(float aAlpha) override { color.a = aAlpha; }
    void VisitFields(FieldVisitor& aVisitor) override;
};

class Image : public Graphic
{
public:
    enum class Type
    {
        Simple,
        Sliced,
        Filled,
    };
    enum class FillMethod
    {
        Horizontal,
        Vertical,
        Radial360,
    };

    // Resource path of the sprite ("UI/Coin"); empty draws a plain colour rectangle.
    std::string sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return _fillAmount; }
    void SetFillAmount(float aAmount);
    // A sprite set from code (takes precedence over the path).
    void SetSprite(std::shared_ptr<Sprite> aSprite) { _spriteObject = std::move(aSprite); }
    const std::shared_ptr<Sprite>& spriteObject() const { return _spriteObject; }

    void VisitFields(FieldVisitor& aVisitor) override;

private:
    float _fillAmount = 1.0f;
    std::shared_ptr<Sprite> _spriteObject;
};

enum class TextAnchor
{
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Graphic
{
public:
    std::string text;
    int fontSize = 32;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;

    const std::string& GetText() const { return text; }
    void SetText(std::string_view aText) { text = aText; }
    void VisitFields(FieldVisitor& aVisitor) override;
};

} // namespace platform
