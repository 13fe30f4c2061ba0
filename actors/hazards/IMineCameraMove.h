// What a mine's burst asks of a camera move placed under it: the mine carries the move's object out to its
// own parent (so it outlives the mine) and then starts it. The camera move of the level flow implements it;
// the actors declare it here so that they need nothing from above them.
#pragma once

class IMineCameraMove
{
public:
    virtual ~IMineCameraMove() = default;
    virtual void StartFromMine() = 0;
};
