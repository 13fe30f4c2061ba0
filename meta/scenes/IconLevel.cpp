/*
 * Fills one map icon and switches its look. SetData stores the level's index, number and name,
 * picks one of four modes and then marks the icon if it is the current one. Each mode method is a
 * fixed row of flags handed to ApplyMode. ApplyMode hides the selection mark, so SetCurrent has to
 * follow a mode change, not precede it. The pulse is an endless tween held in _pulse, which
 * SetCurrent replaces and OnDestroy ends.
 */
#include "meta/scenes/IconLevel.h"

#include "meta/widgets/SetActive.h"
#include "meta/hub/LevelStars.h"
#include "meta/scenes/SelectorController.h"

#include <framework/A.h>
#include <platform/core/GameObject.h>
#include <platform/core/Transform.h>
#include <platform/data/FieldVisitor.h>
#include <platform/tween/TweenShortcuts.h>
#include <platform/ui/Graphic.h>

void IconLevel::SetData(int aIndLevel, const std::string& aNameLevel, std::shared_ptr<platform::Sprite> aSpriteLevel,
                        int aStarsCount, bool aIsOpen, bool aIsSkiped, bool aIsPassed, bool aCurrent, int /*aScores*/)
{
    LevelName = aNameLevel;
    LevelIndex = aIndLevel;
    // The index counts from 0 and the shown number from 1, so index 0 is shown as 1.
    LevelNumber = aIndLevel + 1;
    if (platform::Text* number = NumLevel.Get())
        number->SetText(std::to_string(LevelNumber));
    if (platform::Text* name = NameLevel.Get())
        name->SetText(LevelName);
    _stars = aStarsCount;
    if (::LevelStars* stars = LevelStars.Get())
        stars->ShowStars(aStarsCount, 0.0f);
    // A null sprite keeps the picture the icon already has.
    if (aSpriteLevel)
        if (platform::Image* image = ImageLevel.Get())
            image->SetSprite(std::move(aSpriteLevel));
    // The order decides when several flags are set: passed wins over open, and open over skipped.
    // With none set the icon is closed.
    if (aIsPassed)
        Passed();
    else if (aIsOpen)
        Open();
    else if (aIsSkiped)
        Skiped();
    else
        Close();
    if (aCurrent)
        SetCurrent(true);
}

// Sets each decoration it owns on or off outright, so the result does not depend on the mode
// before. The road and the level name are left to ShowRoad and ShowNameLevel.
void IconLevel::ApplyMode(::LevelIconMode aMode, bool aClose, bool aPassed, bool aStars, bool aNumber, bool aSkiped)
{
    _mode = aMode;
    SetActive(SelectedObj, false);
    SetActive(CloseObj, aClose);
    SetActive(PassedObj, aPassed);
    SetActive(SkipedObj, aSkiped);
    if (::LevelStars* stars = LevelStars.Get())
        stars->gameObject().SetActive(aStars);
    if (platform::Text* number = NumLevel.Get())
        number->gameObject().SetActive(aNumber);
}

void IconLevel::Passed()
{
    ApplyMode(::LevelIconMode::Passed, false, true, true, true, false);
}

void IconLevel::Open()
{
    ApplyMode(::LevelIconMode::Open, false, false, false, true, false);
}

void IconLevel::Skiped()
{
    ApplyMode(::LevelIconMode::Skiped, false, false, true, true, true);
}

void IconLevel::Close()
{
    ApplyMode(::LevelIconMode::Close, true, false, false, false, false);
}

void IconLevel::SetCurrent(bool aCurrent)
{
    SetActive(SelectedObj, aCurrent);
    _current = aCurrent;
    // The old tween is ended before the scale is reset; left running, it would write its own scale
    // over the reset and a repeated call would stack two pulses.
    if (_pulse.IsActive())
        _pulse.Kill();
    _pulse = {};
    // A pulse can be stopped anywhere between 1 and TweenScale, so the size goes back to 1 whether
    // or not a new pulse follows.
    transform().SetLocalScale(platform::Vector3(1.0f));
    // With the default values the icon grows from 1.0 to 1.08 in 0.5 s and shrinks back in another
    // 0.5 s, one beat a second.
    if (aCurrent)
        _pulse = platform::DoScale(transform(), TweenScale, TweenSeconds)
                     .SetLoops(-1, platform::LoopType::Yoyo)
                     .SetEase(platform::Ease::InOutSine);
}

void IconLevel::ShowNameLevel(bool aShow)
{
    if (platform::Text* name = NameLevel.Get())
    {
        name->SetText(LevelName);
        name->gameObject().SetActive(aShow);
    }
}

void IconLevel::ShowRoad(bool aShow)
{
    SetActive(RoadObj, aShow);
}

void IconLevel::OnPointerDown(platform::PointerEventData& /*aEvent*/)
{
}

void IconLevel::OnPointerUp(platform::PointerEventData& /*aEvent*/)
{
    // The icon does not judge the tap itself, not even when it is closed; the map decides whether
    // to act on it.
    if (SelectorController* map = gameObject().GetComponentInParent<SelectorController>(true))
        map->OnEventIconSelected(*this);
    else
        A::Warning("IconLevel `" + Path() + "` has no level map above it; the tap is dropped");
}

void IconLevel::OnDestroy()
{
    // An endless tween does not finish by itself, so it is stopped before the transform it scales
    // goes away.
    if (_pulse.IsActive())
        _pulse.Kill();
}

void IconLevel::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("TweenScale", TweenScale);
    aVisitor.Field("TweenSeconds", TweenSeconds);
    aVisitor.Field("ImageLevel", ImageLevel);
    aVisitor.Field("NameLevel", NameLevel);
    aVisitor.Field("NumLevel", NumLevel);
    aVisitor.Field("RoadObj", RoadObj);
    aVisitor.Field("SelectedObj", SelectedObj);
    aVisitor.Field("SkipedObj", SkipedObj);
    aVisitor.Field("CloseObj", CloseObj);
    aVisitor.Field("PassedObj", PassedObj);
    aVisitor.Field("LevelStars", LevelStars);
}
