// AreaDraw and AreaNonDraw: shapes where drawing is allowed or refused.
//
// The shape's centre is the object's world (x, y); its size is the world bounds of the object's sprite
// renderer (AreaDraw) or of its renderer of any kind (AreaNonDraw). A rectangle contains (x, y) strictly
// inside its edges; a circle strictly inside half the width from the centre. z is ignored.
#pragma once

#include <platform/core/Behaviour.h>
#include <platform/core/Math.h>

class DrawAreaShape : public platform::Behaviour
{
public:
    bool Circle = false;

    void VisitFields(platform::FieldVisitor& aVisitor) override;
    bool Contains(const platform::Vector2& aPoint) const;

protected:
    // World width and height of the shape; false when the object has no renderer of the needed kind.
    virtual bool Size(platform::Vector2& aSize) const = 0;
};

class AreaDraw : public DrawAreaShape
{
protected:
    bool Size(platform::Vector2& aSize) const override;
};

class AreaNonDraw : public DrawAreaShape
{
protected:
    bool Size(platform::Vector2& aSize) const override;
};
