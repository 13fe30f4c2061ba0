// What the camera triggers ask of a body entering them: is it one of the level's pooled balls, and is it a
// bubble. The pooled ball (BaseBallItem) implements it on its own object; the bubble (BubbleItem) answers
// true to IsBubble.
#pragma once

class IBallItem
{
public:
    virtual ~IBallItem() = default;
    virtual bool IsBubble() const = 0;
};
