// Implemented by the pen points of a drawn line (the drawing code sits above the actors). An egg tests
// for it on what hit it: a hit from a drawn line may only crack an egg that says so.
#pragma once

class IDrawnLinePart
{
public:
    virtual ~IDrawnLinePart() = default;
};
