// DrawProgress: the drawn-length meter with three stars, counted down by one per pen point from
// DrawLenght. Show() is its only reset (the HUD calls it whenever it applies the level arrangement with
// the meter visible); while hidden it keeps counting, so a level won with the meter hidden gets the stars
// of that count. Stars: 3 above 67 %, 1 below 32 %, else 2; the star row hides at 0 %.
// The star row is three plain star objects (the meta-game's LevelStars widget sits above this layer).
#pragma once

#include <platform/core/Behaviour.h>
#include <platform/core/GameObject.h>
#include <platform/core/Ref.h>
#include <platform/ui/Graphic.h>


class DrawProgress : public platform::Behaviour
{
public:
    platform::Ref<platform::Image> ProgressBar;
    platform::Ref<platform::Text> TextPercent;
    platform::Ref<platform::GameObject> ImageStarLimit_3;
    platform::Ref<platform::GameObject> ImageStarLimit_2;
    // The three star images of the row, left to right.
    platform::Ref<platform::GameObject> Star1, Star2, Star3;
    platform::Ref<platform::GameObject> LevelStars;
    float DrawLenght = 200.0f;

    void Show();
    void Hide();
    void DrawStep();
    int GetStarsTaken() const;
    int GetProgressPercent() const { return static_cast<int>(_curProgress); }
    void ShowStarsLimit(bool aIsShow);
    void ShowStars(bool aIsShow);
    void DevastateProgress();
    float CurPointsCount() const { return _curPointsCount; }
    // Stars open in the row now (0 when the row is hidden).
    int StarsShown() const { return _starsShown; }

    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void ShowProgress();
    void OpenStars(int aCount);

    bool _hideStarsLimit = false;
    float _curPointsCount = 0.0f;
    float _curProgress = 0.0f;
    int _starsShown = 0;
};
