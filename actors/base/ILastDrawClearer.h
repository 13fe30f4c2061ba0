// What a camera move asks of the level's line containers: remove the player's last launched line. The
// drawing code sits above the actors; its line-parent controller implements this and registers with
// ManagerControllers.
#pragma once

class ILastDrawClearer
{
public:
    virtual ~ILastDrawClearer() = default;
    virtual void ClearLastDraw() = 0;
};
