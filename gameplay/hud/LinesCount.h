// LinesCount: the remaining-lines counter of the HUD ("3" over "LINES", "1" over "LINE"). Its flash is a
// short real-time scale pulse (the first level with two lines).
#pragma once

#include <platform/core/Behaviour.h>
#include <platform/core/Ref.h>
#include <platform/ui/Graphic.h>

class LinesCount : public platform::Behaviour
{
public:
    platform::Ref<platform::Text> TextLinesCount;
    platform::Ref<platform::Text> TextLines;

    void Show(int aCount);
    void Hide();
    void PlayFlashAnim();
    int FlashCount() const { return _flashes; }

    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    int _flashes = 0;
};

// MarkerButtonSelector: the attention mark of the levels button, shown while the player has gone past
// level 5 and has never opened the level map from the button.
class MarkerButtonSelector : public platform::Behaviour
{
public:
    platform::Ref<platform::Text> Text;

    void OnEnable() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;
};
